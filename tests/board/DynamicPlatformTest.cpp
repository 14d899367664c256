/*
 * Drives a moving platform through its waypoints and checks where it heads, when it rests and
 * where it ends up. Some tests call UpdatePlatform directly to finish whole legs at a time, and
 * others run frames so that the kinematic body and the transform really follow. The target index
 * is the main witness: 0 and up are waypoints, and -1 is the pose the platform started from.
 */
#include <gtest/gtest.h>

#include "board/objects/DynamicPlatform.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace VurOzaCore::test
{
namespace
{
// Frame length in seconds; ten frames make one leg of 0.2 s.
constexpr float STEP = 0.02f;

DynamicPlatformData::Waypoint At(float x, float y, float rotation = 0.0f)
{
    DynamicPlatformData::Waypoint waypoint;
    waypoint.position = {x, y, 0.0f};
    waypoint.rotation = rotation;
    return waypoint;
}

class DynamicPlatformTest : public ::testing::Test
{
protected:
    /// A kinematic platform at the origin with the given record, started.
    DynamicPlatform& Make(DynamicPlatformData data)
    {
        engine::GameObject& object = m_runtime.CreateGameObject("Platform");
        auto& body = object.AddComponent<engine::Rigidbody2D>();
        body.SetIsKinematic(true);
        object.AddComponent<engine::BoxCollider2D>().SetSize({2.0f, 0.2f});
        auto& platform = object.AddComponent<DynamicPlatform>();
        // The record goes in before the first frame, so the platform starts with it. One frame has
        // already run by the time the caller gets the platform back.
        platform.SetData(data);
        m_body = &body;
        m_runtime.RunFrames(1, STEP);
        return platform;
    }

    static DynamicPlatformData Record(DynamicPlatformData::Triggers trigger, bool loop, float duration,
                                      std::vector<DynamicPlatformData::Waypoint> waypoints)
    {
        DynamicPlatformData data;
        data.loop = loop;
        // Switched on for all records made here, so a turn takes the shorter way round.
        data.shortestRotation = true;
        data.advanceTrigger = trigger;
        data.advanceDuration = duration;
        data.waypoints = std::move(waypoints);
        return data;
    }

    void Steps(int count) { m_runtime.RunFrames(count, STEP); }

    engine::Runtime m_runtime;
    // Body of the platform last built by Make, and null until then. The runtime's object holds it.
    engine::Rigidbody2D* m_body = nullptr;
};

TEST_F(DynamicPlatformTest, OneLoopingWaypointShuttlesBetweenStartAndWaypoint)
{
    DynamicPlatform& platform = Make(Record(DynamicPlatformData::Triggers::Automatic, true, 0.2f, {At(2.0f, 0.0f)}));
    std::vector<int> targets;
    for (int leg = 0; leg < 4; ++leg)
    {
        // The target is read before the leg is run, so the list shows where each leg is heading:
        // out to waypoint 0, back to the start at -1, and again.
        targets.push_back(platform.TargetIndex());
        platform.UpdatePlatform(0.2f);
    }
    EXPECT_EQ(targets, (std::vector<int>{0, -1, 0, -1}));
    EXPECT_TRUE(platform.IsUpdating());
}

TEST_F(DynamicPlatformTest, MatchesDuringAnAfterMoveLegRunBackToBack)
{
    DynamicPlatform& platform =
        Make(Record(DynamicPlatformData::Triggers::AfterMove, true, 0.2f, {At(1.0f, 0.0f), At(2.0f, 0.0f)}));
    platform.UpdatePlatform(0.2f);
    EXPECT_EQ(platform.TargetIndex(), 0) << "idle until a match";
    platform.Activate();
    // Runs a quarter of the 0.2 s leg, so the matches below arrive while the platform is moving
    // and have to be queued.
    platform.UpdatePlatform(0.05f);
    for (int i = 0; i < 3; ++i)
    {
        platform.MatchablesMatched(nullptr);
    }
    EXPECT_EQ(platform.QueuedActivationCount(), 3);
    std::vector<int> targets;
    // One activation and three queued matches make four legs. They end at waypoint 0, waypoint 1,
    // the start and waypoint 0, so the next target reads 1, -1, 0, 1. The fifth update finds an
    // empty queue and leaves the target at 1.
    for (int leg = 0; leg < 5; ++leg)
    {
        platform.UpdatePlatform(0.2f);
        targets.push_back(platform.TargetIndex());
    }
    EXPECT_EQ(targets, (std::vector<int>{1, -1, 0, 1, 1})) << "four legs, then idle";
    EXPECT_FALSE(platform.IsUpdating());
    EXPECT_EQ(platform.QueuedActivationCount(), 0);
}

TEST_F(DynamicPlatformTest, ShortestRotationTurnsTheShortWay)
{
    // From 0 to 270 degrees the short way is -90. With the frame run by Make, five steps reach
    // 0.12 s of the 0.2 s leg, so the angle lies strictly between; ten more go past the end.
    Make(Record(DynamicPlatformData::Triggers::Automatic, false, 0.2f, {At(0.0f, 0.0f, 270.0f)}));
    Steps(5);
    EXPECT_LT(m_body->GetRotation(), 0.0f);
    EXPECT_GT(m_body->GetRotation(), -90.0f);
    Steps(10);
    EXPECT_FLOAT_EQ(m_body->GetRotation(), -90.0f);
}

TEST_F(DynamicPlatformTest, LastPoseIsExactForAnyStep)
{
    // The 0.3 s leg is 15 steps of 0.02 but no whole number of the other two, so the last step
    // overshoots and the pose must still land exactly. Sixty frames outlast the leg even at 0.013,
    // with 0.78 s.
    for (float step : {0.013f, 0.02f, 0.037f})
    {
        engine::Runtime runtime;
        engine::GameObject& object = runtime.CreateGameObject("Platform");
        object.AddComponent<engine::Rigidbody2D>().SetIsKinematic(true);
        auto& platform = object.AddComponent<DynamicPlatform>();
        DynamicPlatformData::Waypoint target = At(1.7f, -0.3f, 33.0f);
        // The waypoint's scale is added to the object's own scale of 1, which gives 1.5 and 1.25
        // below.
        target.scale = {0.5f, 0.25f};
        platform.SetData(Record(DynamicPlatformData::Triggers::Automatic, false, 0.3f, {target}));
        // The physics step is matched to the frame length, so that the platform is really advanced
        // in steps of this size.
        runtime.GetTime().SetFixedDeltaTime(step);
        runtime.RunFrames(60, step);
        const auto& body = *object.GetComponent<engine::Rigidbody2D>();
        EXPECT_FLOAT_EQ(body.GetPosition().x, 1.7f) << step;
        EXPECT_FLOAT_EQ(body.GetPosition().y, -0.3f) << step;
        EXPECT_FLOAT_EQ(body.GetRotation(), 33.0f) << step;
        EXPECT_FLOAT_EQ(object.GetTransform().GetLocalScale().x, 1.5f) << step;
        EXPECT_FLOAT_EQ(object.GetTransform().GetLocalScale().y, 1.25f) << step;
        // The one waypoint has index 0, so a target of 1 is one past the end and marks the journey
        // as finished.
        EXPECT_EQ(platform.TargetIndex(), 1) << "a non-looping platform stays at its last waypoint";
    }
}

TEST_F(DynamicPlatformTest, NoWaypointsNeverMoves)
{
    DynamicPlatform& platform = Make(Record(DynamicPlatformData::Triggers::Automatic, true, 0.2f, {}));
    // This is time for three legs of 0.2 s; with an empty list the target stays at 0 and the body
    // at the origin.
    Steps(30);
    EXPECT_EQ(platform.TargetIndex(), 0);
    EXPECT_FLOAT_EQ(m_body->GetPosition().x, 0.0f);
}

} // namespace
} // namespace VurOzaCore::test
