#pragma once

#include "GameOptions.h"
#include "engine/core/Runtime.h"

namespace glimmer
{

/// Cheat builds only: lays the log console (F1) and the frame-rate counter (D) over the game, on a
/// canvas that outlives the scenes. Does nothing when the build configuration's cheat switch is off.
void InstallDebugTools(engine::Runtime& runtime, const GameOptions& options);

} // namespace glimmer
