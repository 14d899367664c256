#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/io/JsonRecord.h"

namespace VurOzaCore
{

struct EditorLevelObject;
struct SpawnDefinitionData;

/// A level's move budget and goals.
class LevelGoalsData
{
public:
    enum class GoalType : int32_t
    {
        Rescue = 0,
        Collect = 1,
    };

    enum class GoalTarget : int32_t
    {
        Matchable = 0,
        Spawnable = 1,
        LevelObject = 2,
    };

    /// Number of tutorial card kinds; the tutorial name is one of 0 to TUTORIAL_TYPE_COUNT - 1.
    static constexpr int32_t TUTORIAL_TYPE_COUNT = 18;

    /// One goal. Goals are equal by type and target kind, and by target id unless the type is Rescue.
    class SingleGoal
    {
    public:
        /// Hash that agrees with equality (a Rescue goal's target id is left out).
        struct Hash
        {
            std::size_t operator()(const SingleGoal& goal) const
            {
                return static_cast<std::size_t>(goal.GetHashCode());
            }
        };

        GoalType Type() const { return goalType; }
        void SetType(GoalType value) { goalType = value; }
        GoalTarget Target() const { return goalTarget; }
        void SetTarget(GoalTarget value) { goalTarget = value; }
        int32_t TargetId() const { return targetId; }
        void SetTargetId(int32_t value) { targetId = value; }
        const std::string& TargetGuid() const { return targetGuid; }
        void SetTargetGuid(std::string value) { targetGuid = std::move(value); }
        /// In the live copy, the number still missing; the goal is done at 0 or less.
        int32_t Amount() const { return amount; }
        void SetAmount(int32_t value) { amount = value; }
        int32_t OriginalAmount() const { return m_originalAmount; }
        void SetOriginalAmount(int32_t value) { m_originalAmount = value; }
        bool OnlySpawnGoalAmount() const { return onlySpawnGoalAmount; }
        void SetOnlySpawnGoalAmount(bool value) { onlySpawnGoalAmount = value; }

        /// Goal identity; never compares the guid.
        bool Equals(const SingleGoal& other) const;
        bool operator==(const SingleGoal& other) const { return Equals(other); }
        /// 529 x type + 23 x target + target id (0 for Rescue) + 206839, wrapping in 32 bits.
        int32_t GetHashCode() const;
        /// Type and target names joined with "_", e.g. "Collect_Matchable".
        std::string GetAnalyticName() const;
        /// Editor: checks the goal against the scene's placed objects and spawn rules (null when the
        /// scene has none); the first problem found, or the empty text. A ball goal loses its guid
        /// (logged) and a rescue goal its target id.
        std::string OnValidate(const std::vector<EditorLevelObject>& sceneObjects,
                               const SpawnDefinitionData* spawnRules);

        GoalType goalType = GoalType::Collect;
        GoalTarget goalTarget = GoalTarget::Matchable;
        /// Colour index of the target; -1 for none.
        int32_t targetId = -1;
        std::string targetGuid;
        int32_t amount = 0;
        bool onlySpawnGoalAmount = false;

        friend constexpr auto JsonFields(engine::JsonTag<SingleGoal>)
        {
            using G = SingleGoal;
            return std::tuple{engine::JsonMember("goalType", &G::goalType),
                              engine::JsonMember("goalTarget", &G::goalTarget),
                              engine::JsonMember("targetId", &G::targetId),
                              engine::JsonMember("targetGuid", &G::targetGuid),
                              engine::JsonMember("amount", &G::amount),
                              engine::JsonMember("onlySpawnGoalAmount", &G::onlySpawnGoalAmount)};
        }

    private:
        int32_t m_originalAmount = 0;
    };

    /// The copy that play works on: the goals with their amounts as original amounts (never limited
    /// to the goal amount) and the move budget; everything else at its default.
    static LevelGoalsData LiveCopy(const LevelGoalsData& from);

    /// The goals in display order; created empty on first access.
    std::vector<SingleGoal>& Goals();
    /// The goals; empty when none were ever created.
    const std::vector<SingleGoal>& Goals() const;
    void SetGoals(std::vector<SingleGoal> value) { goals = std::move(value); }
    /// Editor: appends a goal with the defaults.
    void AddGoal();
    /// Editor: removes the goal at `index`; nothing outside the list.
    void RemoveGoal(int index);
    int32_t MovesAmount() const { return movesAmount; }
    void SetMovesAmount(int32_t value) { movesAmount = value; }
    int32_t Difficulty() const { return difficulty; }
    bool ShowTutorial() const { return m_showTutorial; }
    void SetShowTutorial(bool value) { m_showTutorial = value; }
    /// The tutorial card kind as its number (0 to TUTORIAL_TYPE_COUNT - 1).
    int32_t TutorialName() const { return m_tutorialName; }
    void SetTutorialName(int32_t value) { m_tutorialName = value; }
    int32_t MovesAdded() const { return m_movesAdded; }
    void SetMovesAdded(int32_t value) { m_movesAdded = value; }
    /// The moves budget plus the moves added during play.
    int32_t MovesLeft() const { return movesAmount + m_movesAdded; }
    /// Spends one move of the budget; answers the moves left afterwards.
    int32_t UseMove();
    /// One "Type: amount" line per goal; "No goals" when the list was never created.
    std::string ToString() const;

    /// The type's name as the goal names write it ("Rescue", "Collect").
    static std::string_view GoalTypeName(GoalType type);
    /// The target's name as the goal names write it ("Matchable", "Spawnable", "LevelObject").
    static std::string_view GoalTargetName(GoalTarget target);

    int32_t difficulty = 0;
    int32_t movesAmount = 0;
    std::optional<std::vector<SingleGoal>> goals;

    friend constexpr auto JsonFields(engine::JsonTag<LevelGoalsData>)
    {
        using L = LevelGoalsData;
        return std::tuple{
            engine::JsonMember("difficulty", &L::difficulty), engine::JsonMember("movesAmount", &L::movesAmount),
            engine::JsonMember("m_showTutorial", &L::m_showTutorial),
            engine::JsonMember("m_tutorialName", &L::m_tutorialName), engine::JsonMember("goals", &L::goals)};
    }

private:
    bool m_showTutorial = false;
    int32_t m_tutorialName = 0;
    int32_t m_movesAdded = 0;
};

} // namespace VurOzaCore
