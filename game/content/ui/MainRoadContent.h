#pragma once

#include "engine/core/Runtime.h"

/// The build index of the map scene.
inline constexpr int MAP_SCENE_INDEX = 2;

/// The main road: the splash of the loader's scene, the map scene with its landing screen and play
/// button, the resource bar banner and the manager that opens the map. Registered after the level
/// flow and the economy, whose assets it wires.
void RegisterMainRoadContent(engine::Runtime& runtime);
