#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/kernel/Variable.h"
#include "level/data/LevelGoalsData.h"

namespace VurOzaCore
{

/// Makes its own HUD object the aim of one kind of goal piece: before its first frame it finds the
/// goal-flyer service through the variable and aims every entry equal to Goal at itself.
class GoalFlyTargetSetter : public engine::Component
{
public:
    LevelGoalsData::SingleGoal Goal;
    // Wired by content; may be null.
    engine::Ref<Vantu::GameObjectVariable> FlyingObjectManager;

    void Start() override;
};

} // namespace VurOzaCore
