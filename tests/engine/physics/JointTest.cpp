/*
 * Checks that hinges hold bodies at their anchors, to the world or to another body, that they let
 * go when the hinge or the connected body is destroyed, and how motors, limits and a lacking body
 * behave. Link sets up a hinged box, and the tests then step the scene and compare positions and
 * angles with the pivot.
 */
#include <cmath>

#include "PhysicsScene.h"
#include "engine/core/Log.h"
#include "engine/physics/HingeJoint2D.h"

namespace engine::test
{
namespace
{

class Hinges : public PhysicsScene
{
protected:
    /// A box link at position, hinged at its local anchor to connected (or the world).
    HingeJoint2D& Link(const std::string& name, Vector2 position, Vector2 anchor, Rigidbody2D* connected)
    {
        GameObject& object = Make(name, position);
        // The body comes before the hinge, which needs one on its object: a hinge without it logs
        // an error.
        object.AddComponent<Rigidbody2D>();
        object.AddComponent<BoxCollider2D>().SetSize({0.8f, 0.2f});
        HingeJoint2D& hinge = object.AddComponent<HingeJoint2D>();
        hinge.SetAnchor(anchor);
        hinge.SetConnectedBody(connected);
        return hinge;
    }
};

TEST_F(Hinges, WorldAnchorKeepsTheBodyAtItsDistance)
{
    // The pivot is position plus anchor, 2 - 2 = 0, so the distance to it is just the length of
    // the body's position.
    HingeJoint2D& hinge = Link("Pendulum", {2.0f, 0.0f}, {-2.0f, 0.0f}, nullptr);
    Rigidbody2D& body = *hinge.GetComponent<Rigidbody2D>();
    float lowest = 0.0f;

    // Four seconds, time for more than one swing down from the horizontal. The distance is checked
    // at every step, because a stretch in mid-swing would not show at the end.
    for (int i = 0; i < 200; ++i)
    {
        Steps(1);
        EXPECT_NEAR(body.GetPosition().Magnitude(), 2.0f, 0.01f) << "step " << i;
        lowest = std::min(lowest, body.GetPosition().y);
    }

    EXPECT_TRUE(hinge.IsConnected());
    EXPECT_FLOAT_EQ(hinge.GetConnectedAnchor().x, 0.0f);
    EXPECT_LT(lowest, -1.9f) << "it swings";
}

TEST_F(Hinges, ChainLinksStayTogetherAndLetGoWhenAnAnchorIsDestroyed)
{
    HingeJoint2D& first = Link("First", {0.5f, 0.0f}, {-0.5f, 0.0f}, nullptr);
    Rigidbody2D& firstBody = *first.GetComponent<Rigidbody2D>();
    // Its anchor lies at 1.5 - 0.5 = 1, exactly the far end of the first link at 0.5 + 0.5, so the
    // chain starts without strain.
    HingeJoint2D& second = Link("Second", {1.5f, 0.0f}, {-0.5f, 0.0f}, &firstBody);
    Rigidbody2D& secondBody = *second.GetComponent<Rigidbody2D>();

    for (int i = 0; i < 100; ++i)
    {
        Steps(1);
        Vector3 end = firstBody.GetTransform().TransformPoint({0.5f, 0.0f, 0.0f});
        Vector3 start = secondBody.GetTransform().TransformPoint({-0.5f, 0.0f, 0.0f});
        EXPECT_NEAR(Vector2::Distance(end, start), 0.0f, 0.02f) << "step " << i;
    }
    EXPECT_NEAR(firstBody.GetPosition().Magnitude(), 0.5f, 0.01f);

    m_runtime.DestroyImmediate(&firstBody.GetGameObject());
    // Read before any step: the hinge must let go as soon as the body it hangs on is gone.
    EXPECT_FALSE(second.IsConnected());
    float before = secondBody.GetPosition().y;
    // One second of free fall is about 4.9 units, well past the 2 asked for.
    Steps(50);
    EXPECT_LT(secondBody.GetPosition().y, before - 2.0f) << "falls freely";
    EXPECT_FALSE(second.IsConnected());
}

TEST_F(Hinges, RemovingTheHingeReleasesTheBody)
{
    HingeJoint2D& hinge = Link("Held", {0.0f, 0.0f}, Vector2::Zero(), nullptr);
    Rigidbody2D& body = *hinge.GetComponent<Rigidbody2D>();
    Steps(20);
    ASSERT_NEAR(body.GetPosition().y, 0.0f, 0.01f);

    // Only the hinge is destroyed; the body stays and must start to fall.
    m_runtime.Destroy(&hinge);
    Steps(50);
    EXPECT_LT(body.GetPosition().y, -2.0f);
}

TEST_F(Hinges, MotorTurnsTheBodyUntilTheLimit)
{
    Physics().SetGravity(Vector2::Zero());
    HingeJoint2D& hinge = Link("Wheel", {0.0f, 0.0f}, Vector2::Zero(), nullptr);
    hinge.SetUseMotor(true);
    hinge.SetMotor({90.0f, 1000.0f});
    Steps(10);
    EXPECT_NEAR(hinge.GetJointSpeed(), 90.0f, 1.0f);

    hinge.SetUseLimits(true);
    // The motor has turned about 90 * 0.2 = 18 degrees so far. The next 100 steps would add 180
    // more, so stopping at 45 is the work of the limit.
    hinge.SetLimits({45.0f, 0.0f});
    Steps(100);
    EXPECT_NEAR(hinge.GetJointAngle(), 45.0f, 1.0f);
    EXPECT_NEAR(hinge.GetComponent<Rigidbody2D>()->GetRotation(), 45.0f, 1.0f);
}

TEST_F(Hinges, HingedBodyKeepsItsWholeAngleThroughManyTurns)
{
    // Joint angles and limits read the body's angle, so its turns are never taken off.
    Physics().SetGravity(Vector2::Zero());
    HingeJoint2D& hinge = Link("Wheel", {0.0f, 0.0f}, Vector2::Zero(), nullptr);
    hinge.SetUseMotor(true);
    hinge.SetMotor({1800.0f, 100000.0f});
    Steps(100);
    const float rotation = hinge.GetComponent<Rigidbody2D>()->GetRotation();
    // Full speed would give 1800 * 0.02 * 100 = 3600 degrees; 3000 leaves room for spinning up.
    EXPECT_GT(rotation, 3000.0f);
    EXPECT_NEAR(hinge.GetJointAngle(), rotation, 1e-3f);
}

TEST_F(Hinges, HingeWithoutBodyLogsAnError)
{
    int errors = 0;
    int handle =
        Log::AddCallback([&errors](std::string_view, LogType type) { errors += type == LogType::Error ? 1 : 0; });
    GameObject& object = Make("Loose", Vector2::Zero());
    HingeJoint2D& hinge = object.AddComponent<HingeJoint2D>();
    Steps(1);
    Log::RemoveCallback(handle);

    EXPECT_FALSE(hinge.IsConnected());
    // Exactly one: neither adding the hinge nor stepping may report it a second time.
    EXPECT_EQ(errors, 1);
}

} // namespace
} // namespace engine::test
