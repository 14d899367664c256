#include <vector>

#include <gtest/gtest.h>

#include "BoardFixture.h"

namespace VurOzaCore::test
{
namespace
{
using VurOzaCore::Matchable;

class BallPartsTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        ClearBoard();
    }
};

struct PrewarmCase
{
    int index;
    int extraIndex;
    bool chainBreak;
    bool magicBurst;
};

class PrewarmedParticles : public BallPartsTest, public ::testing::WithParamInterface<PrewarmCase>
{};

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

INSTANTIATE_TEST_SUITE_P(Encodings, PrewarmedParticles,
                         ::testing::Values(PrewarmCase{2, 0, false, false}, PrewarmCase{2, 1, true, false},
                                           PrewarmCase{2, 2, false, true}, PrewarmCase{2, 3, true, true},
                                           PrewarmCase{2, -1, false, false}, PrewarmCase{-1, 0, true, true}));

TEST_F(BallPartsTest, AColourOutsideTheTablesListsOnlyTheChainBreak)
{
    Matchable& ball = PlaceBall(0, 0.0f, 0.0f);
    EXPECT_EQ(ball.GetPrewarmedParticles(9, 1), (std::vector<const engine::Template*>{ball.m_chainBreakParticle}));
}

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
