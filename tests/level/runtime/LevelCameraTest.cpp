/*
 * Checks the camera of a level: how it fits the screen, the climb before play from the deepest
 * waypoint up to 0, and the descent that follows the balls. SetWaypoints puts the camera at the
 * last depth; StartInitialMove waits and then climbs, and FinishInitialMove jumps to the end.
 * After that a frame compares the lowest counted ball with the lowest position of the current
 * waypoint and targets the next one when the ball is below it. Time runs in frames of 0.02 s, so
 * several expected values are frame counts.
 */
#include "LevelRuntimeFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderServer.h"

namespace VurOzaCore::test
{
namespace
{
using Waypoint = VurOzaCore::LevelCameraData::Waypoint;

class LevelCameraTest : public LevelRootFixture
{
protected:
    void SetWaypoints(std::vector<float> depths)
    {
        std::vector<Waypoint> waypoints;
        for (float depth : depths)
        {
            // The second value is the waypoint's lowest position, 3 units under its depth: -6
            // gives -9, and a ball must be below -9 before the camera goes on.
            waypoints.push_back({depth, depth - 3.0f});
        }
        camera->SetWaypoints(std::move(waypoints));
    }
    float CameraY() const { return camera->GetTransform().GetPosition().y; }
    /// A ball on the board (not pre-placed) at height y.
    void BallAt(float y)
    {
        engine::GameObject& ball = Runtime().CreateGameObject("Ball");
        ball.GetTransform().SetPosition({0.0f, y, 0.0f});
        spawner->AddLevelObjectSpawnable(ball.AddComponent<VurOzaCore::Spawnable>());
    }
};

struct FitCase
{
    int width;
    int height;
    float orthographicSize;
};

class ScreenFit : public RuntimeFixture, public testing::WithParamInterface<FitCase>
{};

TEST_P(ScreenFit, NarrowScreensSeeMoreHeight)
{
    // The backend goes in before the camera exists: no frame runs before the check, so the size
    // must come from this screen from the start.
    Runtime().GetServer<engine::RenderServer>().SetBackend(
        std::make_unique<engine::NullRenderBackend>(GetParam().width, GetParam().height));
    engine::GameObject& object = Runtime().CreateGameObject("Camera");
    auto& cam = object.AddComponent<engine::Camera>();
    auto& levelCamera = object.AddComponent<VurOzaCore::LevelCamera>();
    // The view must show 3.375 by 6 units, so the half height is at least 3. For 1080 by 2400 the
    // aspect is 0.45 and 1.6875 / 0.45 = 3.75; for 1080 by 1920 the result is 3. The wide screen
    // would need only about 0.95 and stays at 3.
    EXPECT_NEAR(cam.GetOrthographicSize(), GetParam().orthographicSize, 1e-4f);
    EXPECT_EQ(levelCamera.GetGameViewSize(true), engine::Vector3(3.375f, 6.0f, 0.0f));
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFit,
                         testing::Values(FitCase{1080, 2400, 3.75f}, FitCase{1080, 1920, 3.0f},
                                         FitCase{1334, 750, 3.0f}));

TEST_F(LevelCameraTest, WithoutACameraTheViewIsOneByOne)
{
    EXPECT_EQ(camera->GetGameViewSize(true), engine::Vector3(1.0f, 1.0f, 0.0f));
}

TEST_F(LevelCameraTest, PrelevelScrollWaitsTheDelayThenClimbsAtEightUnitsASecond)
{
    SetWaypoints({-12.0f, -24.0f});
    EXPECT_FLOAT_EQ(CameraY(), -24.0f);
    EXPECT_FLOAT_EQ(camera->GetTransform().GetPosition().z, -10.0f);
    camera->StartInitialMove();

    // The delay ends at frame 100 and the 24 units take 3 s, so the climb runs from frame 100 to
    // 250. The checks fall at frames 98, 103, 175 and 255.
    Frames(98);
    EXPECT_FALSE(camera->IsCameraMoving()) << "the 2 s delay runs";
    Frames(5);
    EXPECT_NEAR(CameraY(), -24.0f, 0.01f);
    EXPECT_TRUE(camera->IsCameraMoving());
    Frames(72); // half of the 3 s climb: the eased move is symmetric
    EXPECT_NEAR(CameraY(), -12.0f, 0.75f);
    EXPECT_FALSE(camera->PrelevelScrollComplete());
    Frames(80);
    EXPECT_TRUE(camera->PrelevelScrollComplete());
    EXPECT_FLOAT_EQ(CameraY(), 0.0f);
}

TEST_F(LevelCameraTest, TheDelayCountsFromTheFirstFixedStep)
{
    SetWaypoints({-8.0f});
    Frames(75); // 1.5 s pass before the scroll is asked for
    camera->StartInitialMove();
    // Of the 100 frames of delay 75 have passed, so 25 are left, and the 8 units take 50 more.
    // Counted from the call, the scroll would end at frame 225, later than the 181 frames run
    // here.
    Frames(26);
    EXPECT_LT(CameraY(), -7.9f) << "still waiting";
    Frames(50 + 30);
    EXPECT_TRUE(camera->PrelevelScrollComplete());
}

TEST_F(LevelCameraTest, SkippingFinishesTheScrollAtOnce)
{
    SetWaypoints({-24.0f});
    camera->StartInitialMove();
    Frames(10);
    camera->FinishInitialMove();
    EXPECT_TRUE(camera->IsPreviewCompleted());
    EXPECT_FLOAT_EQ(CameraY(), 0.0f);
    // 6 s, longer than the 2 s delay and the 3 s climb together.
    Frames(300);
    EXPECT_FLOAT_EQ(CameraY(), 0.0f) << "the cancelled tween moves nothing";
}

TEST_F(LevelCameraTest, WithoutWaypointsTheCameraStaysAndFindsNoNextWaypoint)
{
    camera->GetTransform().SetPosition({0.0f, -2.0f, -10.0f});
    camera->SetData(nullptr);
    EXPECT_FLOAT_EQ(CameraY(), -2.0f);
    EXPECT_FLOAT_EQ(camera->LastWaypointDepth(), 0.0f);
    EXPECT_FLOAT_EQ(camera->GetCurrentWaypointLowestPos(), -3.0f);
    // Far below the -3 limit, so it is the missing waypoint that keeps the camera still.
    BallAt(-20.0f);
    EXPECT_FALSE(camera->AdvanceTime(0.02f));
    EXPECT_FALSE(camera->AdvanceTime(0.02f));
    EXPECT_EQ(camera->TargetWaypointIndex(), -1);
    EXPECT_FALSE(camera->MoveToNextWaypoint());
}

TEST_F(LevelCameraTest, FromNoWaypointTheFirstIsTargetedOnceABallIsBelowMinusThree)
{
    SetWaypoints({-6.0f, -12.0f});
    camera->FinishInitialMove();
    BallAt(-2.9f);
    Frames(1);
    EXPECT_EQ(camera->TargetWaypointIndex(), -1);
    BallAt(-3.1f);
    Frames(1);
    EXPECT_EQ(camera->TargetWaypointIndex(), 0);
}

TEST_F(LevelCameraTest, FollowsTheBoardDownToTheNextWaypointAndRestsThere)
{
    SetWaypoints({-6.0f, -12.0f});
    camera->FinishInitialMove();
    camera->ShowWaypoint(0);
    EXPECT_FLOAT_EQ(CameraY(), -6.0f);

    BallAt(-8.9f);
    Frames(5);
    EXPECT_EQ(camera->TargetWaypointIndex(), 0) << "not yet 3 units below";

    BallAt(-9.1f);
    // This frame only picks the target; the travel is counted from the next one.
    Frames(1);
    EXPECT_EQ(camera->TargetWaypointIndex(), 1);
    int steps = 0;
    bool arrived = false;
    // IsCameraMoving reports the arrival and so ends the loop; the bound of 100 keeps a camera
    // that does not arrive from hanging the test.
    while (!arrived && steps < 100)
    {
        Frames(1);
        ++steps;
        arrived = camera->IsCameraMoving();
    }
    EXPECT_TRUE(arrived);
    EXPECT_EQ(steps, 38) << "6 units at 8 per second: 0.75 s of 0.02 s steps, arriving in the 38th";
    EXPECT_FLOAT_EQ(CameraY(), -12.0f);
    EXPECT_EQ(camera->CurrentWaypointIndex(), 1);
    Frames(1);
    EXPECT_FALSE(camera->IsCameraMoving()) << "moving is true only in the arrival step";
}

TEST_F(LevelCameraTest, PrePlacedBallsCountOnlyOnceInView)
{
    SetWaypoints({-6.0f});
    camera->FinishInitialMove();
    engine::GameObject& ball = Runtime().CreateGameObject("Placed");
    ball.GetTransform().SetPosition({0.0f, -2.0f, 0.0f});
    auto& levelObject = ball.AddComponent<VurOzaCore::LevelObject>();
    levelObject.SetLevelCamera(camera);
    auto& spawnable = ball.AddComponent<VurOzaCore::Spawnable>();
    // Marked before it joins the spawner, so the first query already sees a placed ball.
    spawnable.SetPrePlaced(true);
    spawner->AddLevelObjectSpawnable(spawnable);

    EXPECT_FLOAT_EQ(spawner->GetLowestSpawnablePosition(), 0.0f) << "loses its mark, counts from the next call";
    EXPECT_FALSE(spawnable.IsPrePlaced());
    EXPECT_FLOAT_EQ(spawner->GetLowestSpawnablePosition(), -2.0f);
}

TEST_F(LevelCameraTest, AtTheLastWaypointPrePlacedBallsInViewStillLoseTheirMark)
{
    SetWaypoints({-6.0f});
    camera->FinishInitialMove();
    camera->ShowWaypoint(0);
    auto placed = [this](float y) -> VurOzaCore::Spawnable& {
        engine::GameObject& ball = Runtime().CreateGameObject("Placed");
        ball.GetTransform().SetPosition({0.0f, y, 0.0f});
        ball.AddComponent<VurOzaCore::LevelObject>().SetLevelCamera(camera);
        auto& spawnable = ball.AddComponent<VurOzaCore::Spawnable>();
        spawnable.SetPrePlaced(true);
        spawner->AddLevelObjectSpawnable(spawnable);
        return spawnable;
    };
    VurOzaCore::Spawnable& inView = placed(-6.0f);
    VurOzaCore::Spawnable& below = placed(-40.0f);
    // Lower than the waypoint's -9 limit, so a further waypoint would be targeted if there were
    // one.
    BallAt(-30.0f);
    Frames(1);
    EXPECT_FALSE(inView.IsPrePlaced());
    EXPECT_TRUE(below.IsPrePlaced());
    EXPECT_EQ(camera->TargetWaypointIndex(), 0) << "nowhere further down to go";
    // Takes away the last mark, so the next frame finds no placed ball.
    below.SetPrePlaced(false);
    Frames(1);
    // One placed after a walk that found none is looked at too.
    VurOzaCore::Spawnable& later = placed(-6.5f);
    Frames(1);
    EXPECT_FALSE(later.IsPrePlaced());
}

TEST_F(LevelCameraTest, WaypointSelectionTable)
{
    SetWaypoints({-6.0f, -12.0f});
    // No frame runs in this test, so each call must take effect at once: a wrong index leaves the
    // target at -1, and -1 puts the camera straight on its base offset.
    camera->MoveToWaypoint(5);
    EXPECT_EQ(camera->TargetWaypointIndex(), -1) << "out of range";
    camera->MoveToWaypoint(1);
    EXPECT_EQ(camera->TargetWaypointIndex(), 1);
    camera->MoveToWaypoint(-1);
    EXPECT_EQ(camera->CurrentWaypointIndex(), -1);
    EXPECT_EQ(camera->GetTransform().GetPosition(), camera->BaseOffset);
    camera->ShowWaypoint(7);
    EXPECT_EQ(camera->GetTransform().GetPosition(), camera->BaseOffset);
    EXPECT_FLOAT_EQ(camera->GetCurrentWaypointLowestPos(), -3.0f) << "an invalid current index";
    // 3 below -12 is -15; as 1 is the last index, there is no next waypoint.
    camera->ShowWaypoint(1);
    EXPECT_FLOAT_EQ(camera->GetCurrentWaypointLowestPos(), -15.0f);
    EXPECT_FALSE(camera->MoveToNextWaypoint());
}

} // namespace
} // namespace VurOzaCore::test
