/*
 * Feeds the level's goals with matches, destructions, blasts, removals, rescues and boosters, and
 * checks amounts, moves and the end of the level. A move is paid at once, while a goal goes down
 * when its flying pieces land, or at once if there is nothing to fly. Reached goals complete the
 * level 1 s later; spending the last move starts a 3 s wait that some events start again. These
 * timers run side by side, so the checks are placed just before and after their limits.
 */
#include "GoalsFixture.h"

namespace VurOzaCore::test
{
namespace
{

TEST_F(GoalsFixture, AMatchSendsPiecesUpToTheAmountAndTheyCountWhenTheyLand)
{
    Start({MakeGoal(GoalType::Collect, GoalTarget::Matchable, 2, 3)}, 20);
    EXPECT_EQ(WidgetText(0), "3");
    // Five balls for an amount of 3 send three pieces, so the amount ends at 0 and not at -2.
    Match(2, 5);
    EXPECT_EQ(Live(0).Amount(), 3) << "nothing counts before the pieces land";
    EXPECT_EQ(goals->Progress()->MovesLeft(), 19);
    Seconds(1.0f);
    EXPECT_EQ(Live(0).Amount(), 0);
    EXPECT_EQ(WidgetText(0), VurOzaCore::LevelGoalInfo::s_checkMark);
    EXPECT_EQ(m_audio->PostedEventNames(), std::vector<std::string>{"ui/ui_level_goal"});
    EXPECT_TRUE(goals->IsCompleted());
    // The pieces land at about 0.6 s, so completion is due at about 1.6 s, before the 2 s reached
    // here.
    Seconds(1.0f);
    EXPECT_EQ(completions, 1) << "the level completes 1 s of real time after the last goal";
}

struct FeedCase
{
    // Becomes part of the test name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::string goalGuid;
    int goalId;
    std::string eventGuid;
    int eventId;
    bool fed;
};

class GoalFeeding : public GoalsFixture, public testing::WithParamInterface<FeedCase>
{};

TEST_P(GoalFeeding, MatchesByGuidAndColour)
{
    const FeedCase& c = GetParam();
    Start({MakeGoal(GoalType::Collect, GoalTarget::LevelObject, c.goalId, 5, c.goalGuid)}, 20);
    // Without a source object there is no piece to wait for, so the amount is read straight away.
    goals->TryToProgressGoals(GoalType::Collect, 1, c.eventId, c.eventGuid, nullptr);
    EXPECT_EQ(Live(0).Amount(), c.fed ? 4 : 5);
}

// An id of -1 stands for no colour. A goal with neither guid nor colour takes colourless events
// only; a goal with a guid takes that guid, with its own colour or none.
INSTANTIATE_TEST_SUITE_P(Rules, GoalFeeding,
                         testing::Values(FeedCase{"NoGuidNoColourTakesColourlessDestructions", "", -1, "Rock", -1,
                                                  true},
                                         FeedCase{"NoGuidNoColourIgnoresColours", "", -1, "", 2, false},
                                         FeedCase{"ColourGoal", "", 2, "", 2, true},
                                         FeedCase{"GuidGoalTakesColourless", "G", 3, "G", -1, true},
                                         FeedCase{"GuidGoalTakesItsColour", "G", 3, "G", 3, true},
                                         FeedCase{"GuidGoalRefusesOtherColours", "G", 3, "G", 4, false},
                                         FeedCase{"GuidGoalRefusesOtherGuids", "G", 3, "H", 3, false}),
                         [](const testing::TestParamInfo<FeedCase>& param) { return std::string(param.param.name); });

TEST_F(GoalsFixture, DestructionsBlastsAndRemovalsFeedTheGoals)
{
    Start({MakeGoal(GoalType::Collect, GoalTarget::LevelObject, -1, 4, "Rock"),
           MakeGoal(GoalType::Collect, GoalTarget::Matchable, 1, 4)},
          20);
    auto destroyed = VurOzaCore::DestroyableDestroyed::Create("Rock", -1, {}, false);
    goals->DestroyableDestroyed(&destroyed);
    EXPECT_EQ(Live(0).Amount(), 3);

    // The first list holds a count per colour, so {0, 2} means two balls of colour 1. With the one
    // removed below, 4 goes down to 1.
    auto blast = VurOzaCore::BlastedMatchables::Create({0, 2}, {}, {{}, Sources(2)});
    goals->BlastedMatchables(&blast);
    std::vector<engine::Ref<VurOzaCore::Spawnable>> removed;
    engine::GameObject& ball = Runtime().CreateGameObject("Removed");
    auto& spawnable = ball.AddComponent<VurOzaCore::Spawnable>();
    spawnable.SetIndex(1);
    removed.emplace_back(&spawnable);
    auto removal = VurOzaCore::MatchablesRemovedByPowerUp::Create(1, removed);
    goals->RemovedMatchables(&removal);
    Seconds(1.0f);
    EXPECT_EQ(Live(1).Amount(), 1);
    EXPECT_EQ(goals->Progress()->MovesLeft(), 20) << "neither blasts nor removals cost moves";
}

TEST_F(GoalsFixture, OutOfMovesIsDecidedThreeSecondsAfterTheLastMove)
{
    Start({MakeGoal(GoalType::Collect, GoalTarget::Matchable, 0, 10)}, 1);
    // Colour 3 feeds no goal, so the only move is spent and the goal stays open.
    Match(3, 2);
    EXPECT_TRUE(m_log.Contains("[LevelGoals] Out of Moves!", engine::LogType::Log));
    Seconds(2.9f);
    EXPECT_EQ(outOfMoves, 0);
    Seconds(0.2f);
    EXPECT_EQ(outOfMoves, 1);
    EXPECT_FALSE(root->IsLevelRunning());
    EXPECT_EQ(m_audio->PostedEventNames(), std::vector<std::string>{"ui/ui_outofmoves_vo"});
    EXPECT_FALSE(goals->IsCheckForOutOfMovesPending());
}

TEST_F(GoalsFixture, PiecesLandingWithinTheWaitCompleteTheLevelInstead)
{
    Start({MakeGoal(GoalType::Collect, GoalTarget::Matchable, 0, 2)}, 1);
    Match(0, 2);
    // The two pieces land at about 0.6 s and the level completes at about 1.6 s, before the wait
    // ends at 3 s.
    Seconds(4.0f);
    EXPECT_EQ(outOfMoves, 0);
    EXPECT_EQ(completions, 1);
}

struct PushCase
{
    const char* name;
    // Takes the fixture as an argument, because the table is built before a test object exists.
    std::function<void(GoalsFixture&)> event;
    bool pushesBack;
    int movesLeft;
};

class OutOfMovesRestart : public GoalsFixture, public testing::WithParamInterface<PushCase>
{};

TEST_P(OutOfMovesRestart, SomeEventsStartTheWaitAgain)
{
    Start({MakeGoal(GoalType::Collect, GoalTarget::Matchable, 0, 10)}, 1);
    Match(3, 2);
    // The event comes at 2 s. An untouched wait ends at 3 s, so the check at 3.1 s sees it; a
    // restarted one ends at 5 s and is seen at 5.1 s.
    Seconds(2.0f);
    GetParam().event(*this);
    EXPECT_EQ(goals->Progress()->MovesLeft(), GetParam().movesLeft);
    Seconds(1.1f);
    EXPECT_EQ(outOfMoves, GetParam().pushesBack ? 0 : 1);
    Seconds(2.0f);
    EXPECT_EQ(outOfMoves, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Events, OutOfMovesRestart,
    testing::Values(PushCase{"ChainedBooster",
                             [](GoalsFixture& f) {
                                 auto payload = VurOzaCore::BoosterActivated::Create(nullptr, false);
                                 f.goals->BoosterActivated(&payload);
                             },
                             true, 0},
                    PushCase{"BoosterWithoutPayload", [](GoalsFixture& f) { f.goals->BoosterActivated(nullptr); }, true,
                             0},
                    PushCase{"DestructionThatAsks",
                             [](GoalsFixture& f) {
                                 auto payload = VurOzaCore::DestroyableDestroyed::Create("Rock", -1, {}, true);
                                 f.goals->DestroyableDestroyed(&payload);
                             },
                             true, 0},
                    PushCase{"DestructionThatDoesNotAsk",
                             [](GoalsFixture& f) {
                                 auto payload = VurOzaCore::DestroyableDestroyed::Create("Rock", -1, {}, false);
                                 f.goals->DestroyableDestroyed(&payload);
                             },
                             false, 0}),
    [](const testing::TestParamInfo<PushCase>& param) { return std::string(param.param.name); });

TEST_F(GoalsFixture, FiveMovesLeftWarnsOnlyAfterAMove)
{
    Start({MakeGoal(GoalType::Collect, GoalTarget::Matchable, 0, 10)}, 6);
    // 6 goes to 5 and warns; two more moves leave 3, and buying 2 returns to 5.
    Match(3, 2);
    EXPECT_EQ(floatingTexts, 1);
    EXPECT_EQ(m_audio->PostedEventNames(), std::vector<std::string>{"ui/ui_5movesleft"});
    Match(3, 2);
    Match(3, 2);
    VurOzaCore::GenericAmount bought{2};
    goals->OnMoreMoves(&bought);
    EXPECT_EQ(goals->Progress()->MovesLeft(), 5);
    EXPECT_EQ(floatingTexts, 1) << "buying moves up to 5 gives no warning";
}

TEST_F(GoalsFixture, ManualBoostersCostAMoveAndMissingMatchPayloadsStillDo)
{
    Start({MakeGoal(GoalType::Collect, GoalTarget::Matchable, 0, 10)}, 10);
    // With true the booster costs a move, while the chained one above, made with false, is free.
    // This and the match take 10 down to 8.
    auto manual = VurOzaCore::BoosterActivated::Create(nullptr, true);
    goals->BoosterActivated(&manual);
    goals->MatchablesMatched(nullptr);
    EXPECT_EQ(goals->Progress()->MovesLeft(), 8);
}

TEST_F(GoalsFixture, ARescueGoalAtZeroStillTakesPiecesButCompletesOnce)
{
    Start({MakeGoal(GoalType::Rescue, GoalTarget::Spawnable, -1, 1)}, 10);
    // Both arrive before a frame runs. A rescue goal takes the second piece too, so 1 goes down to
    // -1, but the level still completes once.
    for (int i = 0; i < 2; ++i)
    {
        auto arrived = VurOzaCore::RescueAreaReached::Create(&Runtime().CreateGameObject("Egg"));
        goals->RescueAreaReached(&arrived);
    }
    Seconds(2.0f);
    EXPECT_EQ(Live(0).Amount(), -1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(m_log.Contains("Rescue goal completed", engine::LogType::Log));
}

TEST_F(GoalsFixture, ALevelWithoutGoalsNeverCompletesByGoals)
{
    Start({}, 10);
    // With an empty list no goal is left open, which must not read as completed.
    goals->CheckForLevelCompletion();
    Seconds(2.0f);
    EXPECT_FALSE(goals->IsCompleted());
    EXPECT_EQ(completions, 0);
}

TEST_F(GoalsFixture, EqualRescueGoalsShareOneFlyerCount)
{
    // The goals differ only in their id, which does not keep them from sharing a count.
    Start({MakeGoal(GoalType::Rescue, GoalTarget::Spawnable, 1, 3),
           MakeGoal(GoalType::Rescue, GoalTarget::Spawnable, 2, 3)},
          10);
    EXPECT_TRUE(goals->IsFirstOrLast(Live(1)));
    // At 0 of 3 the next piece is the first; after one it is neither first nor last.
    goals->IncrementGoalFliersSpawnedCount(Live(0));
    EXPECT_FALSE(goals->IsFirstOrLast(Live(1))) << "the hash agrees with equality, so the count is shared";
}

TEST_F(GoalsFixture, APieceLandingAfterARestartDoesNotCountIntoTheNewGoals)
{
    Start({MakeGoal(GoalType::Collect, GoalTarget::Matchable, 0, 3)}, 10);
    Match(0, 2);
    // The two pieces are still in the air; they would land within the second that follows, yet the
    // new amount stays at 3.
    goals->Init();
    Seconds(1.0f);
    EXPECT_EQ(Live(0).Amount(), 3);
}

} // namespace
} // namespace VurOzaCore::test
