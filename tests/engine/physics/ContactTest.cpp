/*
 * Checks which contact callbacks arrive, in what order and with what data, how layer settings
 * start and stop contacts, and what happens when a callback destroys an object. Recorders on the
 * objects append to one shared log, each line starting with the receiver's name, and Only picks
 * out the lines of one receiver. Final positions back up the log: a ball near 0.5 rests on the
 * ground, and one below -2 has dropped past it.
 */
#include <algorithm>

#include "PhysicsScene.h"

namespace engine::test
{
namespace
{

constexpr int GROUND_LAYER = 8;
constexpr int BALL_LAYER = 12;

// Keeps the log's order. The space after the name matters: without it, "Ball" would also match the
// lines of "BallRoot".
std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& receiver)
{
    std::vector<std::string> out;
    std::copy_if(log.begin(), log.end(), std::back_inserter(out),
                 [&](const std::string& line) { return line.rfind(receiver + " ", 0) == 0; });
    return out;
}

// ignore holds from the start, ignoreAfterLanding sets in once the ball has come to rest, and
// resting tells whether the ball is still on the ground at the end.
struct MatrixCase
{
    std::string name;
    bool ignore;
    bool ignoreAfterLanding;
    bool resting;
};

class LayerMatrix : public PhysicsScene, public testing::WithParamInterface<MatrixCase>
{};

TEST_P(LayerMatrix, IgnoredLayerPairsDoNotTouch)
{
    const MatrixCase& c = GetParam();
    Ground().GetGameObject().SetLayer(GROUND_LAYER);
    Rigidbody2D& ball = Ball("Ball", {0.0f, 1.0f});
    ball.GetGameObject().SetLayer(BALL_LAYER);
    ball.GetGameObject().AddComponent<ContactRecorder>(m_log);
    Physics().IgnoreLayerCollision(BALL_LAYER, GROUND_LAYER, c.ignore);
    Steps(60);
    if (c.ignoreAfterLanding)
    {
        // The layers are swapped compared with the first call, since a pair must count the same in
        // either order. The ball has rested for most of a second and may be asleep; nothing here
        // wakes it, so the new setting alone must end the contact and let it fall.
        Physics().IgnoreLayerCollision(GROUND_LAYER, BALL_LAYER);
        Steps(60);
    }

    EXPECT_EQ(Physics().GetIgnoreLayerCollision(GROUND_LAYER, BALL_LAYER), c.ignore || c.ignoreAfterLanding);
    EXPECT_EQ(Physics().GetIgnoreLayerCollision(BALL_LAYER, GROUND_LAYER), c.ignore || c.ignoreAfterLanding);
    EXPECT_FALSE(Physics().GetIgnoreLayerCollision(BALL_LAYER, BALL_LAYER));
    if (c.resting)
    {
        EXPECT_NEAR(ball.GetPosition().y, 0.5f, 0.03f);
    }
    else
    {
        EXPECT_LT(ball.GetPosition().y, -2.0f);
    }
    // Resting adds no lines: an ignored pair logs nothing, a landing logs its enter, and a pair
    // ignored after the landing logs an enter and an exit.
    EXPECT_EQ(Only(m_log, "Ball").size(), c.ignore ? 0u : (c.ignoreAfterLanding ? 2u : 1u));
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerMatrix,
                         testing::Values(MatrixCase{"Collides", false, false, true},
                                         MatrixCase{"Ignored", true, false, false},
                                         MatrixCase{"IgnoredWhileResting", false, true, false}),
                         [](const testing::TestParamInfo<MatrixCase>& param) { return param.param.name; });

TEST_F(PhysicsScene, ChangingAnObjectsLayerRefiltersItsContacts)
{
    Ground().GetGameObject().SetLayer(GROUND_LAYER);
    Rigidbody2D& ball = Ball("Ball", {0.0f, 1.0f});
    // The ball is not on BALL_LAYER yet, so it still lands; the rule applies only once its layer
    // changes.
    Physics().IgnoreLayerCollision(BALL_LAYER, GROUND_LAYER);
    Steps(40);
    ASSERT_NEAR(ball.GetPosition().y, 0.5f, 0.03f);

    ball.GetGameObject().SetLayer(BALL_LAYER);
    // Wakes the ball by hand, so the test is about the new filter and not about whether a layer
    // change wakes a body.
    ball.WakeUp();
    Steps(60);
    EXPECT_LT(ball.GetPosition().y, -2.0f);
}

TEST_F(PhysicsScene, TriggerEntersStaysAndExitsInOrder)
{
    Physics().SetGravity(Vector2::Zero());
    GameObject& zone = Make("Zone", {0.0f, 0.0f});
    zone.AddComponent<BoxCollider2D>().SetIsTrigger(true);
    zone.AddComponent<ContactRecorder>(m_log);
    Rigidbody2D& ball = Ball("Ball", {-3.0f, 0.0f});
    ball.GetGameObject().AddComponent<ContactRecorder>(m_log);
    // At 0.1 units per step the ball first touches at x = -1, after 20 steps, and leaves at x = 1,
    // after 40; the other 20 make sure the exit is seen.
    ball.SetVelocity({5.0f, 0.0f});

    Steps(60);

    EXPECT_FLOAT_EQ(ball.GetVelocity().x, 5.0f) << "a trigger does not push";
    for (const auto& [receiver, other] : {std::pair{"Ball", "Zone"}, std::pair{"Zone", "Ball"}})
    {
        std::vector<std::string> seen = Only(m_log, receiver);
        // Has to stop the test on failure: front and back need entries, and size() - 2 would wrap
        // around below two.
        ASSERT_GE(seen.size(), 3u);
        std::string prefix = std::string(receiver) + " ";
        EXPECT_EQ(seen.front(), prefix + "triggerEnter:" + other);
        EXPECT_EQ(seen.back(), prefix + "triggerExit:" + other);
        // The ball overlaps the 1 unit wide zone for 2 units of travel: 0.4 s, 20 steps.
        EXPECT_NEAR(static_cast<double>(seen.size() - 2), 20.0, 1.0);
        for (size_t i = 1; i + 1 < seen.size(); ++i)
        {
            EXPECT_EQ(seen[i], prefix + "triggerStay:" + other);
        }
    }
}

TEST_F(PhysicsScene, CollisionReportsImpactVelocityContactsAndReachesTheBodyObject)
{
    BoxCollider2D& ground = Ground();
    ContactRecorder& groundLog = ground.GetGameObject().AddComponent<ContactRecorder>(m_log);
    GameObject& root = Make("BallRoot", {0.0f, 5.5f});
    Rigidbody2D& body = root.AddComponent<Rigidbody2D>();
    ContactRecorder& rootLog = root.AddComponent<ContactRecorder>(m_log);
    // The collider sits on a child of the body's object. Both objects must hear of the collision
    // once, while the ground is told of the child, which owns the collider.
    GameObject& child = m_runtime.CreateGameObject("Collider", &root.GetTransform());
    child.AddComponent<CircleCollider2D>();
    child.AddComponent<ContactRecorder>(m_log);

    Steps(100);

    EXPECT_EQ(Only(m_log, "BallRoot"), std::vector<std::string>{"BallRoot collisionEnter:Ground"});
    EXPECT_EQ(Only(m_log, "Collider"), std::vector<std::string>{"Collider collisionEnter:Ground"});
    EXPECT_EQ(Only(m_log, "Ground"), std::vector<std::string>{"Ground collisionEnter:Collider"});

    // Falling 5 units under 9.81 gives about 9.9 units per second at the impact.
    const Collision2D& hit = rootLog.lastEnter;
    EXPECT_NEAR(hit.relativeVelocity.y, -9.9f, 0.25f);
    EXPECT_NEAR(hit.relativeVelocity.x, 0.0f, 1e-4f);
    // otherRigidbody is the receiver's own body; rigidbody and collider describe the other side.
    // The ground has no body, hence the null.
    EXPECT_EQ(hit.otherRigidbody, &body);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.collider, &ground);
    ASSERT_EQ(hit.contactCount, 1);
    EXPECT_NEAR(hit.GetContact(0).point.y, 0.0f, 0.25f);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-4f);
    // The ground sees the same impact from its side, so velocity and normal change sign.
    EXPECT_NEAR(groundLog.lastEnter.relativeVelocity.y, 9.9f, 0.25f);
    EXPECT_NEAR(groundLog.lastEnter.GetContact(0).normal.y, -1.0f, 1e-4f);

    m_log.clear();
    // Switching the collider off ends the contact without any movement, and the exit arrives with
    // the next step.
    ground.SetEnabled(false);
    Steps(1);
    EXPECT_EQ(Only(m_log, "BallRoot"), std::vector<std::string>{"BallRoot collisionExit:Ground"});
}

