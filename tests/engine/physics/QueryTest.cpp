/*
 * Asks the physics world what lies at a point, in a circle or box, or along a line, and compares
 * the answers with distances worked out by hand. The fixture turns gravity off and names two
 * layers, and the tests place colliders and query them at once. No test runs a simulation step, so
 * a query has to see colliders, offsets and rotations set just before it. Layer masks and the
 * trigger switch then narrow what may be answered.
 */
#include <array>

#include "PhysicsScene.h"

namespace engine::test
{
namespace
{

// The layer names are set before each test body runs, so masks can be built either from a name or
// by shifting the layer number.
class Queries : public PhysicsScene
{
protected:
    static constexpr int GROUND_LAYER = 8;
    static constexpr int CHAIN_LAYER = 9;

    void SetUp() override
    {
        Physics().SetGravity(Vector2::Zero());
        Physics().SetLayerName(GROUND_LAYER, "Ground");
        Physics().SetLayerName(CHAIN_LAYER, "Chain");
    }

    /// A static circle of radius 0.5 on a layer.
    CircleCollider2D& Post(const std::string& name, Vector2 position, int layer = Physics2D::DEFAULT_LAYER)
    {
        GameObject& object = Make(name, position);
        object.SetLayer(layer);
        return object.AddComponent<CircleCollider2D>();
    }
};

// The count returned is the number of slots filled, not the number of colliders found: ten posts
// against a buffer of four answer 4, and an empty span answers 0.
TEST_F(Queries, NonAllocFillsTheBufferAndDropsTheRest)
{
    for (int i = 0; i < 10; ++i)
    {
        Post("Post" + std::to_string(i), {static_cast<float>(i) * 0.1f, 0.0f});
    }
    std::array<Ref<Collider2D>, 4> small;
    std::array<Ref<Collider2D>, 20> large;

    EXPECT_EQ(Physics().OverlapCircleNonAlloc({0.5f, 0.0f}, 1.0f, small), 4);
    EXPECT_EQ(Physics().OverlapCircleNonAlloc({0.5f, 0.0f}, 1.0f, large), 10);
    // Turned by 45 degrees the box reaches 0.141 along x, which is enough even for the farthest
    // post, whose rim passes through the box's centre.
    EXPECT_EQ(Physics().OverlapBoxNonAlloc({0.5f, 0.0f}, {0.2f, 0.2f}, 45.0f, large), 10);
    EXPECT_EQ(Physics().OverlapPointNonAlloc({0.5f, 0.0f}, small), 4);
    EXPECT_EQ(Physics().OverlapCircleNonAlloc({0.5f, 0.0f}, 1.0f, std::span<Ref<Collider2D>>{}), 0);
    // The last query into this buffer filled it to the end, so no slot may be null.
    for (const Ref<Collider2D>& hit : small)
    {
        EXPECT_NE(hit, nullptr);
    }
    EXPECT_EQ(Physics().OverlapCircleAll({0.5f, 0.0f}, 1.0f).size(), 10u);
}

// The probes sit where a bounding-box test and a true shape test disagree.
TEST_F(Queries, OverlapsTestTheShapesNotTheirBoxes)
{
    CircleCollider2D& post = Post("Post", {0.0f, 0.0f});
    GameObject& wall = Make("Wall", {3.0f, 0.0f});
    wall.GetTransform().SetEulerAngles({0.0f, 0.0f, 45.0f});
    wall.AddComponent<BoxCollider2D>();

    // Inside the circle's bounding box but outside the circle.
    EXPECT_EQ(Physics().OverlapPoint({0.45f, 0.45f}), nullptr);
    // (0.3, 0.3) is 0.424 from the centre, within the radius of 0.5, while (0.45, 0.45) above is
    // 0.636 away.
    EXPECT_EQ(Physics().OverlapPoint({0.3f, 0.3f}), &post);
    // The centre is 0.849 from the post's, which leaves 0.349 to its rim: a radius of 0.2 falls
    // short and 0.4 reaches it.
    EXPECT_EQ(Physics().OverlapCircle({0.6f, 0.6f}, 0.2f), nullptr);
    EXPECT_EQ(Physics().OverlapCircle({0.6f, 0.6f}, 0.4f), &post);
    // The turned box reaches 0.707 along the axes, not its corners.
    EXPECT_EQ(Physics().OverlapPoint({3.6f, 0.0f}), wall.GetComponent<BoxCollider2D>());
    // This point would be inside the box if it were not turned. Turned, the box holds points with
    // |x| + |y| up to 0.707 from its centre, and here the sum is 0.9.
    EXPECT_EQ(Physics().OverlapPoint({3.45f, 0.45f}), nullptr);
    // The wall's right tip is at 3.707. An upright 0.5 box starts at 3.75 and misses it; a 0.8 box
    // turned by 45 degrees starts at 3.434 and overlaps.
    EXPECT_EQ(Physics().OverlapBox({4.0f, 0.0f}, {0.5f, 0.5f}, 0.0f), nullptr);
    EXPECT_NE(Physics().OverlapBox({4.0f, 0.0f}, {0.8f, 0.8f}, 45.0f), nullptr);
}

TEST_F(Queries, CircleAgainstCircleAnswersWithBoxTwoDsTolerance)
{
    // A post of radius 0.5 at the origin, and a ball whose offset collider a quarter turn brings to (2, 1).
    CircleCollider2D& post = Post("Post", {0.0f, 0.0f});
    Rigidbody2D& ball = Ball("Ball", {2.0f, 0.0f});
    ball.SetGravityScale(0.0f);
    ball.GetTransform().SetEulerAngles({0.0f, 0.0f, 90.0f});
    CircleCollider2D& offset = *ball.GetGameObject().GetComponent<CircleCollider2D>();
    // The offset is in the body's own space, so the quarter turn takes (1, 0) to (0, 1) and adds
    // it to the ball's position.
    offset.SetOffset({1.0f, 0.0f});
    // Box2D counts shapes within ten epsilons (1.19e-6) of touching as overlapping.
    struct Case
    {
        Vector2 center;
        Collider2D* expected;
    };
    // The query radius of 0.25 and the post's 0.5 touch at a distance of 0.75. A further 0.000001
    // is within the tolerance and 0.000002 is not. The last case is 1.25 from the ball's collider
    // at (2, 1), but would hit if the offset were dropped or left unturned.
    const Case cases[] = {
        {{0.0f, 0.0f}, &post},      {{0.5f, 0.0f}, &post},        {{0.75f, 0.0f}, &post},
        {{0.750001f, 0.0f}, &post}, {{0.750002f, 0.0f}, nullptr}, {{-0.75f, 0.0f}, &post},
        {{2.0f, 1.7f}, &offset},    {{2.0f, 1.750002f}, nullptr}, {{2.75f, 0.0f}, nullptr},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Physics().OverlapCircle(c.center, 0.25f), c.expected) << c.center.x << ", " << c.center.y;
    }
}

// Four colliders share one spot, so just the mask and the trigger switch decide which are
// answered. Single-layer masks make the expected collider unique.
TEST_F(Queries, LayerMasksAndTriggersFilterHits)
{
    CircleCollider2D& ground = Post("Ground", {0.0f, 0.0f}, GROUND_LAYER);
    CircleCollider2D& chain = Post("Chain", {0.0f, 0.0f}, CHAIN_LAYER);
    CircleCollider2D& hidden = Post("Hidden", {0.0f, 0.0f}, Physics2D::IGNORE_RAYCAST_LAYER);
    CircleCollider2D& trigger = Post("Trigger", {0.0f, 0.0f});
    trigger.SetIsTrigger(true);
    std::array<Ref<Collider2D>, 8> hits;

    EXPECT_EQ(Physics().OverlapPoint({0.0f, 0.0f}, Physics().GetMask({"Chain"})), &chain);
    EXPECT_EQ(Physics().OverlapPoint({0.0f, 0.0f}, 1 << GROUND_LAYER), &ground);
    EXPECT_EQ(Physics().OverlapPointNonAlloc({0.0f, 0.0f}, hits), 3) << "Ignore Raycast is not in the default mask";
    EXPECT_EQ(Physics().OverlapPointNonAlloc({0.0f, 0.0f}, hits, Physics2D::ALL_LAYERS), 4);
    EXPECT_EQ(Physics().OverlapPoint({0.0f, 0.0f}, 1 << Physics2D::IGNORE_RAYCAST_LAYER), &hidden);

    // The trigger is the one collider on the default layer, so leaving triggers out empties the
    // answer.
    Physics().SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics().OverlapPoint({0.0f, 0.0f}, 1 << Physics2D::DEFAULT_LAYER), nullptr);
}

