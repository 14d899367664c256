/*
 * Drives a whole level through its states: moves allowed or blocked, goals reached, a board
 * without a group to tap, and the pop that ends the level. A test usually clears the board, places
 * its own balls and swaps in its own callbacks, then advances the runtime frame by frame and reads
 * the level, goals, matches and spawner. Parameterised suites change a few conditions per row and
 * share one test body. Order matters in most bodies: the board and callbacks must be ready before
 * time runs, because the level's own checks and coroutines act during those frames.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/ICleanable.h"
#include "board/services/LevelObject.h"
#include "engine/input/InputServer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/world_input/WorldPointerInput.h"
#include "framework/kernel/Debug.h"
#include "framework/ui/popups/Popup.h"
#include "framework/ui/popups/PopupHost.h"
#include "level/hud/FlyingGoalObjectManager.h"
#include "support/LogCapture.h"

namespace VurOzaCore::test
{
namespace
{
using VurOzaCore::Matchable;

class LevelFlowTest : public BoardFixture
{
protected:
    int HummingbirdsActive() { return Level()->hummingBirdsActive->CurrentValue(); }
    // Writes the counter directly, so a test can pretend hummingbirds are in flight without
    // spawning one.
    void SetHummingbirds(int count) { Level()->hummingBirdsActive->SetCurrentValue(count); }
    void UseAllMoves()
    {
        while (Goals().Progress()->MovesLeft() > 0)
        {
            Goals().UseMove();
        }
    }
    /// Runs the level-end pop and answers whether it has ended three frames later.
    bool LevelEndEndsWithinThreeFrames(bool skip)
    {
        bool ended = false;
        // The lambda captures nothing and takes what it needs as parameters. A coroutine keeps its
        // parameters in its own frame, whereas captures would live in the temporary closure, which
        // is gone once this statement ends.
        Level()->StartCoroutine([](VurOzaCore::VurOzaLevel& level, bool skipPops, bool& done) -> engine::Routine {
            co_await level.LevelEndBallsAndBoostersPopCoroutine(skipPops, {});
            // Reached only when the awaited pop has run to its end, so the flag tells finished
            // from still waiting.
            done = true;
        }(*Level(), skip, ended));
        Runtime().RunFrames(3, FRAME);
        return ended;
    }
};

struct GateCase
{
    // Becomes part of the generated test name, so it must be unique among the rows and use only
    // letters, digits and underscores.
    const char* name;
    bool running;
    bool movesLeft;
    int hummingbirds;
    bool canMove;
};

// Each row sets up the three conditions and the expected answer; the shared fixture supplies a
// level that is already running with moves left, which is why only departures from that state need
// code.
class MoveGate : public LevelFlowTest, public ::testing::WithParamInterface<GateCase>
{};

TEST_P(MoveGate, CanMakeMoveNeedsARunningLevelMovesAndNothingInFlight)
{
    SetHummingbirds(GetParam().hummingbirds);
    if (!GetParam().movesLeft)
    {
        UseAllMoves();
    }
    if (!GetParam().running)
    {
        // Failing the level is the way this test stops it; the moves stay unspent in the "Stopped"
        // row, so the running state alone decides the answer.
        Level()->LevelFailed();
    }
    EXPECT_EQ(Level()->CanMakeMove(), GetParam().canMove);
}

// "AllClear" is the baseline, and every other row changes exactly one condition from it, so a
// failing row points at the condition that was ignored.
INSTANTIATE_TEST_SUITE_P(Rows, MoveGate,
                         ::testing::Values(GateCase{"AllClear", true, true, 0, true},
                                           GateCase{"Stopped", false, true, 0, false},
                                           GateCase{"NoMovesLeft", true, false, 0, false},
                                           GateCase{"HummingbirdInFlight", true, true, 1, false}),
                         [](const ::testing::TestParamInfo<GateCase>& param) { return std::string(param.param.name); });

/// A board object cleaned up once out of view; counts the clean-ups.
class CountedCleanable : public engine::Component, public VurOzaCore::ICleanable
{
public:
    // With no manual routine and removal out of view requested, the level itself has to notice the
    // object leaving and call CleanUp.
    bool HasManualCleanUpRoutine() const override { return false; }
    bool DestroyWhenOutOfView() const override { return true; }
    void CleanUp() override { ++cleanUps; }

    int cleanUps = 0;
};

TEST_F(LevelFlowTest, ACleanableRegisteredDuringPlayIsCleanedUpOnceOutOfView)
{
    // The board is emptied and given two frames to settle, so the object created next is
    // registered while the level is already in play rather than at load.
    ClearBoard();
    Runtime().RunFrames(2, FRAME);
    engine::GameObject& object = Runtime().CreateGameObject("Cleanable", Level()->PlayAreaRoot());
    auto& cleanable = object.AddComponent<CountedCleanable>();
    Level()->AddLevelObjectInstance(object.AddComponent<VurOzaCore::LevelObject>());
    Runtime().RunFrames(2, FRAME);
    EXPECT_EQ(cleanable.cleanUps, 0) << "inside";
    // One unit below the lower bound puts the object outside the play area; a single step must
    // then produce exactly one clean-up.
    object.GetTransform().SetPosition({0.0f, Level()->GetBounds().bottom - 1.0f, 0.0f});
    Step();
    EXPECT_EQ(cleanable.cleanUps, 1);
}

TEST_F(LevelFlowTest, ALevelStartResetsTheCountersThatBlockMoves)
{
    // Two hummingbirds block moves in the old level; if the count leaked into the next one,
    // CanMakeMove would stay false there.
    SetHummingbirds(2);
    const engine::Ref<VurOzaCore::VurOzaLevel> previous(Level());
    ASSERT_TRUE(LevelContent::LoadBuiltInLevel(Runtime(), 2));
    // The old level must be gone before the new one is looked at. Without the test on previous,
    // the wait could end at once on the old level, which is still running.
    ASSERT_TRUE(Runtime().RunUntil([this, &previous] { return !previous && Level() && Level()->IsLevelRunning(); },
                                   30.0f, FRAME));
    EXPECT_EQ(HummingbirdsActive(), 0);
    EXPECT_TRUE(Level()->CanMakeMove());
}

TEST_F(LevelFlowTest, CompletionComesOneRealSecondAfterTheGoalsReachZeroEvenInSlowMotion)
{
    int completions = 0;
    Level()->onLevelCompleted = [&completions](VurOzaCore::VurOzaLevel&) { ++completions; };
    // At a tenth of normal speed, 1.1 real seconds are only 0.11 scaled seconds. A delay measured
    // in scaled time would not have ended by the last check.
    Runtime().GetTime().SetTimeScale(0.1f);
    for (VurOzaCore::LevelGoalsData::SingleGoal& goal : Goals().Progress()->Goals())
    {
        // Adding a goal's whole remaining amount brings it to zero, so the loop finishes every
        // goal in the same frame.
        Goals().AddToGoalTarget(goal, goal.Amount(), true);
    }
    // The level stops running as soon as the goals are met; only the completion callback waits.
    // The checks at 0.9 and 1.1 seconds bracket the one-second delay.
    EXPECT_FALSE(Level()->IsLevelRunning());
    Runtime().RunFor(0.9f, FRAME);
    EXPECT_EQ(completions, 0);
    Runtime().RunFor(0.2f, FRAME);
    EXPECT_EQ(completions, 1);
}

TEST_F(LevelFlowTest, AGoalCountsOnlyWhenItsPieceLandsAndPiecesFlyOnRealTime)
{
    ClearBoard();
    const VurOzaCore::LevelGoalsData::SingleGoal goal = Goals().Progress()->Goals().front();
    // The goal must ask for a ball, because its target id is used below as the colour of the
    // placed row.
    ASSERT_EQ(goal.Target(), VurOzaCore::LevelGoalsData::GoalTarget::Matchable);
    const int before = goal.Amount();
    const std::vector<Matchable*> row = PlaceRow({goal.TargetId(), goal.TargetId()}, 0.0f, 0.0f);
    ASSERT_TRUE(Matches().TryMatch(*row[0]));
    EXPECT_EQ(Goals().Progress()->Goals().front().Amount(), before) << "nothing counts before the pieces land";
    auto* flyers = Runtime().FindObjectOfType<VurOzaCore::FlyingGoalObjectManager>();
    EXPECT_EQ(flyers->FlyingCount(), 2);
    // With the time scale at zero, nothing that follows scaled time moves, so the pieces can land
    // only if they fly on real time.
    Runtime().GetTime().SetTimeScale(0.0f);
    Runtime().RunFor(1.0f, FRAME);
    EXPECT_EQ(flyers->FlyingCount(), 0);
    // Both pieces have landed by now, each taking one off the amount: a goal of 10 would read 10
    // while they fly and 8 here.
    EXPECT_EQ(Goals().Progress()->Goals().front().Amount(), before - 2);
}

struct DeadlockCase
{
    const char* name;
    /// Colours of a row of balls, spacing apart (touching at one diameter).
    std::vector<int> colours;
    // Measured in ball diameters between centres: 1.0 makes neighbours touch, 1.6 leaves a gap of
    // 0.6 of a diameter.
    float spacing;
    int shuffles;
    bool endsOutOfMoves;
};

class DeadlockedBoard : public LevelFlowTest, public ::testing::WithParamInterface<DeadlockCase>
{};

TEST_P(DeadlockedBoard, IsShuffledAndEndsOutOfMovesWhenShufflesGiveNoGroup)
{
    ClearBoard();
    const float diameter = 2.0f * BoardContent::BALL_RADIUS;
    const std::vector<int>& colours = GetParam().colours;
    for (std::size_t i = 0; i < colours.size(); ++i)
    {
        // The row starts at x = -1.2. With a spacing of 1.6, the third ball (i = 2) sits 3.2
        // diameters to the right of the first.
        PlaceBall(colours[i], -1.2f + static_cast<float>(i) * GetParam().spacing * diameter, 0.0f);
    }
    int outOfMoves = 0;
    Level()->onOutOfMoves = [&outOfMoves](VurOzaCore::VurOzaLevel&) { ++outOfMoves; };
    const bool logging = Vantu::Debug::EnableLogging();
    // Shuffles are counted from their log messages, so logging has to be on while the level runs.
    // The earlier setting is kept and put back afterwards so other tests are not affected.
    Vantu::Debug::SetEnableLogging(true);
    support::LogCapture log;
    // The case is only meaningful if the row starts without a group; otherwise the deadlock check
    // would have nothing to do.
    ASSERT_FALSE(Matches().HasGroupToTap());

    // Enough looks for three shuffles and the end, with time to spare.
    Runtime().RunFor(8.0f * VurOzaCore::VurOzaLevel::DEADLOCK_CHECK_INTERVAL, FRAME);
    Vantu::Debug::SetEnableLogging(logging);
    int shuffles = 0;
    for (const support::LogCapture::Line& line : log.Lines())
    {
        // The comparison adds 1 for a matching message and 0 for any other, matching on the prefix
        // so that the rest of the message may vary.
        shuffles += line.message.starts_with("[VurOzaLevel] No group to tap on the settled board: shuffle");
    }
    EXPECT_EQ(shuffles, GetParam().shuffles);
    EXPECT_EQ(outOfMoves, GetParam().endsOutOfMoves ? 1 : 0);
    EXPECT_EQ(Level()->IsLevelRunning(), !GetParam().endsOutOfMoves);
    EXPECT_EQ(log.ContainsAnywhere("Still no group to tap after 3 shuffles: out of moves"), GetParam().endsOutOfMoves);
    // Moves remain in both rows, so an out-of-moves ending here comes from the deadlock and not
    // from spending the last move.
    EXPECT_GT(MovesLeft(), 0);
    EXPECT_EQ(Matches().HasGroupToTap(), !GetParam().endsOutOfMoves);
}

// In the first row the gaps keep any order of colours from forming a group, so all three shuffles
// fail. In the second the balls touch, and an order such as 0, 0, 1, 1 gives a group after one
// shuffle.
INSTANTIATE_TEST_SUITE_P(
    Boards, DeadlockedBoard,
    ::testing::Values(DeadlockCase{"BallsThatNeverTouchEndTheLevel", {0, 1, 0, 1, 2}, 1.6f, 3, true},
                      DeadlockCase{"AShuffleThatGivesAGroupKeepsThePlayGoing", {0, 1, 0, 1}, 1.0f, 1, false}),
    [](const ::testing::TestParamInfo<DeadlockCase>& param) { return std::string(param.param.name); });

/// What stands over a deadlocked or playable board while the deadlock check looks.
struct CoverCase
{
    const char* name;
    /// Balls of the row touch (a group to tap) or stand apart.
    bool touching;
    /// A full-screen panel that catches taps, shown through the popup host when popup is set.
    bool popup;
};

class CoveredBoard : public LevelFlowTest, public ::testing::WithParamInterface<CoverCase>
{
protected:
    // An empty type of its own, because the host registers and shows popups by their class.
    class CoverPopup : public Vantu::UI::Popup
    {};

    /// A canvas over the whole screen whose image catches every tap; through the popup host as a
    /// blocking popup when asked.
    void CoverTheBoard(bool popup)
    {
        Runtime().GetServer<engine::WorldPointerInput>();
        engine::RectTransform& root = engine::RectTransform::Create(Runtime(), "Cover", nullptr);
        root.GetGameObject().AddComponent<engine::Canvas>();
        if (!popup)
        {
            Stretch(root, "Panel");
            return;
        }
        // The template has to be registered before it is looked up for the host below. Its panel
        // image is what fills the screen once the popup is shown.
        Runtime().GetTemplates().Register(
            {"CoverPopup", [](engine::Runtime& runtime, engine::Transform* parent) -> engine::GameObject& {
                 engine::RectTransform& rect = engine::RectTransform::Create(runtime, "CoverPopup", parent);
                 rect.GetGameObject().AddComponent<CoverPopup>();
                 Stretch(rect, "Panel");
                 return rect.GetGameObject();
             }});
        // The level's power-ups made the run's host; its popups open on this canvas.
        Vantu::UI::PopupHost& host = *Vantu::UI::PopupHost::Instance();
        // The root is stretched without an image, so it catches no taps itself; only the popup's
        // own panel does.
        host.m_popupRoot = &Stretch(root, "PopupRoot", false);
        host.AddPopupPrefab<CoverPopup>(*Runtime().GetTemplates().Find("CoverPopup"));
        ASSERT_NE(Vantu::UI::PopupHost::Show<CoverPopup>(), nullptr);
    }

    // Anchors at opposite corners with a zero size delta make the rectangle match its parent at
    // any screen size.
    static engine::RectTransform& Stretch(engine::RectTransform& parent, const char* name, bool image = true)
    {
        engine::RectTransform& rect = engine::RectTransform::Create(parent.GetRuntime(), name, &parent.GetTransform());
        rect.SetAnchorMin({0.0f, 0.0f});
        rect.SetAnchorMax({1.0f, 1.0f});
        rect.SetSizeDelta({0.0f, 0.0f});
        if (image)
        {
            rect.GetGameObject().AddComponent<engine::Image>();
        }
        return rect;
    }
};

TEST_P(CoveredBoard, UiOverTheBoardBlocksTapsNotGroupsAndAPopupHoldsTheDeadlockCheck)
{
    ClearBoard();
    const float spacing = (GetParam().touching ? 1.0f : 1.6f) * 2.0f * BoardContent::BALL_RADIUS;
    // Touching, the colours are 0, 0, 1, 1, 2; apart, they are 0, 1, 0, 1, 0.
    for (int i = 0; i < 5; ++i)
    {
        // Touching: two pairs of one colour each; apart: no two balls touch.
        PlaceBall(GetParam().touching ? i / 2 : i % 2, -1.2f + static_cast<float>(i) * spacing, 0.0f);
    }
    int outOfMoves = 0;
    Level()->onOutOfMoves = [&outOfMoves](VurOzaCore::VurOzaLevel&) { ++outOfMoves; };
    CoverTheBoard(GetParam().popup);
    // Positions are recorded before any time passes, in the spawner's list order, so the same walk
    // can compare ball by ball later.
    const std::vector<engine::Vector3> placed = [this] {
        std::vector<engine::Vector3> at;
        for (const engine::Ref<VurOzaCore::Spawnable>& ball : Spawner().Spawnables())
        {
            at.push_back(ball->GetTransform().GetPosition());
        }
        return at;
    }();
    // The answer depends on the balls alone: a cover that blocks taps must not make a playable
    // board look deadlocked.
    EXPECT_EQ(Matches().HasGroupToTap(), GetParam().touching);

    // The same span is enough for three shuffles and the ending on an uncovered board, so an
    // untouched board here means the check was held or found a group.
    Runtime().RunFor(8.0f * VurOzaCore::VurOzaLevel::DEADLOCK_CHECK_INTERVAL, FRAME);
    // Nothing was shuffled and the level plays on with its moves.
    std::size_t index = 0;
    for (const engine::Ref<VurOzaCore::Spawnable>& ball : Spawner().Spawnables())
    {
        // Guards the lookup below in case more balls are listed than were recorded.
        ASSERT_LT(index, placed.size());
        EXPECT_EQ(ball->GetTransform().GetPosition(), placed[index++]);
    }
    EXPECT_EQ(outOfMoves, 0);
    EXPECT_TRUE(Level()->IsLevelRunning());
    if (GetParam().popup)
    {
        // Once the popup is gone the deadlocked board is shuffled and ends as before.
        Vantu::UI::PopupHost::CloseAll(true, false);
        Runtime().RunFor(8.0f * VurOzaCore::VurOzaLevel::DEADLOCK_CHECK_INTERVAL, FRAME);
        EXPECT_EQ(outOfMoves, GetParam().touching ? 0 : 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Covers, CoveredBoard,
                         ::testing::Values(CoverCase{"APanelOverAGroupLeavesItToTap", true, false},
                                           CoverCase{"APopupOverADeadlockedBoardHoldsTheCheck", false, true}),
                         [](const ::testing::TestParamInfo<CoverCase>& param) {
                             return std::string(param.param.name);
                         });

// At sixty a second, 120 balls leave about 60 after one second and none after 2.1; the tolerance
// of 2 allows for frame rounding.
TEST_F(LevelFlowTest, TheLevelEndPopsSixtyBallsASecondOfRealTime)
{
    ClearBoard();
    for (int i = 0; i < 120; ++i)
    {
        // Twelve columns by ten rows, 0.6 apart, with x from -3.3 to 3.3. As 12 is a multiple of
        // 6, each column has a single colour: balls 1, 13 and 25 are all colour 1.
        PlaceBall(i % 6, static_cast<float>(i % 12) * 0.6f - 3.3f, static_cast<float>(i / 12) * 0.6f);
    }
    int taps = 0;
    Level()->StartCoroutine(Level()->LevelEndBallsAndBoostersPopCoroutine(false, [&taps] { ++taps; }));
    Runtime().RunFor(1.0f, FRAME);
    EXPECT_NEAR(LiveCount(), 60, 2);
    Runtime().RunFor(1.1f, FRAME);
    EXPECT_EQ(LiveCount(), 0);
    // The callback reports a tap, not the end of the pop, so it stays silent when nobody taps.
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(Spawner().IsAutoSpawning());
}

TEST_F(LevelFlowTest, ATapDuringTheLevelEndPopsTheRestAtOnceAndCallsBackOnce)
{
    ClearBoard();
    for (int i = 0; i < 120; ++i)
    {
        PlaceBall(i % 6, static_cast<float>(i % 12) * 0.6f - 3.3f, static_cast<float>(i / 12) * 0.6f);
    }
    int taps = 0;
    Level()->StartCoroutine(Level()->LevelEndBallsAndBoostersPopCoroutine(false, [&taps] { ++taps; }));
    Runtime().RunFor(0.5f, FRAME);
    // About 30 of the 120 balls should be gone after half a second, so the tap lands while plenty
    // are still waiting to pop.
    EXPECT_GT(LiveCount(), 50);
    engine::InputServer::Tap(Runtime(), {10.0f, 10.0f});
    EXPECT_EQ(LiveCount(), 0);
    Runtime().RunFor(0.5f, FRAME);
    // The extra half second would reveal a second call made as the coroutine winds up.
    EXPECT_EQ(taps, 1);
}

TEST_F(LevelFlowTest, TheLevelEndWithAnEmptyBoardEndsAtOnce)
{
    ClearBoard();
    EXPECT_TRUE(LevelEndEndsWithinThreeFrames(false));
    // The match manager must have left its level-end state by the time the pop is over, even when
    // there was nothing to pop.
    EXPECT_FALSE(Matches().IsLevelEnd());
}

TEST_F(LevelFlowTest, TheLevelEndPassesOverAnInactiveBallOnTheListAndEnds)
{
    ClearBoard();
    PlaceRow({0, 1}, -1.0f, 0.0f);
    // Deactivated but still listed among the matchables. A pop that waited for the list to become
    // empty would never end.
    PlaceBall(2, 2.0f, 0.0f).GetGameObject().SetActive(false);
    EXPECT_TRUE(LevelEndEndsWithinThreeFrames(true));
    EXPECT_FALSE(Matches().IsLevelEnd());
    EXPECT_TRUE(Matches().GetAllMatchables().size() == 1 &&
                !Matches().GetAllMatchables()[0]->GetGameObject().ActiveSelf())
        << "the active balls popped; the inactive one is not on the board to pop";
}

} // namespace
} // namespace VurOzaCore::test
