/*
 * Tests when the spawner releases balls and how it brings back those outside the level's bounds.
 * Each test starts from a cleared board with a target amount of zero, then raises the target or
 * places balls by hand and steps frames. Releases are paced by a cooldown in game time. Returns
 * depend on a ball's position and velocity and on the bounds, whose version number tells when they
 * have changed.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "level/runtime/LevelCamera.h"

namespace VurOzaCore::test
{
namespace
{
using VurOzaCore::Matchable;

class SpawnerTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        ClearBoard();
        // The target is zero before spawning is switched on; otherwise the step below would start
        // refilling the board that was just cleared.
        Level()->spawnDefinitions->Data().totalAmount = 0;
        Spawner().SetAutoSpawning(true);
        Step();
    }
    void SetTotal(int total) { Level()->spawnDefinitions->Data().totalAmount = total; }
};

TEST_F(SpawnerTest, UnitsComeAtMostOnePerCooldownOfGameTime)
{
    SetTotal(10);
    Step();
    ASSERT_TRUE(Spawner().IsSpawning());
    // At 60 frames a second the 0.02 s cooldown lets one unit through per frame.
    for (int frame = 1; frame <= 5; ++frame)
    {
        // One unit per step gives at most as many balls as steps taken, and the bound leaves one
        // more for where the cooldown happens to stand.
        EXPECT_LE(LiveCount(), frame + 1);
        Step();
    }
    // The wait ends early once the batch is out. Ten units at 0.02 s need roughly 0.2 s, so 2
    // seconds is ample.
    Runtime().RunUntil([this] { return !Spawner().IsSpawning(); }, 2.0f, FRAME);
    EXPECT_EQ(LiveCount(), 10);
}

TEST_F(SpawnerTest, ASlowFrameLetsSeveralUnitsThroughAtOnce)
{
    SetTotal(10);
    Step();
    const int before = LiveCount();
    // A step of 0.1 s holds five cooldowns of 0.02 s. Four are demanded, as part of one may
    // already be running.
    Step(0.1f);
    EXPECT_GE(LiveCount() - before, 4);
}

TEST_F(SpawnerTest, AFullBoardStartsNoBatchUntilABallPops)
{
    SetTotal(3);
    Runtime().RunFor(0.5f, FRAME);
    ASSERT_EQ(LiveCount(), 3);
    // More time on a full board must not open a new batch.
    Runtime().RunFor(0.2f, FRAME);
    EXPECT_FALSE(Spawner().IsSpawning());
    Matches().Dispose(*Matches().GetAllMatchables().front());
    // The count drops at once on disposal, before any frame runs; the next step then sees room for
    // one ball.
    EXPECT_EQ(LiveCount(), 2);
    Step();
    EXPECT_TRUE(Spawner().IsSpawning());
    Runtime().RunFor(0.2f, FRAME);
    EXPECT_EQ(LiveCount(), 3);
}

TEST_F(SpawnerTest, BallsOutOfBoundsReturnOnePerFrameAndRisingOnesWait)
{
    // Above the top bound, so the camera (which follows the lowest ball) stays where it is.
    const float spawnY = Spawner().GetSpawnPosition().y;
    // At least 5 units above the spawn point and 10 above the camera, so it is clear of the top
    // and cannot be mistaken for a returned ball.
    const float high = std::max(spawnY, Level()->GetLevelCamera()->GetTransform().GetPosition().y + 5.0f) + 5.0f;
    Matchable& first = PlaceBall(0, -1.0f, high);
    Matchable& second = PlaceBall(1, 1.0f, high);
    Matchable& rising = PlaceBall(2, 0.0f, high);
    rising.RigidBody2D()->SetVelocity({0.0f, 0.5f});
    // A ball counts as returned when it is within 1 unit of the spawn height, which leaves room
    // for a frame of falling.
    auto returned = [spawnY](const Matchable& ball) {
        return std::abs(ball.GetTransform().GetPosition().y - spawnY) < 1.0f;
    };
    Step();
    // Adding the two results allows either ball to be first; what matters is that one frame brings
    // back just one.
    EXPECT_EQ(returned(first) + returned(second), 1);
    EXPECT_FALSE(returned(rising));
    Step();
    EXPECT_TRUE(returned(first) && returned(second));
    EXPECT_FALSE(returned(rising));
}

TEST_F(SpawnerTest, ASleepingBallMovedOutOfBoundsIsStillBroughtBack)
{
    const float spawnY = Spawner().GetSpawnPosition().y;
    const float high = std::max(spawnY, Level()->GetLevelCamera()->GetTransform().GetPosition().y + 5.0f) + 5.0f;
    Matchable& ball = PlaceBall(0, 0.0f, spawnY - 2.0f);
    // These steps let the spawner see the ball inside the bounds before it is put to sleep, so a
    // result remembered from then could hide the later move.
    Step();
    Step();
    ball.RigidBody2D()->Sleep();
    Step();
    // The ball must not be near the spawn height already, or the last check would pass without a
    // return.
    ASSERT_GT(std::abs(ball.GetTransform().GetPosition().y - spawnY), 1.0f);
    ball.GetTransform().SetPosition({0.0f, high, 0.0f});
    Step();
    EXPECT_LT(std::abs(ball.GetTransform().GetPosition().y - spawnY), 1.0f);
}

TEST_F(SpawnerTest, AnAwakeBallMovedOutOfBoundsBetweenStepsIsStillBroughtBack)
{
    const float spawnY = Spawner().GetSpawnPosition().y;
    const float high = std::max(spawnY, Level()->GetLevelCamera()->GetTransform().GetPosition().y + 5.0f) + 5.0f;
    Matchable& ball = PlaceBall(0, 0.0f, spawnY - 2.0f);
    Step();
    Step();
    ASSERT_TRUE(ball.RigidBody2D()->IsAwake());
    // A rising ball is left to wait, so the test first makes sure this one is not moving up.
    ASSERT_LE(ball.RigidBody2D()->GetVelocity().y, 0.0f);
    ASSERT_GT(std::abs(ball.GetTransform().GetPosition().y - spawnY), 1.0f);
    // A frame far shorter than the physics step: the walk that found the ball inside sees it moved.
    ball.GetTransform().SetPosition({0.0f, high, 0.0f});
    Step(0.001f);
    EXPECT_LT(std::abs(ball.GetTransform().GetPosition().y - spawnY), 1.0f);
}

TEST_F(SpawnerTest, RestingBallsAreLookedAtAgainWhenTheBoundsMove)
{
    engine::Transform& camera = Level()->GetLevelCamera()->GetTransform();
    const engine::Vector3 start = camera.GetPosition();
    const float spawnY = Spawner().GetSpawnPosition().y;
    const std::uint64_t before = Level()->GetBounds().version;
    Step();
    // A step without a camera move must keep the version, as balls at rest are looked at again
    // only when it changes.
    EXPECT_EQ(Level()->GetBounds().version, before);
    // The raised camera lifts the top bound above a ball that is outside once the camera is back.
    const float y = start.y + 24.0f;
    ASSERT_GT(y, spawnY);
    camera.SetPosition(start + engine::Vector3(0.0f, 20.0f, 0.0f));
    Step();
    const std::uint64_t raised = Level()->GetBounds().version;
    EXPECT_NE(raised, before);
    Matchable& ball = PlaceBall(0, 0.0f, y);
    Step();
    // Asleep and inside the raised bounds, the ball gives no reason of its own to be checked
    // again.
    ball.RigidBody2D()->Sleep();
    Step();
    ASSERT_NEAR(ball.GetTransform().GetPosition().y, y, 1e-4f);
    // Asked between frames, the level takes the limits for the coming frame.
    EXPECT_EQ(Level()->GetBounds().version, raised);
    Step();
    // Only the camera moves here. The ball stays where it was and is now outside, so the changed
    // bounds alone must lead to its return.
    camera.SetPosition(start);
    Step();
    EXPECT_LT(std::abs(ball.GetTransform().GetPosition().y - spawnY), 1.0f);
}

TEST_F(SpawnerTest, TheColourTableAnswersMagentaAndNullOutsideIt)
{
    // The valid indices are 0 to 5, so 6 is the first past the end and -1 the first below the
    // start.
    EXPECT_EQ(Spawner().MatchableColorCount(), 6);
    EXPECT_EQ(Spawner().GetMatchableName(3), "ORANGE");
    EXPECT_EQ(Spawner().GetMatchableName(6), "NULL");
    EXPECT_EQ(Spawner().GetMatchableColor(-1), engine::Color(1.0f, 0.0f, 1.0f, 1.0f));
}

} // namespace
} // namespace VurOzaCore::test