TEST_F(Queries, LinecastAnswersTheFirstHitOnTheMaskedLayers)
{
    Post("Near", {2.0f, 0.0f}, CHAIN_LAYER);
    CircleCollider2D& far = Post("Far", {5.0f, 0.0f}, GROUND_LAYER);

    RaycastHit2D any = Physics().Linecast({0.0f, 0.0f}, {10.0f, 0.0f});
    ASSERT_TRUE(any);
    EXPECT_EQ(any.collider->GetGameObject().GetName(), "Near");
    // The near post's rim is at 2 - 0.5 = 1.5, which on a line of length 10 is a fraction of 0.15.
    // The normal faces back towards the start.
    EXPECT_NEAR(any.point.x, 1.5f, 1e-4f);
    EXPECT_NEAR(any.fraction, 0.15f, 1e-4f);
    EXPECT_NEAR(any.distance, 1.5f, 1e-4f);
    EXPECT_NEAR(any.normal.x, -1.0f, 1e-4f);

    // The mask makes the cast pass through the nearer post instead of ending there.
    RaycastHit2D masked = Physics().Linecast({0.0f, 0.0f}, {10.0f, 0.0f}, 1 << GROUND_LAYER);
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked.collider, &far);
    EXPECT_NEAR(masked.point.x, 4.5f, 1e-4f);

    // The line ends at 1, short of the rim at 1.5.
    EXPECT_FALSE(Physics().Linecast({0.0f, 0.0f}, {1.0f, 0.0f}));
    EXPECT_FALSE(Physics().Linecast({0.0f, 0.0f}, {10.0f, 0.0f}, Physics().GetMask({"Water"})));
}

