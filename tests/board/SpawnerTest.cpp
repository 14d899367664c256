#include <algorithm>
#include <cmath>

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
        EXPECT_LE(LiveCount(), frame + 1);
        Step();
    }
    Runtime().RunUntil([this] { return !Spawner().IsSpawning(); }, 2.0f, FRAME);
    EXPECT_EQ(LiveCount(), 10);
}

TEST_F(SpawnerTest, ASlowFrameLetsSeveralUnitsThroughAtOnce)
{
    SetTotal(10);
    Step();
    const int before = LiveCount();
    Step(0.1f);
    EXPECT_GE(LiveCount() - before, 4);
}

TEST_F(SpawnerTest, AFullBoardStartsNoBatchUntilABallPops)
{
    SetTotal(3);
    Runtime().RunFor(0.5f, FRAME);
    ASSERT_EQ(LiveCount(), 3);
    Runtime().RunFor(0.2f, FRAME);
    EXPECT_FALSE(Spawner().IsSpawning());
    Matches().Dispose(*Matches().GetAllMatchables().front());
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
    const float high = std::max(spawnY, Level()->GetLevelCamera()->GetTransform().GetPosition().y + 5.0f) + 5.0f;
    Matchable& first = PlaceBall(0, -1.0f, high);
    Matchable& second = PlaceBall(1, 1.0f, high);
    Matchable& rising = PlaceBall(2, 0.0f, high);
    rising.RigidBody2D()->SetVelocity({0.0f, 0.5f});
    auto returned = [spawnY](const Matchable& ball) {
        return std::abs(ball.GetTransform().GetPosition().y - spawnY) < 1.0f;
    };
    Step();
    EXPECT_EQ(returned(first) + returned(second), 1);
    EXPECT_FALSE(returned(rising));
    Step();
    EXPECT_TRUE(returned(first) && returned(second));
    EXPECT_FALSE(returned(rising));
}

TEST_F(SpawnerTest, TheColourTableAnswersMagentaAndNullOutsideIt)
{
    EXPECT_EQ(Spawner().MatchableColorCount(), 6);
    EXPECT_EQ(Spawner().GetMatchableName(3), "ORANGE");
    EXPECT_EQ(Spawner().GetMatchableName(6), "NULL");
    EXPECT_EQ(Spawner().GetMatchableColor(-1), engine::Color(1.0f, 0.0f, 1.0f, 1.0f));
}

} // namespace
} // namespace VurOzaCore::test
