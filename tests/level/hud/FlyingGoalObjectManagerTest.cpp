#include <string>

#include <gtest/gtest.h>

#include "board/BoardFixture.h"
#include "engine/render/Camera.h"
#include "level/hud/FlyingGoalObjectManager.h"

namespace VurOzaCore::test
{
namespace
{

class GoalFlightTest : public BoardFixture
{
protected:
    FlyingGoalObjectManager& Flyers() { return *Runtime().FindObjectOfType<FlyingGoalObjectManager>(); }
    static LevelGoalsData::SingleGoal BallGoal(int colour)
    {
        LevelGoalsData::SingleGoal goal;
        goal.SetTarget(LevelGoalsData::GoalTarget::Matchable);
        goal.SetTargetId(colour);
        return goal;
    }
};

TEST_F(GoalFlightTest, APointKeepsItsScreenPlaceFromOneCameraToTheOther)
{
    const engine::Camera& level = *engine::Camera::GetMain(Runtime());
    const engine::Vector3 centre = level.GetTransform().GetPosition();
    struct Case
    {
        const char* what;
        const engine::Camera* from;
        const engine::Camera* to;
        engine::Vector3 pos;
        engine::Vector3 expected;
    };
    const engine::Vector3 screenOfCentre = level.WorldToScreenPoint(centre);
    const Case cases[] = {
        {"board to screen", &level, nullptr, centre, {screenOfCentre.x, screenOfCentre.y, 0.0f}},
        {"screen to board", nullptr, &level, screenOfCentre, {centre.x, centre.y, 0.0f}},
        {"board to board",
         &level,
         &level,
         centre + engine::Vector3{1.0f, -2.0f, 0.0f},
         {centre.x + 1.0f, centre.y - 2.0f, 0.0f}},
        {"screen to screen", nullptr, nullptr, {12.0f, 34.0f, 5.0f}, {12.0f, 34.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const engine::Vector3 got = FlyingGoalObjectManager::TransformPoint(c.from, c.to, c.pos);
        EXPECT_NEAR(got.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-3f);
        EXPECT_EQ(got.z, 0.0f);
    }
}

TEST_F(GoalFlightTest, APieceBetweenBoardObjectsFliesOnlyForAKnownGoalAndLandsOnItsTarget)
{
    engine::GameObject& source = Runtime().CreateGameObject("Source");
    engine::GameObject& target = Runtime().CreateGameObject("Target");
    const engine::Vector3 centre = engine::Camera::GetMain(Runtime())->GetTransform().GetPosition();
    source.GetTransform().SetPosition(centre + engine::Vector3{-1.0f, 1.0f, 0.0f});
    target.GetTransform().SetPosition(centre + engine::Vector3{1.0f, -1.0f, 0.0f});
    int landed = 0;
    LevelGoalsData::SingleGoal unknown = BallGoal(2);
    unknown.SetType(LevelGoalsData::GoalType::Rescue);
    EXPECT_FALSE(Flyers().SpawnFlyingObject(unknown, source, target, [&landed] { ++landed; }));
    EXPECT_EQ(landed, 0) << "a piece that cannot fly is not counted";
    ASSERT_TRUE(Flyers().SpawnFlyingObject(BallGoal(2), source, target, [&landed] { ++landed; }));
    EXPECT_EQ(Flyers().FlyingCount(), 1);
    ASSERT_TRUE(Runtime().RunUntil([&landed] { return landed == 1; }, 5.0f, FRAME));
    EXPECT_EQ(Flyers().FlyingCount(), 0);
}

} // namespace
} // namespace VurOzaCore::test