// A ray that starts inside a collider reports it at fraction 0 instead of skipping it or finding
// its far side.
TEST_F(Queries, RaycastStartingInsideHitsAtOnceAndRaycastAllSortsByDistance)
{
    Post("A", {0.0f, 0.0f});
    Post("B", {3.0f, 0.0f});
    Post("C", {6.0f, 0.0f});

    RaycastHit2D inside = Physics().Raycast({0.0f, 0.0f}, {1.0f, 0.0f});
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside.collider->GetGameObject().GetName(), "A");
    EXPECT_FLOAT_EQ(inside.fraction, 0.0f);

    std::vector<RaycastHit2D> all = Physics().RaycastAll({-2.0f, 0.0f}, {1.0f, 0.0f}, 8.0f);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->GetGameObject().GetName(), "A");
    EXPECT_EQ(all[1].collider->GetGameObject().GetName(), "B");
    EXPECT_EQ(all[2].collider->GetGameObject().GetName(), "C");
    // From x = -2 the posts' rims are at distances 1.5, 4.5 and 7.5, so the last is still within
    // the ray's length of 8.
    EXPECT_NEAR(all[2].distance, 7.5f, 1e-4f);
    EXPECT_NEAR(all[2].fraction, 7.5f / 8.0f, 1e-4f);
}

TEST_F(Queries, ConcavePolygonIsHitOnlyWhereItHasArea)
{
    GameObject& cup = Make("Cup", {0.0f, 0.0f});
    PolygonCollider2D& polygon = cup.AddComponent<PolygonCollider2D>();
    // A floor one unit thick with a wall at either end. The corners at (2, 0) and (-2, 0) are
    // reflex, so one convex shape cannot hold it.
    polygon.SetPath(0, {{-3, -1}, {3, -1}, {3, 2}, {2, 2}, {2, 0}, {-2, 0}, {-2, 2}, {-3, 2}});

    EXPECT_GT(polygon.GetShapeCount(), 1);
    // In the hollow between the walls: inside the bounds and the convex hull, but outside the
    // outline.
    EXPECT_EQ(Physics().OverlapPoint({0.0f, 1.0f}), nullptr);
    EXPECT_EQ(Physics().OverlapPoint({0.0f, -0.5f}), &polygon);
    EXPECT_EQ(Physics().OverlapPoint({2.5f, 1.5f}), &polygon);
    // The ray crosses both walls, which belong to different shapes of the same collider.
    EXPECT_EQ(Physics().RaycastAll({-4.0f, 1.0f}, {1.0f, 0.0f}, 8.0f).size(), 1u) << "one hit per collider";
    Rect bounds = polygon.GetBounds();
    // The tolerance leaves room for the thin skin Box2D keeps around polygons.
    EXPECT_NEAR(bounds.XMin(), -3.0f, 0.02f);
    EXPECT_NEAR(bounds.YMax(), 2.0f, 0.02f);
}

TEST_F(Queries, LayerNamesCanBeSetAndLookedUp)
{
    EXPECT_EQ(Physics().NameToLayer("Default"), 0);
    EXPECT_EQ(Physics().NameToLayer("Ignore Raycast"), Physics2D::IGNORE_RAYCAST_LAYER);
    // A second instance shows that the names given in SetUp belong to one physics world and are
    // not shared.
    const Physics2D fresh(m_runtime);
    EXPECT_EQ(fresh.LayerToName(GROUND_LAYER), "") << "the game names its own layers";
    EXPECT_EQ(Physics().NameToLayer("Ground"), GROUND_LAYER);
    EXPECT_EQ(Physics().NameToLayer("Chain"), CHAIN_LAYER);
    EXPECT_EQ(Physics().NameToLayer("Nope"), -1);
    Physics().SetLayerName(12, "Balls");
    EXPECT_EQ(Physics().LayerToName(12), "Balls");
    // Unknown names add no bit. Their lookup answers -1, which must not be used as a shift count.
    EXPECT_EQ(Physics().GetMask({"Balls", "Ground", "Nope"}), (1 << 12) | (1 << GROUND_LAYER));
    // Layers are bits of a 32-bit mask, so 31 is the highest. Naming layer 32 is ignored, and
    // reading it gives an empty name.
    Physics().SetLayerName(32, "Out");
    EXPECT_EQ(Physics().LayerToName(32), "");
}

} // namespace
} // namespace engine::test
