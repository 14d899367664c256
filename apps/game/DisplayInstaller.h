#pragma once

#include "GameOptions.h"
#include "engine/core/Runtime.h"

namespace glimmer
{

/// Opens the window (or the off-screen surface for --screenshot when headless) and starts input and
/// the UI's event system, which also pumps the window's events.
void InstallDisplay(engine::Runtime& runtime, const GameOptions& options);

} // namespace glimmer
