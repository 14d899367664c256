/*
 * Checks how a collected piece travels to the goal it counts for. A ball or a goal is first
 * matched to a target entry, then a flying object heads for that entry's target and calls back on
 * landing, while the manager's count follows it. Points pass between board and screen through
 * cameras, with a null camera standing for the screen. The tests share the board fixture and step
 * time themselves, so a flight moves only while a test runs frames.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/BoardFixture.h"
#include "board/balls/Matchable.h"
#include "engine/render/Camera.h"
#include "level/hud/EggRescueFloater.h"
#include "level/hud/FlyingGoalObjectManager.h"

namespace VurOzaCore::test
{
namespace
{

class GoalFlightTest : public BoardFixture
{
protected:
    FlyingGoalObjectManager& Flyers() { return *Runtime().FindObjectOfType<FlyingGoalObjectManager>(); }
    // Leaves the goal's type at its default; a test that needs another type sets it on the
    // returned copy.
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
    // Z is dropped in each case: the screen point (12, 34, 5) comes back as (12, 34, 0). The
    // expected screen place of the centre is asked of the camera itself, so it holds at whatever
    // window size the fixture uses.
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
    // A ball target with the type Rescue is a pairing without an entry, so the spawn returns false
    // and leaves the callback uncalled. The same goal with its default type does fly.
    LevelGoalsData::SingleGoal unknown = BallGoal(2);
    unknown.SetType(LevelGoalsData::GoalType::Rescue);
    EXPECT_FALSE(Flyers().SpawnFlyingObject(unknown, source, target, [&landed] { ++landed; }));
    EXPECT_EQ(landed, 0) << "a piece that cannot fly is not counted";
    ASSERT_TRUE(Flyers().SpawnFlyingObject(BallGoal(2), source, target, [&landed] { ++landed; }));
    EXPECT_EQ(Flyers().FlyingCount(), 1);
    ASSERT_TRUE(Runtime().RunUntil([&landed] { return landed == 1; }, 5.0f, FRAME));
    EXPECT_EQ(Flyers().FlyingCount(), 0);
}

TEST_F(GoalFlightTest, ABallFindsTheEntryForCollectingItsColourOnly)
{
    ClearBoard();
    Matchable& ball = PlaceBall(3, 0.0f, 0.0f);
    const FlyingGoalTargetInfo* found = Flyers().FindTargetInfo(ball);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Goal.TargetId(), 3);
    EXPECT_EQ(found->Goal.Type(), LevelGoalsData::GoalType::Collect);
    ball.SetIndex(-1);
    EXPECT_EQ(Flyers().FindTargetInfo(ball), nullptr) << "no entry collects a ball without a colour";
}

TEST_F(GoalFlightTest, RescuedEggsAimAtTheGoalRowAndSwingThroughTheMiddleOfTheScreen)
{
    LevelGoalsData::SingleGoal rescue;
    rescue.SetType(LevelGoalsData::GoalType::Rescue);
    rescue.SetTarget(LevelGoalsData::GoalTarget::Spawnable);
    rescue.SetTargetId(4); // rescue goals of one kind share an entry whatever their id
    const FlyingGoalTargetInfo* entry = Flyers().FindTargetInfo(rescue);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->Target.Get(), nullptr) << "the row's setter aimed the entry before the row had a rescue widget";
    EXPECT_EQ(entry->Target->GetName(), "GoalRow");

    const engine::Camera& camera = *engine::Camera::GetMain(Runtime());
    // The camera's centre is mapped into HUD space because the egg's position, measured against it
    // below, is in that space.
    const engine::Vector3 middle = Flyers().BoardToHud(camera.GetTransform().GetPosition());
    engine::GameObject& source = Runtime().CreateGameObject("Egg");
    source.GetTransform().SetPosition(camera.GetTransform().GetPosition() + engine::Vector3{-1.2f, -2.0f, 0.0f});
    int landed = 0;
    ASSERT_TRUE(Flyers().SpawnFlyingObject(
        rescue, source, [&landed] { ++landed; }, true));
    std::vector<EggRescueFloater*> eggs = Flyers().GetGameObject().GetComponentsInChildren<EggRescueFloater>();
    ASSERT_EQ(eggs.size(), 1u);
    // The reference turns false once the egg is destroyed, which ends the loop below; a raw
    // pointer would dangle there.
    const engine::Ref<EggRescueFloater> egg(eggs.front());
    EXPECT_TRUE(egg->FirstOrLast());
    float nearest = 1e9f;
    Runtime().GetTime().SetTimeScale(0.0f); // real time drives the flight
    // The loop has no frame limit: with game time stopped, a flight that ran on game time would
    // keep it going forever.
    while (egg)
    {
        const engine::Vector3 d = egg->GetTransform().GetPosition() - middle;
        nearest = std::min(nearest, std::sqrt(d.x * d.x + d.y * d.y));
        Step();
    }
    Runtime().GetTime().SetTimeScale(1.0f);
    EXPECT_EQ(landed, 1);
    // The limit scales with the straight distance from start to target, both in HUD space: a span
    // of (3, 4) is 5 long and allows 1.25.
    const engine::Vector3 span =
        entry->Target->GetTransform().GetPosition() - Flyers().BoardToHud(source.GetTransform().GetPosition());
    EXPECT_LT(nearest, 0.25f * std::sqrt(span.x * span.x + span.y * span.y)) << "the path passes near the middle";
}

} // namespace
} // namespace VurOzaCore::test