/// Destroys the other object at once from inside its own contact callback.
class Bomb : public Component, public IPhysicsCallbacks2D
{
public:
    void OnCollisionEnter2D(const Collision2D& collision) override
    {
        // Takes effect in the middle of callback delivery, so the other side of this contact may
        // be gone before its own turn comes.
        GetRuntime().DestroyImmediate(collision.gameObject);
    }
    // Removes its own object, but deferred, so the callback can return to a component that still
    // exists.
    void OnTriggerEnter2D(Collider2D&) override { GetRuntime().Destroy(&GetGameObject()); }
};

TEST_F(PhysicsScene, DestroyingInsideACallbackSkipsTheDestroyedSide)
{
    // The ball is made first so that its callbacks run before the ground's.
    Rigidbody2D& ball = Ball("Ball", {0.0f, 1.0f});
    ball.GetGameObject().AddComponent<Bomb>();
    Ground().GetGameObject().AddComponent<ContactRecorder>(m_log);

    Steps(60);

    // The recorder went with the ground before its turn, so not even the enter may be logged.
    EXPECT_TRUE(m_log.empty());
    EXPECT_LT(ball.GetPosition().y, -2.0f) << "the ground is gone";
}

TEST_F(PhysicsScene, DeferredDestroyFromATriggerRemovesTheBodyCleanly)
{
    Physics().SetGravity(Vector2::Zero());
    GameObject& zone = Make("Zone", {0.0f, 0.0f});
    zone.AddComponent<CircleCollider2D>().SetIsTrigger(true);
    zone.AddComponent<ContactRecorder>(m_log);
    // The circles touch at x = -1, after about 10 of the 30 steps.
    Rigidbody2D& ball = Ball("Ball", {-2.0f, 0.0f});
    ball.GetGameObject().AddComponent<Bomb>();
    ball.SetVelocity({5.0f, 0.0f});
    Ref<Rigidbody2D> ref = &ball;

    Steps(30);

    EXPECT_EQ(ref, nullptr);
    // The zone hears of the ball's arrival but gets no stay or exit for a ball that has been
    // destroyed.
    EXPECT_EQ(m_log, std::vector<std::string>{"Zone triggerEnter:Ball"});
    // Without the destruction the ball would now be at x = 1, well inside this circle.
    EXPECT_EQ(Physics().OverlapCircle(Vector2::Zero(), 3.0f), zone.GetComponent<CircleCollider2D>());
}

} // namespace
} // namespace engine::test
