#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "LevelObjectFixture.h"
#include "board/balls/Matchable.h"
#include "board/balls/SpawnDefinitions.h"
#include "board/balls/SpawnableSpawner.h"
#include "board/objects/PaintBall.h"
#include "board/objects/PaintObject.h"
#include "board/objects/PaintSystem.h"
#include "engine/render/Camera.h"

namespace VurOzaCore::test
{
namespace
{

class PaintTest : public LevelObjectFixture
{
protected:
    PaintBall& Jar(int colour, int amount, float x = 0.0f, float y = 2.0f)
    {
        DestroyableData data;
        data.destroyedByMatch = true;
        data.matchIndex = colour;
        auto* jar = Place(TemplateGuids::PAINT_JAR, x, y, data).GetComponent<PaintBall>();
        jar->m_amount = amount;
        return *jar;
    }

    std::vector<Matchable*> Balls(int colour, int count, float y = 0.0f)
    {
        std::vector<Matchable*> balls;
        for (int i = 0; i < count; ++i)
        {
            balls.push_back(&PlaceBall(colour, -2.0f + static_cast<float>(i) * 0.8f, y));
        }
        return balls;
    }

    static int CountOf(const std::vector<Matchable*>& balls, int colour)
    {
        return static_cast<int>(std::count_if(balls.begin(), balls.end(),
                                              [colour](const Matchable* ball) { return ball->Index() == colour; }));
    }

    PaintSystem& Paint() { return PaintSystem::Of(Runtime()); }
};

TEST_F(PaintTest, AJarByAMatchOfAnotherColourPaintsAndBreaksOnce)
{
    const std::vector<Matchable*> balls = Balls(1, 5);
    PaintBall& jar = Jar(2, 3);
    const engine::Ref<engine::GameObject> handle(&jar.GetGameObject());
    jar.OnMatchInNeighbor(1);
    jar.OnBlast();
    EXPECT_TRUE(handle->ActiveInHierarchy()) << "the jar stays until its throw runs";
    Step();
    Step();
    EXPECT_EQ(CountOf(balls, 2), 3);
    EXPECT_FALSE(handle->ActiveInHierarchy());
    EXPECT_EQ(DestroyedEvents().size(), 1u);
    EXPECT_EQ(PostCount("material/paintball_destroyed"), 1);
    EXPECT_EQ(PostCount("gameplay/paint_splash"), 3);
}

TEST_F(PaintTest, ARainbowJarTakesALevelColour)
{
    const std::vector<Matchable*> balls = Balls(9, 4);
    std::set<int> levelColours;
    for (const MatchableDefinition& rule : Level()->GetSpawnDefinitions()->Data().matchables)
    {
        levelColours.insert(rule.MatchIndex());
    }
    ASSERT_FALSE(levelColours.empty());
    Jar(-1, 1).OnBlast();
    Step();
    Step();
    const auto painted =
        std::find_if(balls.begin(), balls.end(), [](const Matchable* ball) { return ball->Index() != 9; });
    ASSERT_NE(painted, balls.end());
    EXPECT_TRUE(levelColours.contains((*painted)->Index()));
}

TEST_F(PaintTest, AJarShowsItsPaintColourAndARainbowJarThePlainTint)
{
    const engine::Color plain = Jar(-1, 3).m_renderer->GetColor();
    for (int colour = 0; colour < SpawnableSpawner::MATCHABLE_COLOR_COUNT; ++colour)
    {
        EXPECT_EQ(Jar(colour, 3).m_renderer->GetColor(), SpawnableSpawner::MatchableInfos[colour].color) << colour;
    }
    PaintBall& jar = Jar(2, 3);
    jar.SetMatchIndex(-1);
    EXPECT_EQ(jar.m_renderer->GetColor(), plain) << "a recoloured jar keeps no earlier tint";
    EXPECT_NE(plain, SpawnableSpawner::MatchableInfos[2].color);
}

TEST_F(PaintTest, TwoJarsInOneFrameNeverPaintTheSameBall)
{
    const std::vector<Matchable*> balls = Balls(0, 6);
    PaintBall& first = Jar(1, 3, -1.0f);
    PaintBall& second = Jar(2, 3, 1.0f);
    first.OnBlast();
    second.OnBlast();
    Step();
    Step();
    EXPECT_EQ(CountOf(balls, 1), 3);
    EXPECT_EQ(CountOf(balls, 2), 3);
}

TEST_F(PaintTest, OutOfViewChainedAndSameColouredBallsAreNeverPainted)
{
    Matchable& outOfView = PlaceBall(0, 0.0f, 200.0f);
    // Inside the level's bounds, which reach below the camera's view, but not on screen.
    const engine::Camera& camera = *engine::Camera::GetMain(Runtime());
    const engine::Vector3 belowView = camera.ViewportToWorldPoint({0.5f, -0.02f, 0.0f});
    Matchable& justBelow = PlaceBall(0, belowView.x, belowView.y);
    ASSERT_FALSE(Level()->IsGameObjectOutOfBounds(justBelow.GetGameObject(), false));
    Matchable& chained = PlaceBall(0, -1.0f, 0.0f, true);
    Matchable& same = PlaceBall(3, 1.0f, 0.0f);
    Jar(3, 10).OnBlast();
    Step();
    Step();
    EXPECT_EQ(outOfView.Index(), 0);
    EXPECT_EQ(justBelow.Index(), 0);
    EXPECT_EQ(chained.Index(), 0);
    EXPECT_EQ(same.Index(), 3);
    EXPECT_EQ(PostCount("gameplay/paint_splash"), 0);
}

TEST_F(PaintTest, ASpinnerThrowsOnEverySecondBlastAndIgnoresMatches)
{
    const std::vector<Matchable*> balls = Balls(0, 6);
    PaintObjectData data;
    data.matchIndex = 4;
    auto* spinner = Place(TemplateGuids::PAINT_SPINNER, 0.0f, 3.0f, data).GetComponent<PaintObject>();
    spinner->m_amount = 2;
    spinner->OnMatchInNeighbor(0);
    EXPECT_EQ(spinner->CurrentState(), PaintObject::State::Undamaged);
    const int painted[] = {0, 2, 2, 4};
    for (int blast = 0; blast < 4; ++blast)
    {
        spinner->OnBlast();
        Step();
        Step();
        EXPECT_EQ(CountOf(balls, 4), painted[blast]) << "after blast " << blast + 1;
    }
    EXPECT_EQ(spinner->CurrentState(), PaintObject::State::Undamaged);
}

TEST_F(PaintTest, ALevelStartDropsPendingThrows)
{
    const std::vector<Matchable*> balls = Balls(0, 2);
    PaintSystem::Throw paint;
    paint.level = Level();
    paint.matchIndex = 1;
    paint.amount = 2;
    Paint().Splatter(std::move(paint));
    Paint().Clear();
    Step();
    EXPECT_EQ(CountOf(balls, 1), 0);
    EXPECT_EQ(Paint().Pending(), 0u);
}

} // namespace
} // namespace VurOzaCore::test
