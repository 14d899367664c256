/*
 * Pins down when bodies fall asleep, what keeps them awake, what wakes them, and which changes a
 * sleeping world must still notice. Most scenarios follow one pattern: build bodies, step until
 * they settle or put them to sleep by hand, make one change, step again and look at the result.
 * Touching or jointed bodies count as a group that sleeps together, so several tests turn on who
 * belongs to the group. Expected step counts rest on a step of 0.02 seconds. A last test covers
 * fast bodies and thin walls.
 */
#include <functional>

#include "PhysicsScene.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/IRigidbodyCallbacks2D.h"

namespace engine::test
{
namespace
{

// The first value is the speed below which a body counts as resting and the last is how long it
// must stay so: 0.5 s at 0.02 s a step is 25 steps. The tests place speeds and step counts on
// either side of these.
constexpr Physics2D::SleepSettings BOARD_SLEEP{0.05f, 8.0f, 0.5f};

class Rest : public PhysicsScene
{
protected:
    // Without gravity a body keeps the speed a test gives it. Tests that need weight set gravity
    // again themselves.
    Rest() { Physics().SetGravity({0.0f, 0.0f}); }

    /// A static wall of the given thickness with its near face at x = 0.
    void Wall(float thickness)
    {
        // Centring the box at half its thickness puts the near face at 0 and the far face at the
        // thickness. It spans y from -5 to 5.
        GameObject& wall = Make("Wall", {thickness * 0.5f, 0.0f});
        wall.AddComponent<BoxCollider2D>().SetSize({thickness, 10.0f});
    }
};

// The speeds 0.04 and 0.06 straddle the threshold of 0.05. The balls start 5 units apart and never
// touch, so each is judged alone.
TEST_F(Rest, ABodyUnderTheThresholdsSleepsAfterTheRestTimeAndNotBefore)
{
    Physics().SetSleepSettings(BOARD_SLEEP);
    Rigidbody2D& slow = Ball("Slow", {0.0f, 0.0f});
    slow.SetVelocity({0.04f, 0.0f});
    Rigidbody2D& fast = Ball("Fast", {0.0f, 5.0f});
    fast.SetVelocity({0.06f, 0.0f});

    // One step short of the rest time: the slow ball already counts as resting but is still awake.
    // Two more steps take it past 25.
    Steps(24);
    EXPECT_TRUE(slow.IsAwake());
    EXPECT_TRUE(Physics().IsResting(slow));
    EXPECT_FALSE(Physics().IsResting(fast));
    Steps(2);
    EXPECT_TRUE(slow.IsSleeping());
    // Falling asleep clears the leftover speed, so the ball does not drift on.
    EXPECT_EQ(slow.GetVelocity().Magnitude(), 0.0f);
    Steps(100);
    EXPECT_TRUE(fast.IsAwake());
}

// The same speed that sleeps under BOARD_SLEEP is above Box2D's built-in limit of 0.01, so 2
// seconds of stepping leave the ball awake.
TEST_F(Rest, WithoutSettingsOnlyBox2DsOwnToleranceSleeps)
{
    Rigidbody2D& slow = Ball("Slow", {0.0f, 0.0f});
    slow.SetVelocity({0.04f, 0.0f});
    Steps(100);
    EXPECT_TRUE(slow.IsAwake());
}

TEST_F(Rest, TouchingBodiesSleepTogetherOrNotAtAll)
{
    Physics().SetSleepSettings(BOARD_SLEEP);
    Physics().SetGravity({0.0f, -9.81f});
    Ground();
    Rigidbody2D& resting = Ball("Resting", {0.0f, 0.5f});
    // A platform sliding up along the ball's side keeps the ball's group awake.
    GameObject& platform = Make("Platform", {0.75f, 0.0f});
    Rigidbody2D& platformBody = platform.AddComponent<Rigidbody2D>();
    platformBody.SetBodyType(RigidbodyType2D::Kinematic);
    // The box's left face is at 0.75 - 0.25 = 0.5, level with the ball's side, so the two touch.
    platform.AddComponent<BoxCollider2D>().SetSize({0.5f, 4.0f});
    Steps(40);
    platformBody.SetVelocity({0.0f, 0.5f});
    // The platform's drag along the ball's side would otherwise spin it, and the ball would no
    // longer be the resting member of the group.
    resting.SetFreezeRotation(true);

    // In 60 steps the platform rises 0.6 and, being 4 units tall, is still beside the ball.
    Steps(60);
    EXPECT_TRUE(resting.IsAwake());
    platformBody.SetVelocity({0.0f, 0.0f});
    // 0.8 s with everything still is more than the rest time, so both fall asleep together.
    Steps(40);
    EXPECT_TRUE(resting.IsSleeping());
    EXPECT_TRUE(platformBody.IsSleeping());
}

// A ball at rest whose group is held awake by a moving body, and how that body leaves the group.
struct HeldCase
{
    std::string name;
    // Builds the holder beside or on the ball; answers the call that takes it out of the group.
    std::function<std::function<void()>(Runtime&, Rigidbody2D& ball, PhysicsMaterial2D& slippery)> hold;
};

// WithParamInterface adds the parameter to a fixture that already derives from testing::Test;
// TestWithParam would bring in that base a second time.
class HeldGroup : public PhysicsScene, public testing::WithParamInterface<HeldCase>
{
protected:
    HeldGroup() { Physics().SetGravity({0.0f, 0.0f}); }
};

TEST_P(HeldGroup, SleepsAsSoonAsTheMovingBodyLeavesIt)
{
    Physics().SetSleepSettings(BOARD_SLEEP);
    Rigidbody2D& ball = Ball("Ball", {0.0f, 0.0f});
    // Owned by the test body and not by the hold function, because it is still in use during the
    // steps after that function has returned.
    PhysicsMaterial2D slippery(0.0f, 0.0f);
    const std::function<void()> release = GetParam().hold(m_runtime, ball, slippery);
    // 60 steps are 1.2 s, well over the rest time, so the asserts prove that the mover alone keeps
    // the ball awake.
    Steps(60);
    ASSERT_TRUE(ball.IsAwake());
    ASSERT_TRUE(Physics().IsResting(ball));

    // The ball has rested long enough: it sleeps in the step its group no longer holds the mover.
    release();
    // Far fewer steps than a fresh rest period of 25, so the test fails if leaving the group
    // restarts the ball's rest time.
    Steps(2);
    EXPECT_TRUE(ball.IsSleeping());
}

INSTANTIATE_TEST_SUITE_P(
    Holders, HeldGroup,
    testing::Values(HeldCase{"SlidingPlatformMovesAway",
                             [](Runtime& runtime, Rigidbody2D&, PhysicsMaterial2D& slippery) -> std::function<void()> {
                                 // Frictionless, so the platform sliding along the ball's side leaves it at rest.
                                 GameObject& platform = runtime.CreateGameObject("Platform");
                                 // The left face is at 0.755 - 0.25 = 0.505, a hair off the ball's
                                 // side, so the platform slides past without pushing into it.
                                 platform.GetTransform().SetPosition({0.755f, 0.0f, 0.0f});
                                 Rigidbody2D& body = platform.AddComponent<Rigidbody2D>();
                                 body.SetBodyType(RigidbodyType2D::Kinematic);
                                 body.SetVelocity({0.0f, 0.5f});
                                 BoxCollider2D& box = platform.AddComponent<BoxCollider2D>();
                                 // Tall enough that the upward slide does not carry the platform
                                 // past the ball; it leaves when the release adds sideways speed.
                                 box.SetSize({0.5f, 40.0f});
                                 box.SetSharedMaterial(&slippery);
                                 // The reference names the component itself, not a local of this
                                 // function, so the call still works later as long as the
                                 // component exists.
                                 return [&body] { body.SetVelocity({2.0f, 0.5f}); };
                             }},
                    HeldCase{"SpinningWheelUnhinged",
                             [](Runtime& runtime, Rigidbody2D& ball, PhysicsMaterial2D&) -> std::function<void()> {
                                 GameObject& wheel = runtime.CreateGameObject("Wheel");
                                 Rigidbody2D& body = wheel.AddComponent<Rigidbody2D>();
                                 body.SetBodyType(RigidbodyType2D::Kinematic);
                                 body.SetAngularVelocity(90.0f);
                                 // The wheel has no collider, so the hinge is its one link to the
                                 // ball, and destroying the hinge splits the group.
                                 HingeJoint2D& hinge = ball.GetGameObject().AddComponent<HingeJoint2D>();
                                 hinge.SetConnectedBody(&body);
                                 return [&runtime, &hinge] { runtime.Destroy(&hinge); };
                             }}),
    [](const testing::TestParamInfo<HeldCase>& param) { return param.param.name; });

struct RemovalCase
{
    std::string name;
    std::function<void(Rigidbody2D& bottom)> remove;
};

// Sleeping groups rely on Box2D waking the bodies of every contact it destroys.
class RemovalUnderASleepingStack : public PhysicsScene, public testing::WithParamInterface<RemovalCase>
{};

// The top ball has to notice that its support is gone although it was asleep, whichever way the
// bottom ball stops colliding.
TEST_P(RemovalUnderASleepingStack, WakesWhatRestedOnIt)
{
    Ground();
    Rigidbody2D& bottom = Ball("Bottom", {0.0f, 0.5f});
    Rigidbody2D& top = Ball("Top", {0.0f, 1.5f});
    Steps(10);
    // Sleeping both by hand avoids waiting for the rest time and leaves no awake body to wake the
    // other by chance.
    bottom.Sleep();
    top.Sleep();
    const float before = top.GetPosition().y;

    GetParam().remove(bottom);
    Steps(10);

    EXPECT_TRUE(top.IsAwake());
    // Ten steps are 0.2 s, in which a free fall at 9.81 covers about 0.2 units, so a drop of 0.1
    // shows a real fall and not settling.
    EXPECT_LT(top.GetPosition().y, before - 0.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Removals, RemovalUnderASleepingStack,
    testing::Values(RemovalCase{"Deactivated", [](Rigidbody2D& bottom) { bottom.GetGameObject().SetActive(false); }},
                    RemovalCase{"Unsimulated", [](Rigidbody2D& bottom) { bottom.SetSimulated(false); }},
                    RemovalCase{"ColliderRemoved",
                                [](Rigidbody2D& bottom) {
                                    // The body stays and just its shape goes, so the wake has to
                                    // come from the lost contact.
                                    bottom.GetGameObject().GetComponent<CircleCollider2D>()->SetEnabled(false);
                                }}),
    [](const testing::TestParamInfo<RemovalCase>& param) { return param.param.name; });

/// Counts the wake reports of the body on its object.
class WakeCounter : public Component, public IRigidbodyCallbacks2D
{
public:
    // Reports may arrive inside the waking call as well as during a step, so the tests read the
    // count at both moments.
    void OnBecameAwake() override { ++wakes; }
    int wakes = 0;
};

struct WakeCase
{
    std::string name;
    std::function<void(Rigidbody2D& body)> wake;
    /// Told during the call, not after the next step.
    bool atOnce;
};

class WakeReport : public PhysicsScene, public testing::WithParamInterface<WakeCase>
{};

// Follows one body through a whole cycle: new, asleep, woken, asleep again. The count may rise at
// the first step and at the wake, and nowhere else.
TEST_P(WakeReport, ComesOnceAWakeAndNotWhileAwakeOrFallingAsleep)
{
    Physics().SetGravity({0.0f, 0.0f});
    Physics().SetSleepSettings(BOARD_SLEEP);
    Rigidbody2D& body = Ball("Ball", {0.0f, 0.0f});
    WakeCounter& counter = body.GetGameObject().AddComponent<WakeCounter>();
    Steps(1);
    EXPECT_EQ(counter.wakes, 1) << "a new body is read after its first step";
    // Waking or moving a body that is already awake must not report. The speed of 0.01 is low
    // enough for it to sleep within the next 30 steps, or 0.6 s.
    body.WakeUp();
    body.SetVelocity({0.01f, 0.0f});
    Steps(30);
    ASSERT_TRUE(body.IsSleeping());
    EXPECT_EQ(counter.wakes, 1);

    GetParam().wake(body);
    // Read before any step, this separates calls that report on the spot from changes noticed in
    // the next step. After that step both kinds must stand at 2, so an immediate report is not
    // repeated.
    EXPECT_EQ(counter.wakes, GetParam().atOnce ? 2 : 1);
    Steps(1);
    EXPECT_TRUE(body.IsAwake());
    EXPECT_EQ(counter.wakes, 2);
    Steps(1);
    body.Sleep();
    EXPECT_EQ(counter.wakes, 2);
}

// Calls on the body itself report at once. A moved transform or a collision is found during the
// step, so those two cases expect the report later.
INSTANTIATE_TEST_SUITE_P(
    Wakes, WakeReport,
    testing::Values(WakeCase{"WakeUp", [](Rigidbody2D& body) { body.WakeUp(); }, true},
                    WakeCase{"Velocity",
                             [](Rigidbody2D& body) {
                                 body.SetVelocity({1.0f, 0.0f});
                             },
                             true},
                    WakeCase{"Impulse",
                             [](Rigidbody2D& body) {
                                 body.AddForce({1.0f, 0.0f}, ForceMode2D::Impulse);
                             },
                             true},
                    WakeCase{"Teleport",
                             [](Rigidbody2D& body) {
                                 body.SetPosition({1.0f, 0.0f});
                             },
                             true},
                    WakeCase{"TransformMoved",
                             [](Rigidbody2D& body) {
                                 // Moves the object without calling the body, which learns of its
                                 // new place when the next step picks up the transform.
                                 body.GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
                             },
                             false},
                    WakeCase{"Hit",
                             [](Rigidbody2D& body) {
                                 GameObject& object = body.GetGameObject();
                                 Rigidbody2D& other =
                                     object.GetRuntime().CreateGameObject("Hitter").AddComponent<Rigidbody2D>();
                                 other.GetGameObject().AddComponent<CircleCollider2D>().SetRadius(0.5f);
                                 // With two radii of 0.5 the balls touch at a distance of 1, so at
                                 // 0.95 they already overlap and the first step makes the contact.
                                 other.SetPosition({-0.95f, 0.0f});
                                 other.SetVelocity({1.0f, 0.0f});
                             },
                             false}),
    [](const testing::TestParamInfo<WakeCase>& param) { return param.param.name; });

// Asleep with nothing changed, the world skips Box2D's step; what changes in it must still count.
TEST_F(Rest, ASleepingWorldStillReportsTriggerStays)
{
    Rigidbody2D& ball = Ball("Ball", {0.0f, 0.0f});
    ball.GetGameObject().AddComponent<ContactRecorder>(m_log);
    GameObject& zone = Make("Zone", {0.0f, 0.0f});
    zone.AddComponent<BoxCollider2D>().SetIsTrigger(true);
    Steps(2);
    // The zone has no body of its own, so with the ball asleep nothing in the world is awake.
    ball.Sleep();
    // Drops the messages from the first steps, such as the trigger's enter, so what remains is one
    // stay for each sleeping step.
    m_log.clear();
    Steps(3);
    EXPECT_EQ(m_log, std::vector<std::string>(3, "Ball triggerStay:Zone"));
}

TEST_F(Rest, ALayerFilterReachesASleepingPair)
{
    Physics().SetGravity({0.0f, -9.81f});
    Ground().GetGameObject().SetLayer(8);
    Rigidbody2D& ball = Ball("Ball", {0.0f, 0.5f});
    ball.GetGameObject().SetLayer(9);
    ball.GetGameObject().AddComponent<ContactRecorder>(m_log);
    Steps(20);
    ball.Sleep();
    // These steps let the world go idle before the filter changes, so the change has to reach a
    // pair that is no longer being stepped.
    Steps(5);
    m_log.clear();
    Physics().IgnoreLayerCollision(8, 9);
    Steps(20);
    // Exactly one exit is expected, and the ball then falls through: 0.4 s at 9.81 is about 0.78
    // units, from 0.5 to below 0.
    EXPECT_EQ(m_log, std::vector<std::string>{"Ball collisionExit:Ground"});
    EXPECT_TRUE(ball.IsAwake());
    EXPECT_LT(ball.GetPosition().y, 0.0f);
}

TEST_F(Rest, AMotorStartedOnASleepingBodyTurnsIt)
{
    GameObject& wheel = Make("Wheel", {0.0f, 0.0f});
    Rigidbody2D& body = wheel.AddComponent<Rigidbody2D>();
    wheel.AddComponent<BoxCollider2D>().SetSize({0.8f, 0.2f});
    HingeJoint2D& hinge = wheel.AddComponent<HingeJoint2D>();
    Steps(2);
    body.Sleep();
    Steps(5);
    // Both motor calls come while the body sleeps. Unless they wake it the wheel stays still and
    // the joint speed stays 0.
    hinge.SetUseMotor(true);
    hinge.SetMotor({90.0f, 1000.0f});
    Steps(10);
    EXPECT_TRUE(body.IsAwake());
    EXPECT_NEAR(hinge.GetJointSpeed(), 90.0f, 1.0f);
}

TEST_F(Rest, AMovePositionOfASleepingBodyLands)
{
    Rigidbody2D& ball = Ball("Ball", {0.0f, 0.0f});
    Steps(2);
    ball.Sleep();
    Steps(5);
    // The target must be reached in the very next step and compares exactly, on the body and on
    // the transform alike, so the sleeping body may not be skipped when positions are copied over.
    ball.MovePosition({1.0f, 2.0f});
    Steps(1);
    EXPECT_EQ(ball.GetPosition(), Vector2(1.0f, 2.0f));
    EXPECT_EQ(ball.GetTransform().GetPosition(), Vector3(1.0f, 2.0f, 0.0f));
}

TEST_F(Rest, TheTimeOfImpactPassRunsOnlyWhileAContinuousBodyIsThere)
{
    Wall(0.1f);
    Rigidbody2D& discrete = Ball("Discrete", {-3.0f, 2.0f}, 0.25f);
    discrete.SetCollisionDetectionMode(CollisionDetectionMode2D::Discrete);
    // A step comes before the check because the mode follows the bodies present, and at this point
    // the discrete ball is the one moving body.
    Steps(1);
    EXPECT_FALSE(Physics().IsContinuousPhysicsOn());

    // 2 units a step: only the time-of-impact pass stops a body that fast at a thin wall.
    Rigidbody2D& continuous = Ball("Continuous", {-3.0f, -2.0f}, 0.25f);
    continuous.SetVelocity({100.0f, 0.0f});
    discrete.SetVelocity({100.0f, 0.0f});
    // At 2 units a step an unchecked ball goes from -3 to -1, 1 and 3. With a radius of 0.25 it
    // touches the wall at none of these, so staying left of 0 means it was stopped on the way.
    Steps(3);
    EXPECT_TRUE(Physics().IsContinuousPhysicsOn());
    EXPECT_LT(continuous.GetPosition().x, 0.0f);

    // With the pass on for the world, a discrete body is covered too; off, it goes through.
    EXPECT_LT(discrete.GetPosition().x, 0.0f);
    // Deactivating the last continuous body has to turn the pass off again, after which the same
    // shot is repeated.
    continuous.GetGameObject().SetActive(false);
    discrete.SetPosition({-3.0f, 2.0f});
    discrete.SetVelocity({100.0f, 0.0f});
    Steps(3);
    EXPECT_FALSE(Physics().IsContinuousPhysicsOn());
    // Past 0.1, the wall's far face.
    EXPECT_GT(discrete.GetPosition().x, 0.1f);
}

} // namespace
} // namespace engine::test
