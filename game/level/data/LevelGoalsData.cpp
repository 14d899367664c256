#include "level/data/LevelGoalsData.h"

#include <fmt/format.h>

namespace VurOzaCore
{

bool LevelGoalsData::SingleGoal::Equals(const SingleGoal& other) const
{
    return goalType == other.goalType && goalTarget == other.goalTarget &&
           (targetId == other.targetId || goalType == GoalType::Rescue);
}

int32_t LevelGoalsData::SingleGoal::GetHashCode() const
{
    // Rescue goals are equal whatever their target id, so the id must not split them.
    const uint32_t id = goalType == GoalType::Rescue ? 0u : static_cast<uint32_t>(targetId);
    const uint32_t hash =
        529u * static_cast<uint32_t>(goalType) + 23u * static_cast<uint32_t>(goalTarget) + id + 206839u;
    return static_cast<int32_t>(hash);
}

std::string LevelGoalsData::SingleGoal::GetAnalyticName() const
{
    return fmt::format("{}_{}", GoalTypeName(goalType), GoalTargetName(goalTarget));
}

LevelGoalsData LevelGoalsData::LiveCopy(const LevelGoalsData& from)
{
    LevelGoalsData copy;
    std::vector<SingleGoal>& goals = copy.Goals();
    for (const SingleGoal& source : from.Goals())
    {
        SingleGoal& goal = goals.emplace_back();
        goal.goalType = source.goalType;
        goal.goalTarget = source.goalTarget;
        goal.targetId = source.targetId;
        goal.targetGuid = source.targetGuid;
        goal.amount = source.amount;
        goal.SetOriginalAmount(source.amount);
    }
    copy.movesAmount = from.movesAmount;
    return copy;
}

std::vector<LevelGoalsData::SingleGoal>& LevelGoalsData::Goals()
{
    if (!goals)
    {
        goals.emplace();
    }
    return *goals;
}

const std::vector<LevelGoalsData::SingleGoal>& LevelGoalsData::Goals() const
{
    static const std::vector<SingleGoal> NONE;
    return goals ? *goals : NONE;
}

int32_t LevelGoalsData::UseMove()
{
    --movesAmount;
    return MovesLeft();
}

std::string LevelGoalsData::ToString() const
{
    if (!goals)
    {
        return "No goals";
    }
    std::string text;
    for (const SingleGoal& goal : *goals)
    {
        text += fmt::format("{}: {}\n", GoalTypeName(goal.goalType), goal.amount);
    }
    return text;
}

std::string_view LevelGoalsData::GoalTypeName(GoalType type)
{
    switch (type)
    {
    case GoalType::Rescue: return "Rescue";
    case GoalType::Collect: return "Collect";
    }
    return "Unknown";
}

std::string_view LevelGoalsData::GoalTargetName(GoalTarget target)
{
    switch (target)
    {
    case GoalTarget::Matchable: return "Matchable";
    case GoalTarget::Spawnable: return "Spawnable";
    case GoalTarget::LevelObject: return "LevelObject";
    }
    return "Unknown";
}

} // namespace VurOzaCore
