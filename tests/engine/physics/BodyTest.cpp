/*
 * Builds small scenes in a fresh runtime, advances them in fixed steps of 0.02 s and checks where
 * bodies end up, how fast they move and which colliders the queries find. Scenes come from the
 * fixture's helpers, Steps drives them, and the results are read from the body, its transform or
 * Physics(). Some reads follow a change with no step in between, which separates effects that are
 * immediate, such as a teleport or an impulse, from those that wait for the next step, such as a
 * force or a requested move. Tests that count errors hook the log around the part they measure and
 * unhook it before asserting.
 */
#include <cmath>
#include <functional>

#include "PhysicsScene.h"
#include "engine/core/Log.h"

namespace engine::test
{
namespace
{

// One kind of ground. build gets an empty object at the origin and must give it a surface at y = 0
// below x = 0.3, because the test expects the ball of radius 0.5 to rest at 0.5 whatever the
// shape.
struct GroundCase
{
    std::string name;
    std::function<void(GameObject&)> build;
};

class Landing : public PhysicsScene, public testing::WithParamInterface<GroundCase>
{};

TEST_P(Landing, FallingCircleRestsOnTheGround)
{
    GameObject& ground = Make("Ground", {0.0f, 0.0f});
    GetParam().build(ground);
    Rigidbody2D& ball = Ball("Ball", {0.3f, 3.0f});

    // Three seconds. The fall of 2.5 units takes about 0.7 s under 9.81, so the remainder is there
    // for the ball to settle and fall asleep.
    Steps(150);

    EXPECT_NEAR(ball.GetPosition().y, 0.5f, 0.03f);
    EXPECT_NEAR(ball.GetPosition().x, 0.3f, 1e-3f);
    EXPECT_NEAR(ball.GetVelocity().Magnitude(), 0.0f, 1e-3f);
    EXPECT_TRUE(ball.IsSleeping());
    // Game code sees the transform, so it must hold the body's final position even though a
    // sleeping body no longer moves.
    Vector3 shown = ball.GetTransform().GetPosition();
    EXPECT_FLOAT_EQ(shown.x, ball.GetPosition().x);
    EXPECT_FLOAT_EQ(shown.y, ball.GetPosition().y);
}

INSTANTIATE_TEST_SUITE_P(
    Grounds, Landing,
    testing::Values(GroundCase{"Box",
                               [](GameObject& g) {
                                   // The box is 1 high and shifted down by 0.5, which puts its top
                                   // at -0.5 + 0.5 = 0.
                                   auto& box = g.AddComponent<BoxCollider2D>();
                                   box.SetSize({20.0f, 1.0f});
                                   box.SetOffset({0.0f, -0.5f});
                               }},
                    GroundCase{"ScaledBox",
                               [](GameObject& g) {
                                   // Scale applies to the offset as well as the size: the centre
                                   // moves to -0.5 * 2 = -1 and the default height of 1 becomes 2,
                                   // so the top is again at 0.
                                   g.GetTransform().SetLocalScale({20.0f, 2.0f, 1.0f});
                                   g.AddComponent<BoxCollider2D>().SetOffset({0.0f, -0.5f});
                               }},
                    GroundCase{"Edge",
                               [](GameObject& g) {
                                   // Two segments meet at x = 0, close to where the ball lands;
                                   // the check on x also demands that this joint does not nudge it
                                   // sideways.
                                   g.AddComponent<EdgeCollider2D>().SetPoints({{-10, 0}, {0, 0}, {10, 0}});
                               }},
                    GroundCase{"ConcavePolygon",
                               [](GameObject& g) {
                                   // A floor with two walls: the ball lands on the floor between them.
                                   g.AddComponent<PolygonCollider2D>().SetPath(
                                       0, {{-3, -1}, {3, -1}, {3, 2}, {2, 2}, {2, 0}, {-2, 0}, {-2, 2}, {-3, 2}});
                               }}),
    [](const testing::TestParamInfo<GroundCase>& param) { return param.param.name; });

struct MoveCase
{
    std::string name;
    RigidbodyType2D type;
};

class MoveTo : public PhysicsScene, public testing::WithParamInterface<MoveCase>
{};

// A requested move is only a target until the next step: the position still reads 0 after the
// calls. Covering 3 units in 0.02 s takes 150 units per second, and none of that speed may remain
// on the body. Gravity stays on, so the dynamic case must not pick up any fall speed during the
// move either.
TEST_P(MoveTo, ArrivesByTheEndOfTheNextStepAndKeepsItsVelocity)
{
    Rigidbody2D& body = Ball("Mover", {0.0f, 0.0f});
    body.SetBodyType(GetParam().type);
    Vector2 velocityBefore = body.GetVelocity();

    body.MovePosition({3.0f, 1.0f});
    body.MoveRotation(90.0f);
    EXPECT_FLOAT_EQ(body.GetPosition().x, 0.0f);
    Steps(1);

    EXPECT_FLOAT_EQ(body.GetPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(body.GetPosition().y, 1.0f);
    EXPECT_FLOAT_EQ(body.GetRotation(), 90.0f);
    EXPECT_NEAR(body.GetTransform().GetEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(body.GetTransform().GetPosition().x, 3.0f);
    EXPECT_EQ(body.GetVelocity(), velocityBefore);
    EXPECT_FLOAT_EQ(body.GetAngularVelocity(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Types, MoveTo,
                         testing::Values(MoveCase{"Kinematic", RigidbodyType2D::Kinematic},
                                         MoveCase{"Dynamic", RigidbodyType2D::Dynamic},
                                         MoveCase{"Static", RigidbodyType2D::Static}),
                         [](const testing::TestParamInfo<MoveCase>& param) { return param.param.name; });

TEST_F(PhysicsScene, KinematicMovePushesWhatIsInTheWay)
{
    Physics().SetGravity(Vector2::Zero());
    Rigidbody2D& pusher = Ball("Pusher", {0.0f, 0.0f});
    pusher.SetIsKinematic(true);
    Rigidbody2D& ball = Ball("Ball", {1.2f, 0.0f});

    // Targets 0.1 apart make the pusher travel at 5 units per second. It ends at x = 1, and two
    // balls of radius 0.5 cannot be closer than 1, so the other one must end near 2 or beyond; 1.9
    // leaves room for solver tolerance.
    for (int i = 1; i <= 10; ++i)
    {
        pusher.MovePosition({0.1f * static_cast<float>(i), 0.0f});
        Steps(1);
    }

    EXPECT_GT(ball.GetPosition().x, 1.9f);
}

TEST_F(PhysicsScene, ForceActsDuringOneStepAndImpulseAtOnce)
{
    Physics().SetGravity(Vector2::Zero());
    Rigidbody2D& body = Ball("Body", {0.0f, 0.0f});
    body.SetMass(2.0f);

    // 10 / 2 * 0.02 gives a velocity of 0.1 after the step.
    body.AddForce({10.0f, 0.0f});
    Steps(1);
    EXPECT_NEAR(body.GetVelocity().x, 10.0f / 2.0f * STEP, 1e-5f);
    // A second step without a new call must leave the velocity at 0.1, which shows that the force
    // was cleared after its step.
    Steps(1);
    EXPECT_NEAR(body.GetVelocity().x, 10.0f / 2.0f * STEP, 1e-5f);

    // An impulse divides by the mass without the step length, 4 / 2 = 2, and is read back before
    // any step runs.
    body.AddForce({0.0f, 4.0f}, ForceMode2D::Impulse);
    EXPECT_NEAR(body.GetVelocity().y, 2.0f, 1e-5f);
}

TEST_F(PhysicsScene, FixedStepAndGravityAreTakenAtRunTime)
{
    Physics().SetGravity({0.0f, -10.0f});
    Rigidbody2D& coarse = Ball("Coarse", {0.0f, 0.0f});
    Steps(1);
    float coarseDrop = coarse.GetPosition().y;

    // The same body is used again, so both its position and the speed from the first step have to
    // be reset; coarseDrop was saved before this.
    coarse.SetPosition({0.0f, 0.0f});
    coarse.SetVelocity(Vector2::Zero());
    // The frame stays 0.02 s long, so the next Steps(1) now runs two fixed steps instead of one.
    m_runtime.GetTime().SetFixedDeltaTime(0.01f);
    Steps(1);

    // Semi-implicit Euler: one step of 0.02 s drops g*0.0004, two of 0.01 s drop g*0.0003.
    EXPECT_NEAR(coarseDrop, -10.0f * 0.0004f, 1e-6f);
    EXPECT_NEAR(coarse.GetPosition().y, -10.0f * 0.0003f, 1e-6f);
    // The speed depends only on the time passed, -10 * 0.02 = -0.2, and not on how that time was
    // divided.
    EXPECT_NEAR(coarse.GetVelocity().y, -10.0f * 0.02f, 1e-5f);
}

TEST_F(PhysicsScene, SpinningBallLosesWholeTurnsButKeepsItsRotationSpinAndContact)
{
    // Frictionless, so the spin never turns into rolling and stays exactly as set.
    PhysicsMaterial2D slippery(0.0f, 0.0f);
    Ground().SetSharedMaterial(&slippery);
    Rigidbody2D& ball = Ball("Ball", {0.0f, 0.5f});
    ball.GetComponent<Collider2D>()->SetSharedMaterial(&slippery);
    // Any drag would shave the spin each step and break the exact comparison after the loop.
    ball.SetAngularDrag(0.0f);
    ball.GetGameObject().AddComponent<ContactRecorder>(m_log);
    // Lets the ball touch the ground first, so that the one enter line comes from before the spin.
    Steps(2);
    constexpr float SPIN = 1800.0f;
    ball.SetAngularVelocity(SPIN);

    // 25 turns: each step turns the rotation the game sees by exactly one step's spin.
    for (int i = 0; i < 250; ++i)
    {
        // One step turns 1800 * 0.02 = 36 degrees. The angle is read afresh before each step
        // because whole turns may have been taken off it; sine and cosine are the same with or
        // without them.
        const float expected = (ball.GetRotation() + SPIN * STEP) * Mathf::Deg2Rad;
        Steps(1);
        const Vector3 right = ball.GetTransform().Right();
        ASSERT_NEAR(right.x, std::cos(expected), 1e-4f) << "step " << i;
        ASSERT_NEAR(right.y, std::sin(expected), 1e-4f) << "step " << i;
        // The bound is 756 degrees, while an angle that kept its turns would reach 9000 by the
        // end.
        ASSERT_LE(std::abs(ball.GetRotation()), 720.0f + SPIN * STEP) << "step " << i;
    }
    EXPECT_FLOAT_EQ(ball.GetAngularVelocity(), SPIN);
    EXPECT_TRUE(ball.IsAwake());
    EXPECT_NEAR(ball.GetPosition().y, 0.5f, 0.01f);
    // Taking off turns must not rebuild the contact: that would add an exit or a second enter to
    // the log.
    EXPECT_EQ(m_log, std::vector<std::string>{"Ball collisionEnter:Ground"});
}

TEST_F(PhysicsScene, WrittenRotationIsTheBodysTurnWithANonNegativeW)
{
    Physics().SetGravity(Vector2::Zero());
    Rigidbody2D& body = Ball("Body", {0.0f, 0.0f});
    Steps(1);
    for (float degrees : {0.0f, 45.0f, 90.0f, 135.0f, 179.99f, 180.0f, -90.0f, -179.99f, 270.0f, 1000.0f, -7200.5f})
    {
        // The transform is read straight after this call, so the new angle has to reach it without
        // a step.
        body.SetRotation(degrees);
        const Quaternion rotation = body.GetTransform().GetRotation();
        const float half = 0.5f * degrees * Mathf::Deg2Rad;
        // A quaternion and its negative are the same rotation, and the one with w >= 0 is
        // expected. For 270 degrees the half angle is 135 with cosine -0.707, so both parts flip
        // to z = -0.707 and w = 0.707, the same as for -90.
        const float sign = std::cos(half) < 0.0f ? -1.0f : 1.0f;
        EXPECT_NEAR(rotation.z, sign * std::sin(half), 1e-5f) << degrees;
        EXPECT_NEAR(rotation.w, sign * std::cos(half), 1e-5f) << degrees;
        EXPECT_GE(rotation.w, 0.0f) << degrees;
        EXPECT_EQ(rotation.x, 0.0f);
        EXPECT_EQ(rotation.y, 0.0f);
    }
}

TEST_F(PhysicsScene, BodyTurnedByMoveRotationKeepsTheAngleItWasGiven)
{
    Physics().SetGravity(Vector2::Zero());
    Rigidbody2D& body = Ball("Body", {0.0f, 0.0f});
    for (int i = 1; i <= 40; ++i)
    {
        // The targets climb to 30 * 40 = 1200 degrees, over three turns. Unlike the freely
        // spinning ball, this body must keep them: with turns removed, the next target would lie
        // whole turns ahead.
        body.MoveRotation(30.0f * static_cast<float>(i));
        Steps(1);
    }
    EXPECT_NEAR(body.GetRotation(), 1200.0f, 1e-3f);
}

TEST_F(PhysicsScene, MovingTheTransformTeleportsTheBody)
{
    Physics().SetGravity(Vector2::Zero());
    Rigidbody2D& body = Ball("Body", {0.0f, 0.0f});
    Steps(1);

    body.GetTransform().SetPosition({5.0f, 5.0f, 0.0f});

    // No step has run since the transform was moved, so the query itself must see the pending
    // change.
    Collider2D* found = Physics().OverlapPoint({5.0f, 5.0f});
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetAttachedRigidbody(), &body);
    // The step must carry on from the new place and not write the old position back over it.
    Steps(1);
    EXPECT_FLOAT_EQ(body.GetPosition().x, 5.0f);
}

TEST_F(PhysicsScene, AMoveAfterQuietFramesReachesTheBodiesAndShapesBelowIt)
{
    // Frames without any change skip the walk over bodies and colliders; the first change after
    // them must still reach a sleeping body and a static shape through their parent.
    Ground();
    GameObject& board = Make("Board", {0.0f, 0.0f});
    // The post has no body, so its shape is static and can only follow the board through the
    // transform hierarchy.
    GameObject& post = m_runtime.CreateGameObject("Post", &board.GetTransform());
    post.GetTransform().SetLocalPosition({5.0f, 0.5f, 0.0f});
    CircleCollider2D& postShape = post.AddComponent<CircleCollider2D>();
    Rigidbody2D& ball = Ball("Ball", {0.0f, 1.0f});
    ball.GetTransform().SetParent(&board.GetTransform(), true);
    // Four seconds, enough for the ball to land and fall asleep; the ten steps further down are
    // the quiet frames.
    Steps(200);
    ASSERT_FALSE(ball.IsAwake());
    ASSERT_NEAR(ball.GetPosition().y, 0.5f, 0.03f);
    Steps(10);

    // Lifts both children by 3: the post goes from 0.5 to 3.5, and so does the ball. The ground is
    // not a child of the board and stays behind, so the ball has lost its support and must be
    // awake.
    board.GetTransform().SetPosition({0.0f, 3.0f, 0.0f});

    EXPECT_EQ(Physics().OverlapPoint({5.0f, 3.5f}), &postShape);
    EXPECT_EQ(Physics().OverlapPoint({5.0f, 0.5f}), nullptr);
    EXPECT_NEAR(ball.GetPosition().y, 3.5f, 0.03f);
    EXPECT_TRUE(ball.IsAwake());
}

TEST_F(PhysicsScene, ScaleSizesTheShapesAlsoWhenChangedLater)
{
    Ground();
    Rigidbody2D& ball = Ball("Ball", {0.0f, 3.0f});
    // The radius becomes 0.5 * 2 = 1, which is the resting height expected below.
    ball.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    Steps(100);
    EXPECT_NEAR(ball.GetPosition().y, 1.0f, 0.03f);

    // A circle cannot be stretched, so it takes the larger scale: 0.5 * 3 = 1.5. It grows while
    // resting, so its lower edge starts inside the ground and the contact has to push it up.
    ball.GetTransform().SetLocalScale({3.0f, 1.0f, 1.0f});
    Steps(100);
    EXPECT_NEAR(ball.GetPosition().y, 1.5f, 0.03f);
}

// size is the side of the box or the radius of the circle before scaling. errors is the exact
// number of error lines expected, and it also tells whether the shape may return at full scale.
struct ShrunkCase
{
    const char* name;
    bool box;
    float size;
    Vector3 scale;
    int errors;
};

class ShrunkShape : public PhysicsScene, public testing::WithParamInterface<ShrunkCase>
{};

// A body scaled to nothing (as a ball vanishing into a portal) has no shape until it grows again,
// without an error; a shape degenerate as configured is an error.
TEST_P(ShrunkShape, HasNoShapeAndReportsOnlyAConfiguredDegenerateSize)
{
    const ShrunkCase& c = GetParam();
    int errors = 0;
    // The callback holds a reference to the local counter, so it must be removed before the test
    // returns.
    int handle =
        Log::AddCallback([&errors](std::string_view, LogType type) { errors += type == LogType::Error ? 1 : 0; });
    GameObject& object = Make("Shape", {0.0f, 0.0f});
    object.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
    Collider2D* shape = nullptr;
    if (c.box)
    {
        auto& box = object.AddComponent<BoxCollider2D>();
        box.SetSize({c.size, c.size});
        shape = &box;
    }
    else
    {
        auto& circle = object.AddComponent<CircleCollider2D>();
        circle.SetRadius(c.size);
        shape = &circle;
    }
    object.GetTransform().SetLocalScale(c.scale);
    Steps(1);
    Log::RemoveCallback(handle);

    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(shape->GetShapeCount(), 0);
    object.GetTransform().SetLocalScale(Vector3::One());
    Steps(1);
    // At scale 1 the shrunk shapes have a usable size again, while a configured size of 0 stays 0
    // at any scale.
    EXPECT_EQ(shape->GetShapeCount(), c.errors == 0 ? 1 : 0) << "a shrunk shape comes back at full size";
}

// The second circle has an effective radius of 0.25 * 0.01 = 0.0025, not zero but below Box2D's
// linear slop of 0.005. The flattened box has lost only its height, which is enough to leave no
// area.
INSTANTIATE_TEST_SUITE_P(Shapes, ShrunkShape,
                         testing::Values(ShrunkCase{"CircleScaledToNothing", false, 0.25f, Vector3::Zero(), 0},
                                         ShrunkCase{"CircleScaledBelowTheSlop", false, 0.25f, {0.01f, 0.01f, 1.0f}, 0},
                                         ShrunkCase{"BoxFlattened", true, 1.0f, {1.0f, 0.0f, 1.0f}, 0},
                                         ShrunkCase{"CircleOfNoRadius", false, 0.0f, Vector3::One(), 1},
                                         ShrunkCase{"BoxOfNoSize", true, 0.0f, Vector3::One(), 1}),
                         [](const testing::TestParamInfo<ShrunkCase>& param) { return std::string(param.param.name); });

TEST_F(PhysicsScene, ChildColliderMovesWithItsBody)
{
    Physics().SetGravity(Vector2::Zero());
    GameObject& root = Make("Root", {0.0f, 0.0f});
    Rigidbody2D& body = root.AddComponent<Rigidbody2D>();
    GameObject& child = m_runtime.CreateGameObject("Collider", &root.GetTransform());
    child.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    CircleCollider2D& circle = child.AddComponent<CircleCollider2D>();
    body.SetVelocity({1.0f, 0.0f});

    // One second at 1 unit per second carries the child from x = 1 to x = 2. Its circle then
    // covers 1.5 to 2.5, so its starting point must be empty.
    Steps(50);

    EXPECT_EQ(circle.GetAttachedRigidbody(), &body);
    EXPECT_EQ(Physics().OverlapPoint({2.0f, 0.0f}), &circle);
    EXPECT_EQ(Physics().OverlapPoint({1.0f, 0.0f}), nullptr);
}

TEST_F(PhysicsScene, DeactivatingRemovesTheBodyAndReactivatingRestoresIt)
{
    Ground();
    Rigidbody2D& ball = Ball("Ball", {0.0f, 0.5f});
    Steps(5);
    ASSERT_NE(Physics().OverlapPoint({0.0f, 0.5f}), nullptr);

    // Queries must stop finding the ball at once, before the next step.
    ball.GetGameObject().SetActive(false);
    EXPECT_EQ(Physics().OverlapPoint({0.0f, 0.5f}), nullptr);
    Steps(5);

    ball.GetGameObject().SetActive(true);
    EXPECT_NE(Physics().OverlapPoint({0.0f, 0.5f}), nullptr);
    Steps(50);
    EXPECT_NEAR(ball.GetPosition().y, 0.5f, 0.03f);

    Ref<Rigidbody2D> ref = &ball;
    m_runtime.Destroy(&ball.GetGameObject());
    // Destroy is deferred, so frames have to run before the weak reference reads as null.
    Steps(2);
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(Physics().OverlapPoint({0.0f, 0.5f}), nullptr);
}

TEST_F(PhysicsScene, UnsimulatedBodyTakesNoPartInStepsOrQueries)
{
    Rigidbody2D& ball = Ball("Ball", {0.0f, 2.0f});
    ball.SetSimulated(false);
    Steps(10);
    EXPECT_FLOAT_EQ(ball.GetPosition().y, 2.0f);
    EXPECT_EQ(Physics().OverlapPoint({0.0f, 2.0f}), nullptr);

    ball.SetSimulated(true);
    Steps(10);
    // Ten steps from rest fall 9.81 * 0.0004 * (1 + 2 + ... + 10), about 0.22 units.
    EXPECT_LT(ball.GetPosition().y, 2.0f);
}

TEST_F(PhysicsScene, BodyAddedLaterTakesOverItsCollidersAndLeavesThemStaticWhenRemoved)
{
    GameObject& crate = Make("Crate", {0.0f, 3.0f});
    BoxCollider2D& box = crate.AddComponent<BoxCollider2D>();
    Steps(10);
    EXPECT_EQ(box.GetAttachedRigidbody(), nullptr);
    EXPECT_EQ(Physics().OverlapPoint({0.0f, 3.0f}), &box);

    // The collider is older than the body, so its existing shape has to change from static to part
    // of the new body.
    Rigidbody2D& body = crate.AddComponent<Rigidbody2D>();
    Steps(10);
    EXPECT_EQ(box.GetAttachedRigidbody(), &body);
    float fallen = crate.GetTransform().GetPosition().y;
    EXPECT_LT(fallen, 3.0f);

    // Only the body component goes. The collider must become static where the crate has fallen to,
    // not at the height of 3 where it was created.
    m_runtime.DestroyImmediate(&body);
    Steps(10);
    EXPECT_EQ(box.GetAttachedRigidbody(), nullptr);
    EXPECT_FLOAT_EQ(crate.GetTransform().GetPosition().y, fallen);
    EXPECT_EQ(Physics().OverlapPoint({0.0f, fallen}), &box);
}

TEST_F(PhysicsScene, NonFiniteTransformIsRefusedAndTheBodyKeepsItsPlace)
{
    int errors = 0;
    int handle =
        Log::AddCallback([&errors](std::string_view, LogType type) { errors += type == LogType::Error ? 1 : 0; });
    Rigidbody2D& ball = Ball("Ball", {1.0f, 2.0f});
    Steps(1);
    Vector2 before = ball.GetPosition();

    ball.GetTransform().SetPosition({std::nanf(""), 0.0f, 0.0f});
    Steps(1);
    Log::RemoveCallback(handle);

    EXPECT_EQ(errors, 1);
    // Only x is compared, because gravity goes on changing y.
    EXPECT_FLOAT_EQ(ball.GetPosition().x, before.x);
    // The bad value must not stay in the transform either, or it would reach the body again.
    EXPECT_TRUE(std::isfinite(ball.GetTransform().GetPosition().x));
    EXPECT_EQ(Physics().OverlapCircle({std::nanf(""), 0.0f}, 1.0f), nullptr);
}

struct PolygonCase
{
    const char* name;
    std::vector<Vector2> points;
    Vector2 scale;
    int shapes;
};

// A polygon Box2D would weld below three points aborts its hull; the builder leaves it out. Brought
// there by its transform's scale alone it is sound as configured, so it is left out quietly.
TEST_F(PhysicsScene, PolygonsThatWeldBelowThreePointsAreRefused)
{
    // The base is 1 wide. Scaled by 0.002 its two corners are 0.002 apart and merge, leaving two
    // points; scaled by 0.01 they are 0.01 apart and all three survive.
    const std::vector<Vector2> triangle = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 10.0f}};
    const PolygonCase cases[] = {
        {"triangle", triangle, {1.0f, 1.0f}, 1},
        {"two corners a hair apart once scaled", triangle, {0.002f, 1.0f}, 0},
        {"a thin triangle that keeps its corners", triangle, {0.01f, 1.0f}, 1},
        {"a sliver too small to hull", triangle, {0.002f, 0.002f}, 0},
    };
    for (const PolygonCase& c : cases)
    {
        int errors = 0;
        int handle =
            Log::AddCallback([&errors](std::string_view, LogType type) { errors += type == LogType::Error ? 1 : 0; });
        GameObject& object = Make(c.name, {0.0f, 0.0f});
        object.GetTransform().SetLocalScale(Vector3(c.scale.x, c.scale.y, 1.0f));
        PolygonCollider2D& polygon = object.AddComponent<PolygonCollider2D>();
        polygon.SetPoints(c.points);
        Steps(1);
        // The counter belongs to this pass of the loop, so its callback must go before the pass
        // ends.
        Log::RemoveCallback(handle);
        EXPECT_EQ(polygon.GetShapeCount(), c.shapes) << c.name;
        EXPECT_EQ(errors, 0) << c.name;
        // Clears the scene, so the next case does not share the origin with this shape.
        m_runtime.DestroyImmediate(&object);
    }
}

} // namespace
} // namespace engine::test
