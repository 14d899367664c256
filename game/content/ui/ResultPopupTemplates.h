#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

/// The popups at a level's end: the won level's celebration (the character's skeleton, the
/// lettering, confetti) before its panel, and the lost level's panel; each names the level and
/// shows its goal row.
engine::GameObject& BuildLevelCompletePopup(engine::Runtime& runtime, engine::Transform* parent);
engine::GameObject& BuildLevelFailPopup(engine::Runtime& runtime, engine::Transform* parent);
