/*
 * Activates power-up assets on a cleared board and checks what follows: the popup, the active
 * count that blocks moves, the events raised, the audio cues and the balls popped. A recorder
 * component listens to two event channels, and the cue queue is emptied in SetUp, so a test sees
 * just what it caused itself. Tests of animated kinds call Activate first and then RunToEnd,
 * because the strike comes later, at the animation's hit. The last tests drive popups and the
 * hammer's static rules directly.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/boosters/PowerUpManager.h"
#include "board/objects/Jelly.h"
#include "content/board/BoardContent.h"
#include "engine/physics/BoxCollider2D.h"
#include "framework/audio/MorvuAudio.h"
#include "framework/events/GameEventListener.h"
#include "framework/ui/popups/PopupHost.h"
#include "level/hud/HammerPopup.h"
#include "level/hud/PowerUp.h"
#include "level/hud/ShootingStarPopup.h"
#include "level/hud/ShufflePopup.h"
#include "support/GameLogCapture.h"

namespace VurOzaCore::test
{
namespace
{

/// Keeps the payloads of the power-up channels.
class PowerUpRecorder : public engine::Component
{
public:
    // Stores a copy, so the payload can be checked after the raise has returned.
    void OnUsed(PowerUpUsed* data) { used.push_back(*data); }
    void OnRemoved(MatchablesRemovedByPowerUp* data) { removed.push_back(*data); }

    Vantu::GameEventListener usedListener;
    Vantu::GameEventListener removedListener;
    std::vector<PowerUpUsed> used;
    std::vector<MatchablesRemovedByPowerUp> removed;
};

class PowerUpTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        // Removes the balls of the base set-up, so counts and blasts concern just those a test
        // places.
        ClearBoard();
        m_recorder = &Runtime().CreateGameObject("Recorder").AddComponent<PowerUpRecorder>();
        // The event and the response are set before StartListening, so the listener is complete
        // when it goes live.
        m_recorder->usedListener.SetListenEvent(Runtime().GetAssets().Find<Vantu::GameEvent>("PowerUpUsedEvent"));
        m_recorder->usedListener.Response().Add(*m_recorder, "OnUsed", &PowerUpRecorder::OnUsed);
        m_recorder->usedListener.StartListening(*m_recorder);
        m_recorder->removedListener.SetListenEvent(
            Runtime().GetAssets().Find<Vantu::GameEvent>("MatchablesRemovedEvent"));
        m_recorder->removedListener.Response().Add(*m_recorder, "OnRemoved", &PowerUpRecorder::OnRemoved);
        m_recorder->removedListener.StartListening(*m_recorder);
        // Throws away cues announced during set-up. Otherwise the first PowerUpCues call would
        // return them as well.
        MorvuAudio::DrainAnnouncements();
    }

    PowerUp& Asset(PowerUpType type)
    {
        return *Runtime().GetAssets().Find<PowerUp>(
            std::string(BoardContent::POWER_UP_ASSETS[static_cast<std::size_t>(type) - 1]));
    }
    PowerUpManager& Manager() { return *Level()->PowerUps(); }
    bool Activate(PowerUpType type, float x, float y) { return Asset(type).Activate({x, y, 0.0f}, Manager()); }
    /// Runs until the power-up's run has ended (its active count is back at 0).
    void RunToEnd()
    {
        // The wait is bounded by 5.0f and its result is not looked at, so a run that hangs shows
        // up in the checks that follow, not here.
        Runtime().RunUntil([this] { return !Manager().HasActivePowerUps(); }, 5.0f, FRAME);
    }
    // Draining empties the queue, cues of other types included, so a second call reports just what
    // was announced since the first.
    std::vector<double> PowerUpCues()
    {
        std::vector<double> values;
        for (const MorvuAudio::Announcement& cue : MorvuAudio::DrainAnnouncements())
        {
            if (cue.type == MorvuAudio::GameEventType::POWERUP_ACTIVATED)
            {
                values.push_back(cue.value);
            }
        }
        return values;
    }
    /// A mud area of 2 x 2 at (x, y) with a box collider.
    Mud& PlaceMud(float x, float y)
    {
        engine::GameObject& object = Runtime().CreateGameObject("Mud", Level()->PlayAreaRoot());
        object.GetTransform().SetPosition({x, y, 0.0f});
        object.AddComponent<engine::BoxCollider2D>().SetSize({2.0f, 2.0f});
        Mud& mud = object.AddComponent<Mud>();
        // Lets a query find the new collider without a physics step in between.
        Runtime().GetServer<engine::Physics2D>().SyncTransforms();
        return mud;
    }

    PowerUpRecorder* m_recorder = nullptr;
};

TEST_F(PowerUpTest, AShootingStarOnEmptyGroundPlaysExplodesAndCountsOnce)
{
    // Held through a Ref because the ball may be gone by the time Popped asks; a plain reference
    // would dangle. The tap lands 0.3 to the right of it, on empty ground.
    engine::Ref<Matchable> near(&PlaceBall(0, 3.0f, 0.5f));
    ASSERT_TRUE(Activate(PowerUpType::CherryBomb, 3.3f, 0.5f));
    EXPECT_TRUE(Vantu::UI::PopupHost::IsOpen<ShootingStarPopup>());
    EXPECT_EQ(Manager().ActivePowerUpCount(), 1);
    EXPECT_FALSE(Level()->CanMakeMove());
    ASSERT_EQ(m_recorder->used.size(), 1u);
    // The event and the sound cue carry the same number, 1, for this kind.
    EXPECT_EQ(m_recorder->used[0].itemID, 1);
    EXPECT_EQ(m_recorder->used[0].amount, 1);
    EXPECT_EQ(PowerUpCues(), std::vector<double>{1.0});
    EXPECT_FALSE(Popped(near)) << "the star strikes at its hit, not when the popup opens";
    RunToEnd();
    EXPECT_TRUE(Popped(near));
    EXPECT_TRUE(Level()->CanMakeMove());
}

TEST_F(PowerUpTest, AHammerThatFindsNothingOrAColourTapOffTheBallsDoesNothing)
{
    PlaceBall(1, 2.0f, 0.0f);
    EXPECT_FALSE(Activate(PowerUpType::Hammer, -2.0f, 0.0f));
    EXPECT_FALSE(Activate(PowerUpType::ColourRemoval, -2.0f, 0.0f));
    // An asset whose kind is never set has to refuse as well, even though this tap hits the ball
    // at (2, 0).
    PowerUp& undefined = Runtime().GetAssets().Create<PowerUp>("Undefined");
    EXPECT_FALSE(undefined.Activate({2.0f, 0.0f, 0.0f}, Manager()));
    // A refused activation leaves no trace: no count, event, cue or popup.
    EXPECT_EQ(Manager().ActivePowerUpCount(), 0);
    EXPECT_TRUE(m_recorder->used.empty());
    EXPECT_TRUE(m_recorder->removed.empty());
    EXPECT_TRUE(PowerUpCues().empty());
    EXPECT_FALSE(Vantu::UI::PopupHost::IsOpen<HammerPopup>());
}

TEST_F(PowerUpTest, AHammerStrikesItsTargetWhereItIsAtTheHit)
{
    engine::Ref<Matchable> ball(&PlaceBall(2, 0.0f, 0.0f));
    engine::Ref<Matchable> bystander(&PlaceBall(2, -3.0f, 0.0f));
    ASSERT_TRUE(Activate(PowerUpType::Hammer, 0.1f, 0.0f));
    EXPECT_EQ(PowerUpCues(), std::vector<double>{2.0});
    // Moves the target after the swing has begun. The bystander is 3 away from the old place but 1
    // from the new one, so it pops only if the blast is centred on the target's position at the
    // hit.
    ball->GetTransform().SetPosition({-3.0f, 1.0f, 0.0f});
    Runtime().GetServer<engine::Physics2D>().SyncTransforms();
    RunToEnd();
    EXPECT_TRUE(Popped(ball));
    EXPECT_TRUE(Popped(bystander)) << "the blast followed the target to its new place";
}

TEST_F(PowerUpTest, AHammerNextToAMudHitsTheBallInsideNearestTheFingerElseTheMud)
{
    const PowerUp& hammer = Asset(PowerUpType::Hammer);
    Mud& mud = PlaceMud(0.0f, 0.0f);
    engine::GameObject* target = nullptr;
    // With no ball inside, the mud itself is the answer.
    ASSERT_TRUE(hammer.FindClosestRemovablePosition({-0.1f, 0.0f}, target));
    EXPECT_EQ(target, &mud.GetGameObject());

    // From the finger at (-0.1, 0) this ball is about 1.06 away and the next about 0.73. The
    // third, at x 3, lies outside the mud, which spans -1 to 1.
    Matchable& far = PlaceBall(3, 0.7f, 0.7f);
    Matchable& nearer = PlaceBall(3, 0.6f, -0.2f);
    PlaceBall(3, 3.0f, 0.0f);
    ASSERT_TRUE(hammer.FindClosestRemovablePosition({-0.1f, 0.0f}, target));
    EXPECT_EQ(target, &nearer.GetGameObject());
    EXPECT_NE(target, &far.GetGameObject());
}

TEST_F(PowerUpTest, ColourRemovalOfChainedBallsFreesThemAndRaisesAnEmptyList)
{
    // The last argument puts the ball in chains.
    Matchable& first = PlaceBall(4, 0.0f, 0.0f, true);
    Matchable& second = PlaceBall(4, 2.0f, 0.0f, true);
    PlaceBall(1, -2.0f, 0.0f);
    // Taken before the tap, to show that the chained balls lose their chains and stay on the
    // board.
    const int live = LiveCount();
    ASSERT_TRUE(Activate(PowerUpType::ColourRemoval, 0.0f, 0.0f));
    EXPECT_FALSE(first.Chained());
    EXPECT_FALSE(second.Chained());
    Step();
    EXPECT_EQ(LiveCount(), live);
    // The event is raised once even though nothing was removed. Its itemID is the tapped colour,
    // 4, and its list is empty.
    ASSERT_EQ(m_recorder->removed.size(), 1u);
    EXPECT_EQ(m_recorder->removed[0].itemID, 4);
    EXPECT_TRUE(m_recorder->removed[0].matchablesRemoved.empty());
    EXPECT_EQ(m_recorder->used.size(), 1u);
    EXPECT_EQ(Manager().ActivePowerUpCount(), 0) << "no popup: the run ends at once";
    EXPECT_EQ(PowerUpCues(), std::vector<double>{4.0});
}

TEST_F(PowerUpTest, ColourRemovalTakesTheColourEverywhereAlsoOutOfView)
{
    engine::Ref<Matchable> tapped(&PlaceBall(5, 0.0f, 0.0f));
    // Far above the view, so a search limited to visible balls would miss it and report 1 instead
    // of 2.
    engine::Ref<Matchable> high(&PlaceBall(5, 0.0f, 40.0f));
    engine::Ref<Matchable> other(&PlaceBall(0, 1.0f, 0.0f));
    ASSERT_TRUE(Activate(PowerUpType::ColourRemoval, 0.0f, 0.0f));
    ASSERT_EQ(m_recorder->removed.size(), 1u);
    EXPECT_EQ(m_recorder->removed[0].matchablesRemoved.size(), 2u);
    Step();
    EXPECT_TRUE(Popped(tapped));
    EXPECT_TRUE(Popped(high));
    EXPECT_FALSE(Popped(other));
}

TEST_F(PowerUpTest, AShuffleWaitsForItsHitAndLingersHalfASecondAfterItsEnd)
{
    PlaceRow({0, 1, 2, 3}, -1.0f, 0.0f);
    ASSERT_TRUE(Activate(PowerUpType::Shuffle, 0.0f, 0.0f));
    EXPECT_TRUE(Vantu::UI::PopupHost::IsOpen<ShufflePopup>());
    // The active count drops to 0 while the popup is still on screen, so the end of the run and
    // the closing of the popup are checked apart.
    RunToEnd();
    EXPECT_TRUE(Vantu::UI::PopupHost::IsOpen<ShufflePopup>());
    // The cast rounds down, so this runs 0.4 s at most and stays inside the half second. The next
    // 0.2 s go past it, and 30 more frames leave time to close.
    Runtime().RunFrames(static_cast<int>(0.4f / FRAME), FRAME);
    EXPECT_TRUE(Vantu::UI::PopupHost::IsOpen<ShufflePopup>());
    Runtime().RunFrames(static_cast<int>(0.2f / FRAME), FRAME);
    Runtime().RunFrames(30, FRAME);
    EXPECT_FALSE(Vantu::UI::PopupHost::IsOpen<ShufflePopup>());
}

TEST_F(PowerUpTest, MovesAndOtherPowerUpsWaitUntilTheEndCallback)
{
    // The hammer needs something to hit; without this ball Activate would return false.
    PlaceBall(0, 0.0f, 0.0f);
    ASSERT_TRUE(Activate(PowerUpType::Hammer, 0.0f, 0.0f));
    EXPECT_FALSE(Level()->CanMakeMove());
    EXPECT_FALSE(Manager().CanUsePowerUp());
    RunToEnd();
    EXPECT_TRUE(Level()->CanMakeMove());
    EXPECT_TRUE(Manager().CanUsePowerUp());
}

TEST_F(PowerUpTest, TheActiveCountNeverGoesBelowZero)
{
    // Must exist before the call below, or the warning would not be captured.
    support::GameLogCapture log;
    Manager().OnPowerUpFinished();
    EXPECT_EQ(Manager().ActivePowerUpCount(), 0);
    EXPECT_TRUE(log.Contains("[PowerUpManager] Active Power Up Count going negative!", engine::LogType::Warning));
    // One activation has to block moves again. Had the count sunk to -1, this would only bring it
    // back to 0 and the level would look free.
    Manager().OnPowerUpActivated();
    EXPECT_FALSE(Level()->CanMakeMove());
}

TEST_F(PowerUpTest, LiftedTargetsPerKind)
{
    PlaceBall(0, 0.0f, 0.0f);
    PlaceBall(1, 1.0f, 0.0f);
    // Only balls are on the board, so the three kinds that lift balls agree on 2.
    EXPECT_EQ(Asset(PowerUpType::Shuffle).GetAvailableTargets(*Level()).size(), 2u);
    EXPECT_EQ(Asset(PowerUpType::Hammer).GetAvailableTargets(*Level()).size(), 2u);
    EXPECT_EQ(Asset(PowerUpType::CherryBomb).GetAvailableTargets(*Level()).size(), 2u);
    EXPECT_TRUE(Asset(PowerUpType::ColourRemoval).GetAvailableTargets(*Level()).empty());
}

TEST_F(PowerUpTest, HighlightingLiftsTheTargetsOnceAndPutsThemBack)
{
    Matchable& ball = PlaceBall(0, 0.0f, 0.0f);
    // Remembered before the lift. The second HighlightObjects call must not record the highlight
    // layer as the ball's home, or StopHighlightObjects would put it back there.
    engine::Transform* parent = ball.GetTransform().GetParent();
    const std::vector<engine::Ref<engine::GameObject>> targets =
        Asset(PowerUpType::Hammer).GetAvailableTargets(*Level());
    Level()->HighlightObjects(targets);
    // A focus loss reselects with the targets still lifted.
    Level()->HighlightObjects(targets);
    EXPECT_EQ(ball.GetTransform().GetParent(), Level()->m_highlightLayer.Get());
    EXPECT_TRUE(Level()->highlightMask->ActiveSelf());
    Level()->StopHighlightObjects();
    EXPECT_EQ(ball.GetTransform().GetParent(), parent);
    EXPECT_FALSE(Level()->highlightMask->ActiveSelf());
}

TEST_F(PowerUpTest, APopupWithoutItsHitStrikesAtTheEndAndIgnoresTheBackKey)
{
    ShootingStarPopup* popup = Vantu::UI::PopupHost::Show<ShootingStarPopup>();
    ASSERT_NE(popup, nullptr);
    // No animation has this name, so no hit event arrives and the strike has to be made up at the
    // end, still ahead of the end callback.
    popup->m_animation = {"Missing", false};
    std::vector<std::string> order;
    popup->Invoke(
        {0.0f, 0.0f, 0.0f}, [&order] { order.push_back("hit"); }, [&order] { order.push_back("end"); });
    // Pressed before a frame has run. If it closed the popup, the two callbacks would not both
    // arrive in order.
    popup->BackButtonPress();
    Runtime().RunFrames(60, FRAME);
    EXPECT_EQ(order, (std::vector<std::string>{"hit", "end"}));
    EXPECT_FALSE(Vantu::UI::PopupHost::IsOpen<ShootingStarPopup>());
}

TEST_F(PowerUpTest, TheStrikeComesAtTheHitEventAndTheEndWhenTheAnimationEnds)
{
    HammerPopup* popup = Vantu::UI::PopupHost::Show<HammerPopup>();
    ASSERT_NE(popup, nullptr);
    // A chance of 0 would still pick the alternative swing on a roll of exactly 0, as the rules
    // test below shows; -1 rules it out, so the timings belong to one animation.
    popup->m_alternativeAnimationChance = -1.0f;
    // Negative means not called yet. The check right after Invoke relies on this to show that the
    // strike is not made at once.
    float hitAt = -1.0f;
    float endAt = -1.0f;
    const float start = Runtime().GetTime().GameTime();
    popup->Invoke(
        {0.0f, 0.0f, 0.0f}, [&] { hitAt = Runtime().GetTime().GameTime() - start; },
        [&] { endAt = Runtime().GetTime().GameTime() - start; });
    EXPECT_LT(hitAt, 0.0f);
    Runtime().RunFrames(90, FRAME);
    // Callbacks come on whole frames, hence the tolerance.
    EXPECT_NEAR(hitAt, 0.4f, 0.05f) << "\"Hit1\" strikes at 0.4 s";
    EXPECT_NEAR(endAt, 0.8f, 0.05f);
}

TEST(HammerPopupRules, MirrorsLeftOfTheMiddlePixelOnly)
{
    struct Case
    {
        float x;
        float width;
        bool mirrored;
    };
    // The middle is a whole pixel, and x on it is not mirrored. For width 101.5 the exact half is
    // 50.75, yet x 50.0 stays as it is while 49.5 is mirrored.
    for (const Case& c : {Case{10.0f, 100.0f, true}, Case{49.9f, 100.0f, true}, Case{50.0f, 100.0f, false},
                          Case{80.0f, 100.0f, false}, Case{50.0f, 101.5f, false}, Case{49.5f, 101.5f, true}})
    {
        EXPECT_EQ(HammerPopup::IsMirrored(c.x, c.width), c.mirrored) << c.x << " of " << c.width;
    }
}

// The roll comes first and the chance second, and a roll equal to the chance counts: 0 with chance
// 0 picks the alternative, 0.0001 does not.
TEST(HammerPopupRules, TheAlternativeSwingFollowsTheChance)
{
    EXPECT_TRUE(HammerPopup::PicksAlternative(0.0f, 0.0f));
    EXPECT_FALSE(HammerPopup::PicksAlternative(0.0001f, 0.0f));
    EXPECT_FALSE(HammerPopup::PicksAlternative(1.0f, 0.0f));
    EXPECT_TRUE(HammerPopup::PicksAlternative(1.0f, 1.0f));
    EXPECT_TRUE(HammerPopup::PicksAlternative(0.5f, 1.0f));
}

} // namespace
} // namespace VurOzaCore::test
