#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "GameHarness.h"

namespace glimmer
{

/// What `--print-startup` reports: the wall seconds from the process start to the end of the first
/// frame and to the first frame of the map at rest (its starting sequence over, no popup open).
struct StartupTimes
{
    std::optional<double> firstFrame;
    std::optional<double> interactiveMap;
};

/// "glimmerpop: startup first_frame_s=0.012 interactive_map_s=0.431", "none" for a moment never reached.
std::string StartupLine(const StartupTimes& times);

/// The installer of the start-up probe, timing from started; its finisher prints StartupLine on
/// standard error.
void AddStartupProbe(GameHarness& harness, std::chrono::steady_clock::time_point started);

} // namespace glimmer
