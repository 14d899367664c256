#pragma once

#include <string>
#include <utility>

#include "level/data/LevelGoalsData.h"

namespace VurOzaCore::test
{

/// A goal as the level file would give it, for the goal suites of both the data and the runtime tests.
inline VurOzaCore::LevelGoalsData::SingleGoal MakeGoal(VurOzaCore::LevelGoalsData::GoalType type,
                                                       VurOzaCore::LevelGoalsData::GoalTarget target, int targetId,
                                                       int amount = 0, std::string guid = {})
{
    VurOzaCore::LevelGoalsData::SingleGoal goal;
    goal.SetType(type);
    goal.SetTarget(target);
    goal.SetTargetId(targetId);
    goal.SetAmount(amount);
    goal.SetTargetGuid(std::move(guid));
    return goal;
}

} // namespace VurOzaCore::test
