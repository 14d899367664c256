/*
 * Exercises the parts of a ball on an emptied, weightless board: the particles it lists for
 * pre-warming, its mud count, its timed highlight, its speed limiter and the updates it drops
 * while asleep. It also checks two answers of the spawner, the height of its lowest spawnable and
 * the callback after a batch. Time moves only when a test runs frames, so each check sits at a
 * known moment between two runs.
 */
#include <vector>

#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/balls/VelocityLimiter.h"
#include "framework/kernel/UpdateManager.h"

namespace VurOzaCore::test
{
namespace
{
using VurOzaCore::Matchable;

class BallPartsTest : public BoardFixture
{
protected:
    // The base set-up must come first, because ClearBoard works on the running level that it
    // loads.
    void SetUp() override
    {
        BoardFixture::SetUp();
        ClearBoard();
    }
};

// One call of GetPrewarmedParticles and what it should list. A negative index stands for the
// ball's own colour, chain and magic state instead of the values passed in.
struct PrewarmCase
{
    int index;
    int extraIndex;
    bool chainBreak;
    bool magicBurst;
};

class PrewarmedParticles : public BallPartsTest, public ::testing::WithParamInterface<PrewarmCase>
{};

// Builds the expected list in the order the ball must give it, the chain break first and then one
// burst of the colour, magic or plain. The vectors are compared element by element, so a swapped
// order fails as well.
TEST_P(PrewarmedParticles, FollowTheExtraIndexEncoding)
{
    // The ball's own state (used for a negative index) is chained and magic of colour 4.
    Matchable& ball = PlaceBall(4, 0.0f, 0.0f, true, true);
    const int colour = GetParam().index >= 0 ? GetParam().index : 4;
    std::vector<const engine::Template*> expected;
    if (GetParam().chainBreak)
    {
        expected.push_back(ball.m_chainBreakParticle);
    }
    expected.push_back(GetParam().magicBurst ? ball.magicParticles[static_cast<std::size_t>(colour)]
                                             : ball.particles[static_cast<std::size_t>(colour)]);
    EXPECT_EQ(ball.GetPrewarmedParticles(GetParam().index, GetParam().extraIndex), expected);
}

// With a colour given, extraIndex works as two bits: 1 adds the chain break, 2 picks the magic
// burst and 3 does both, while -1 asks for neither. The last case passes index -1 and extraIndex 0
// yet expects both, since they come from the chained magic ball.
INSTANTIATE_TEST_SUITE_P(Encodings, PrewarmedParticles,
                         ::testing::Values(PrewarmCase{2, 0, false, false}, PrewarmCase{2, 1, true, false},
                                           PrewarmCase{2, 2, false, true}, PrewarmCase{2, 3, true, true},
                                           PrewarmCase{2, -1, false, false}, PrewarmCase{-1, 0, true, true}));

// Colour 9 has no burst to list, but extraIndex 1 still asks for the chain break, so the list
// holds that alone.
TEST_F(BallPartsTest, AColourOutsideTheTablesListsOnlyTheChainBreak)
{
    Matchable& ball = PlaceBall(0, 0.0f, 0.0f);
    EXPECT_EQ(ball.GetPrewarmedParticles(9, 1), (std::vector<const engine::Template*>{ball.m_chainBreakParticle}));
}

// Two areas switch mud on and one switches it off, which leaves a level of 1. Only the second
// release brings it to 0, so leaving one of two overlapping areas keeps the ball muddy.
TEST_F(BallPartsTest, MudCountsTheAreasTouchingTheBall)
{
    Matchable& ball = PlaceBall(0, 0.0f, 0.0f);
    ball.ToggleMudParticles(true);
    ball.ToggleMudParticles(true);
    ball.ToggleMudParticles(false);
    EXPECT_EQ(ball.MudLevel(), 1.0f);
    ball.ToggleMudParticles(false);
    EXPECT_EQ(ball.MudLevel(), 0.0f);
}

// The second call comes at 0.3 s and moves the end from 0.5 s to 0.8 s. The highlight is therefore
// still on at 0.6 s and off at 0.9 s.
TEST_F(BallPartsTest, ATimedHighlightEndsByItselfAndARepeatRestartsIt)
{
    engine::GameObject& object = Runtime().CreateGameObject("Egg");
    auto& highlight =
        Runtime().CreateGameObject("Highlight", &object.GetTransform()).AddComponent<engine::SpriteRenderer>();
    highlight.SetEnabled(false);
    auto& spawnable = object.AddComponent<VurOzaCore::Spawnable>();
    spawnable.highlightRenderer = &highlight;
    spawnable.HighlightFor(0.5f);
    Runtime().RunFor(0.3f, FRAME);
    spawnable.HighlightFor(0.5f);
    Runtime().RunFor(0.3f, FRAME);
    EXPECT_TRUE(highlight.IsEnabled());
    Runtime().RunFor(0.3f, FRAME);
    EXPECT_FALSE(highlight.IsEnabled());
}

TEST_F(BallPartsTest, ASleepingBallRestsItsUpdatesUntilItWakesButItsTimedHighlightStillEnds)
{
    using Vantu::Managers::UpdateManager;
    using Phase = UpdateManager::UpdatePhase;
    Matchable& ball = PlaceBall(0, 0.0f, 0.0f);
    Level()->AddVelocityLimiter(ball.GetGameObject());
    const VelocityLimiter& limiter = *ball.GetComponent<VelocityLimiter>();
    Runtime().RunFrames(2, FRAME);
    // The limiter has to be registered here, or its absence after the sleep would prove nothing.
    ASSERT_TRUE(UpdateManager::IsRegistered(Phase::Update, limiter));
    ball.RigidBody2D()->Sleep();
    ball.HighlightFor(0.5f);
    Runtime().RunFrames(3, FRAME);
    EXPECT_FALSE(UpdateManager::IsRegistered(Phase::Update, ball));
    EXPECT_FALSE(UpdateManager::IsRegistered(Phase::Update, limiter));
    EXPECT_TRUE(UpdateManager::IsRegistered(Phase::LateUpdate, ball)) << "the highlight time still runs";
    // Together with the three frames before, this makes about 0.55 s, just past the 0.5 s
    // highlight.
    Runtime().RunFor(0.5f, FRAME);
    EXPECT_FALSE(ball.highlightRenderer->IsEnabled());
    EXPECT_FALSE(UpdateManager::IsRegistered(Phase::LateUpdate, ball));
    // The body must still be asleep, so that the registrations checked below can only come from
    // the impulse. No frame runs between the impulse and those checks.
    ASSERT_TRUE(ball.RigidBody2D()->IsSleeping());

    // An impulse from outside the step brings every update back before the next frame's turn.
    ball.RigidBody2D()->AddForce({0.0f, 100.0f}, engine::ForceMode2D::Impulse);
    EXPECT_TRUE(UpdateManager::IsRegistered(Phase::Update, ball));
    EXPECT_TRUE(UpdateManager::IsRegistered(Phase::Update, limiter));
    EXPECT_TRUE(UpdateManager::IsRegistered(Phase::LateUpdate, ball));
}

TEST_F(BallPartsTest, AnObjectGivenTheSpeedCapAgainKeepsItsOneLimiter)
{
    Matchable& ball = PlaceBall(0, 0.0f, 0.0f);
    Level()->AddVelocityLimiter(ball.GetGameObject());
    Level()->AddVelocityLimiter(ball.GetGameObject());
    EXPECT_EQ(ball.GetGameObject().GetComponents<VelocityLimiter>().size(), 1u);
}

// Both bodies sleep, so the lowest position has to follow changes that no moving body reports.
// Moving the high ball to -3 shows at once, and destroying it brings the answer back to -2, the
// height of the ball that is left.
TEST_F(BallPartsTest, TheLowestSpawnableFollowsMovesAndRemovalsOnASleepingBoard)
{
    Matchable& high = PlaceBall(0, 0.0f, -1.0f);
    Matchable& low = PlaceBall(1, 1.5f, -2.0f);
    high.RigidBody2D()->Sleep();
    low.RigidBody2D()->Sleep();
    EXPECT_FLOAT_EQ(Spawner().GetLowestSpawnablePosition(), -2.0f);
    Runtime().Step(FRAME);
    EXPECT_FLOAT_EQ(Spawner().GetLowestSpawnablePosition(), -2.0f);
    high.RigidBody2D()->SetPosition({0.0f, -3.0f});
    EXPECT_FLOAT_EQ(Spawner().GetLowestSpawnablePosition(), -3.0f);
    Spawner().DestroySpawnable(high);
    EXPECT_FLOAT_EQ(Spawner().GetLowestSpawnablePosition(), -2.0f);
    // A transform move reaches the body at the next step.
    low.GetTransform().SetPosition({1.5f, -4.0f, 0.0f});
    Runtime().Step(FRAME);
    EXPECT_LT(Spawner().GetLowestSpawnablePosition(), -3.99f);
}

// After 0.5 s all five balls are live but the callback has not come. It has by 1.2 s, so it waits
// for a time after the batch and not just for the last ball.
TEST_F(BallPartsTest, SpawnBallsCallsBackASecondAfterItsBatchSpawned)
{
    Level()->spawnDefinitions->Data().totalAmount = 5;
    bool done = false;
    Spawner().SpawnBalls([&done] { done = true; });
    Runtime().RunFor(0.5f, FRAME);
    EXPECT_EQ(LiveCount(), 5);
    EXPECT_FALSE(done);
    Runtime().RunFor(0.7f, FRAME);
    EXPECT_TRUE(done);
}

} // namespace
} // namespace VurOzaCore::test
