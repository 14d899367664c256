#pragma once

#include "engine/core/Runtime.h"
#include "engine/core/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "level/runtime/LevelGoalInfo.h"

/// The goal row of a popup at that position in its panel, drawn with the level HUD's goal widget
/// and pictures.
VurOzaCore::LevelGoalInfo& GoalRow(engine::Runtime& runtime, engine::RectTransform& panel, engine::Vector2 position);
