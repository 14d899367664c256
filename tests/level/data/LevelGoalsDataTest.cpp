/*
 * Fixes the rules of the goal data: which fields make two goals the same, how they are hashed and
 * named, what a live copy carries over, and which moves are spent first. Identity runs from a
 * table of goal pairs; the other tests set up goals by hand and compare exact results.
 */
#include <string>

#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "MakeGoal.h"
#include "level/data/LevelGoalsData.h"

namespace
{

using VurOzaCore::LevelGoalsData;
using VurOzaCore::test::MakeGoal;
using Goal = LevelGoalsData::SingleGoal;
using Type = LevelGoalsData::GoalType;
using Target = LevelGoalsData::GoalTarget;

struct IdentityCase
{
    const char* name;
    Goal a;
    Goal b;
    bool equal;
};

class GoalIdentity : public testing::TestWithParam<IdentityCase>
{};

// Equality is tried in both directions to show that it is symmetric. Hashes are compared for equal
// goals only, since unequal ones may share a hash.
TEST_P(GoalIdentity, HashAgreesWithEquality)
{
    const IdentityCase& c = GetParam();
    EXPECT_EQ(c.a.Equals(c.b), c.equal);
    EXPECT_EQ(c.b.Equals(c.a), c.equal);
    if (c.equal)
    {
        EXPECT_EQ(c.a.GetHashCode(), c.b.GetHashCode());
    }
}

// Rescue goals ignore the target id, while collect goals compare it along with the target kind.
// Guid and amount never decide: "a" with 5 equals "b" with 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoalIdentity,
    testing::Values(IdentityCase{"RescueIgnoresTargetId", MakeGoal(Type::Rescue, Target::Spawnable, 1),
                                 MakeGoal(Type::Rescue, Target::Spawnable, 2), true},
                    IdentityCase{"CollectComparesTargetId", MakeGoal(Type::Collect, Target::Matchable, 1),
                                 MakeGoal(Type::Collect, Target::Matchable, 2), false},
                    IdentityCase{"GuidAndAmountIgnored", MakeGoal(Type::Collect, Target::LevelObject, -1, 5, "a"),
                                 MakeGoal(Type::Collect, Target::LevelObject, -1, 9, "b"), true},
                    IdentityCase{"TargetKindCompared", MakeGoal(Type::Collect, Target::Matchable, 0),
                                 MakeGoal(Type::Collect, Target::Spawnable, 0), false}),
    VurOzaCore::test::CaseName{});

TEST(LevelGoalsData, HashFollowsItsFormula)
{
    // The target id 4 enters the collect sum, 207418 in total. The rescue sum of 206862 has no
    // trace of its id 7, as equality requires.
    EXPECT_EQ(MakeGoal(Type::Collect, Target::LevelObject, 4).GetHashCode(), 529 + 46 + 4 + 206839);
    EXPECT_EQ(MakeGoal(Type::Rescue, Target::Spawnable, 7).GetHashCode(), 23 + 206839);
}

TEST(LevelGoalsData, SummaryAndAnalyticNames)
{
    LevelGoalsData goals;
    EXPECT_EQ(goals.ToString(), "No goals");
    // This bare call has an effect: non-const access creates the missing list. The summary then
    // changes from "No goals" to an empty string.
    goals.Goals();
    EXPECT_EQ(goals.ToString(), "");
    goals.Goals().push_back(MakeGoal(Type::Collect, Target::Matchable, 0, 20));
    goals.Goals().push_back(MakeGoal(Type::Rescue, Target::Spawnable, -1, 3));
    // Every goal ends with a line feed, the last one included.
    EXPECT_EQ(goals.ToString(), "Collect: 20\nRescue: 3\n");
    EXPECT_EQ(goals.Goals()[0].GetAnalyticName(), "Collect_Matchable");
    EXPECT_EQ(goals.Goals()[1].GetAnalyticName(), "Rescue_Spawnable");
}

TEST(LevelGoalsData, LiveCopyKeepsGoalsAndMovesOnly)
{
    LevelGoalsData file;
    file.SetMovesAmount(12);
    file.difficulty = 3;
    file.SetShowTutorial(true);
    file.SetTutorialName(5);
    file.SetMovesAdded(4);
    Goal goal = MakeGoal(Type::Collect, Target::Spawnable, -1, 6, "egg");
    goal.SetOnlySpawnGoalAmount(true);
    file.Goals().push_back(goal);

    // Fields outside the goals and the move budget return to their defaults, and within a goal the
    // spawn-only flag is dropped too.
    const LevelGoalsData copy = LevelGoalsData::LiveCopy(file);
    ASSERT_EQ(copy.Goals().size(), 1u);
    EXPECT_EQ(copy.Goals()[0].TargetGuid(), "egg");
    EXPECT_EQ(copy.Goals()[0].Amount(), 6);
    // The original amount is filled from the amount in the file.
    EXPECT_EQ(copy.Goals()[0].OriginalAmount(), 6);
    EXPECT_FALSE(copy.Goals()[0].OnlySpawnGoalAmount());
    EXPECT_EQ(copy.MovesAmount(), 12);
    EXPECT_EQ(copy.Difficulty(), 0);
    EXPECT_FALSE(copy.ShowTutorial());
    EXPECT_EQ(copy.TutorialName(), 0);
    EXPECT_EQ(copy.MovesAdded(), 0);
}

TEST(LevelGoalsData, UseMoveSpendsTheBudgetBeforeAddedMoves)
{
    LevelGoalsData goals;
    goals.SetMovesAmount(1);
    goals.SetMovesAdded(5);
    // The one budgeted move goes first. The result of 5 equals the 0 left in the budget plus the 5
    // added moves.
    EXPECT_EQ(goals.UseMove(), 5);
    EXPECT_EQ(goals.MovesAmount(), 0);
}

} // namespace
