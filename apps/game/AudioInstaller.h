#pragma once

#include "GameOptions.h"
#include "engine/core/Runtime.h"

namespace glimmer
{

/// Starts the audio middleware of the run (with its sound device in the window) and the capture of
/// its mix when --audio-capture asks for one.
void InstallAudio(engine::Runtime& runtime, const GameOptions& options);

} // namespace glimmer
