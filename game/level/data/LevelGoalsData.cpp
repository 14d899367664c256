/*
 * Holds the goals and move budget of a level, both for the editor and for play. Play works on what
 * LiveCopy builds, so counting down there leaves the loaded data as it was. The goal list is
 * optional: the mutable Goals() creates it, the const one answers with an empty list and leaves it
 * unset, and ToString tells the two states apart. OnValidate judges one goal against the editor
 * scene by its target kind and may change that goal on the way.
 */
#include "level/data/LevelGoalsData.h"

#include <algorithm>

#include <fmt/format.h>

#include "framework/kernel/Debug.h"
#include "level/data/EditorLevelObject.h"
#include "level/data/SpawnDefinitionData.h"

namespace VurOzaCore
{

// GetHashCode must leave out the same fields as this test, or equal goals would land in different
// hash buckets.
bool LevelGoalsData::SingleGoal::Equals(const SingleGoal& other) const
{
    return goalType == other.goalType && goalTarget == other.goalTarget &&
           (targetId == other.targetId || goalType == GoalType::Rescue);
}

int32_t LevelGoalsData::SingleGoal::GetHashCode() const
{
    // Rescue goals are equal whatever their target id, so the id must not split them.
    const uint32_t id = goalType == GoalType::Rescue ? 0u : static_cast<uint32_t>(targetId);
    // Unsigned arithmetic makes overflow wrap instead of being undefined. A Collect goal on
    // Matchable 3 gives 529 + 0 + 3 + 206839 = 207371; a target id of -1 wraps round and so takes
    // one off the sum.
    const uint32_t hash =
        529u * static_cast<uint32_t>(goalType) + 23u * static_cast<uint32_t>(goalTarget) + id + 206839u;
    return static_cast<int32_t>(hash);
}

std::string LevelGoalsData::SingleGoal::GetAnalyticName() const
{
    return fmt::format("{}_{}", GoalTypeName(goalType), GoalTargetName(goalTarget));
}

std::string LevelGoalsData::SingleGoal::OnValidate(const std::vector<EditorLevelObject>& sceneObjects,
                                                   const SpawnDefinitionData* spawnRules)
{
    const std::string_view targetName = GoalTargetName(goalTarget);
    const auto countAnswer = [&](int32_t count) {
        return fmt::format("[LevelGoal] Found {} {} targets when there should be {}", count, targetName, amount);
    };
    switch (goalTarget)
    {
    case GoalTarget::Matchable:
    {
        if (!targetGuid.empty())
        {
            targetGuid.clear();
            Vantu::Debug::LogWarning(fmt::format("[LevelGoal] Cleared targetGuid for {}", targetName));
        }
        if (targetId < 0)
        {
            return fmt::format("[LevelGoal] You need to define Target Name for {}", targetName);
        }
        if (goalType == GoalType::Rescue)
        {
            targetId = -1;
            return {};
        }
        if (spawnRules == nullptr)
        {
            return {};
        }
        const auto definition =
            std::find_if(spawnRules->matchables.begin(), spawnRules->matchables.end(),
                         [this](const MatchableDefinition& rule) { return rule.matchIndex == targetId; });
        const bool found = definition != spawnRules->matchables.end();
        // A rule with weight 0 still counts as spawning when it guarantees a minimum number.
        const bool spawned = found && (definition->spawnWeight > 0 || definition->minTotalCount > 0);
        const auto placed = std::count_if(sceneObjects.begin(), sceneObjects.end(), [this](const EditorLevelObject& o) {
            return o.matchable && o.matchable->matchableId == targetId;
        });
        // The exact count matters only for a colour that never spawns, since placed balls are then
        // its whole supply: an amount of 5 with 3 placed is reported, but passes this test once
        // the colour has a spawn weight.
        if (!spawned && placed != amount)
        {
            return countAnswer(static_cast<int32_t>(placed));
        }
        if (!found)
        {
            return fmt::format("[LevelGoal] Couldn't find target matchable for {} - {} goal", GoalTypeName(goalType),
                               targetName);
        }
        return {};
    }
    case GoalTarget::LevelObject:
    {
        int32_t count = 0;
        for (const EditorLevelObject& object : sceneObjects)
        {
            if (object.data.PrefabGuid() != targetGuid)
            {
                continue;
            }
            // One object can count for several targets, so its nested amount is tried first. Two
            // objects with the wanted guid, one with a nested amount of 3 and one with neither
            // optional set, give 3 + 1 = 4.
            if (object.nestedTargetAmount)
            {
                count += *object.nestedTargetAmount;
            }
            else if (object.jellyMatchIndex)
            {
                // Jelly objects of another colour share the guid but add nothing.
                count += *object.jellyMatchIndex == targetId ? 1 : 0;
            }
            else
            {
                ++count;
            }
        }
        return count != amount ? countAnswer(count) : std::string{};
    }
    case GoalTarget::Spawnable:
        return targetGuid.empty() ? fmt::format("[LevelGoal] You need to define Target Name for {}", targetName)
                                  : std::string{};
    }
    return {};
}

// Difficulty, tutorial settings, added moves and onlySpawnGoalAmount stay at their defaults. The
// copy's list always exists, even when the source has none, because the mutable Goals() creates
// it.
LevelGoalsData LevelGoalsData::LiveCopy(const LevelGoalsData& from)
{
    LevelGoalsData copy;
    std::vector<SingleGoal>& goals = copy.Goals();
    for (const SingleGoal& source : from.Goals())
    {
        // This reference is good only until the next emplace_back, which may move the list.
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
    // One shared empty list lets a reference be returned without creating anything in a const
    // object.
    static const std::vector<SingleGoal> NONE;
    return goals ? *goals : NONE;
}

int32_t LevelGoalsData::UseMove()
{
    // Only the budget shrinks, never the added moves, so it can fall below 0: a budget of 0 with 5
    // added becomes -1, leaving 4.
    --movesAmount;
    return MovesLeft();
}

void LevelGoalsData::AddGoal()
{
    Goals().emplace_back();
}

void LevelGoalsData::RemoveGoal(int index)
{
    if (goals && index >= 0 && static_cast<std::size_t>(index) < goals->size())
    {
        // Later goals move down by one index, and references to them no longer hold.
        goals->erase(goals->begin() + index);
    }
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
