#pragma once

#include <string>

#include "engine/core/Runtime.h"

namespace glimmer
{

/// The player's economy in one line: "coins=200 lives=5 saga_level=1 xp=0 player_level=0
/// bundles=0 logged_in=1 config=Fetched sync=Ok queued=0 linked=0" (linked: the player has the
/// social account linked). Managers that are missing or not started
/// read as 0 (the login as not logged in, config None, the queue's sync as Pending).
std::string EconomyStateLine(engine::Runtime& runtime);
/// The stored display name on a line of its own (it may hold blanks): "player_name=Lucid Egg";
/// empty after the "=" when none is stored.
std::string PlayerNameLine(engine::Runtime& runtime);

} // namespace glimmer
