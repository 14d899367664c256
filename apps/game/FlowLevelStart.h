#pragma once

#include "GameOptions.h"
#include "engine/core/Runtime.h"

namespace glimmer
{

/// With --level: once the boot's first pass has completed, plays the player's saga level (next)
/// or level N as an editor-mode level through the level manager (lives taken and given back,
/// progress untouched).
void StartLevelThroughFlow(engine::Runtime& runtime, const GameOptions& options);

} // namespace glimmer
