/*
 * Runs the Box2D world behind the engine's colliders, bodies and hinges: registration, spatial
 * queries, stepping and contact callbacks. Changes to shapes and joints are queued, and Flush
 * builds them before the next step or query. Simulate brings transforms into the world, steps it,
 * puts resting groups to sleep, then collects and dispatches events. Box2D's contact hooks only
 * record into m_contacts and m_changedContacts during the step; user callbacks follow once it is
 * over, when the world may be changed again. Queries share one stamp counter, which reports a
 * collider of several shapes once.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include <box2d/box2d.h>
#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/B2Convert.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/IPhysicsCallbacks2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine
{

using detail::FromB2;
using detail::ToB2;

namespace
{

// Box2D's recommended iteration counts, which the engine's defaults match.
constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;

// Relies on the fixture's user data holding its Collider2D. The cast is there because Box2D's
// GetUserData is not const; nothing is changed through it.
Collider2D* ColliderOf(const b2Fixture& fixture)
{
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture&>(fixture).GetUserData().pointer);
}

// A layer out of range counts as the default one, so callers can index the mask table and shift by
// the result without checking again.
int LayerOf(const Collider2D& collider)
{
    int layer = collider.GetGameObject().GetLayer();
    return layer >= 0 && layer < Physics2D::LAYER_COUNT ? layer : Physics2D::DEFAULT_LAYER;
}

bool ValidLayer(int layer)
{
    if (layer >= 0 && layer < Physics2D::LAYER_COUNT)
    {
        return true;
    }
    Log::Error(fmt::format("[Physics2D] Layer {} is out of range", layer));
    return false;
}

/// Box2D's overlap test for two circles without its general distance search: the same centre
/// distance, radii and tolerance, so it answers exactly as b2TestOverlap does (group searches make
/// many circle queries among balls).
bool CirclesOverlap(const b2CircleShape& a, const b2Transform& placeA, const b2CircleShape& b,
                    const b2Transform& placeB)
{
    float distance = b2Distance(b2Mul(placeA, a.m_p), b2Mul(placeB, b.m_p));
    const float radii = a.m_radius + b.m_radius;
    // With radii 1 and 1, centres 2.5 apart leave a gap of 0.5 and do not overlap, while centres 2
    // apart or closer fall through to true.
    if (distance > radii && distance > b2_epsilon)
    {
        distance -= radii;
        return distance < 10.0f * b2_epsilon;
    }
    return true;
}

// Fills the gap with the last item instead of shifting the rest, so the order of the list is not
// kept. An item that is not in the list is ignored.
template <class T>
void EraseOne(std::vector<T*>& items, T* item)
{
    auto it = std::find(items.begin(), items.end(), item);
    if (it != items.end())
    {
        *it = items.back();
        items.pop_back();
    }
}

// Compares squared speeds to spare a square root; the angular threshold is in degrees, Box2D's
// velocity in radians. The comparisons are inclusive, so a threshold of 0 still accepts a body
// that does not move at all.
bool UnderSleepThresholds(const b2Body& body, const Physics2D::SleepSettings& sleep)
{
    const float linear = sleep.linearThreshold;
    return body.GetLinearVelocity().LengthSquared() <= linear * linear &&
           std::abs(body.GetAngularVelocity()) <= sleep.angularThreshold * Mathf::Deg2Rad;
}

} // namespace

/// Box2D's hooks into us: contact begin and end, the layer filter, and joints that die with a body.
class Physics2D::WorldListener final : public b2ContactListener, public b2ContactFilter, public b2DestructionListener
{
public:
    explicit WorldListener(Physics2D& physics) : m_physics(physics) {}

    void BeginContact(b2Contact* contact) override
    {
        m_physics.BeginContact(*contact->GetFixtureA(), *contact->GetFixtureB(), *contact);
    }
    void EndContact(b2Contact* contact) override
    {
        m_physics.EndContact(*contact->GetFixtureA(), *contact->GetFixtureB());
    }
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override
    {
        // Replaces Box2D's own category and mask filter, so the layer table alone decides whether
        // two fixtures may touch.
        return m_physics.ShouldCollide(*ColliderOf(*fixtureA), *ColliderOf(*fixtureB));
    }
    void SayGoodbye(b2Joint* joint) override
    {
        // Box2D calls this for joints it removes with one of their bodies, not for an explicit
        // DestroyJoint. The joint is already on its way out, so the hinge only forgets it, and
        // queues itself to be made again once both bodies exist.
        if (auto* hinge = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer))
        {
            hinge->m_joint = nullptr;
            m_physics.QueueJoint(*hinge);
        }
    }
    // Fixtures only die with bodies after their colliders let go of them.
    void SayGoodbye(b2Fixture*) override {}

private:
    Physics2D& m_physics;
};

Physics2D::Physics2D(Runtime& runtime)
    : m_runtime(runtime),
      m_listener(std::make_unique<WorldListener>(*this)),
      m_world(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f)))
{
    m_world->SetContactListener(m_listener.get());
    m_world->SetContactFilter(m_listener.get());
    m_world->SetDestructionListener(m_listener.get());
    b2BodyDef ground;
    // A default body definition is static and sits at the origin. This body carries the colliders
    // that have no Rigidbody2D and is the other end of hinges that hold at a world point.
    m_groundBody = m_world->CreateBody(&ground);
    // All bits set: every layer collides with every other until IgnoreLayerCollision clears a
    // pair.
    m_collisionMasks.fill(0xFFFFFFFFu);
    m_layerNames[0] = "Default";
    m_layerNames[1] = "TransparentFX";
    m_layerNames[IGNORE_RAYCAST_LAYER] = "Ignore Raycast";
    m_layerNames[4] = "Water";
    m_layerNames[5] = "UI";
}

Physics2D::~Physics2D()
{
    // Objects normally go first; anything still registered just forgets the world.
    for (Collider2D* collider : m_colliders)
    {
        // The fixtures belong to the world and go with it, so they are forgotten here, not
        // destroyed one by one.
        collider->m_fixtures.clear();
        collider->m_body = nullptr;
        collider->m_rigidbody = nullptr;
        collider->m_physics = nullptr;
    }
    for (HingeJoint2D* joint : m_joints)
    {
        joint->m_joint = nullptr;
        // With m_physics null, the hinge's own OnDisable and destructor no longer reach for this
        // object.
        joint->m_physics = nullptr;
    }
    for (Rigidbody2D* body : m_bodies)
    {
        body->m_body = nullptr;
        body->m_physics = nullptr;
    }
    // Detached before the world is torn down, so that no joint or contact callback arrives while
    // this object is going away.
    m_world->SetDestructionListener(nullptr);
    m_world->SetContactListener(nullptr);
}

Vector2 Physics2D::GetGravity() const
{
    return FromB2(m_world->GetGravity());
}

void Physics2D::SetGravity(Vector2 gravity)
{
    m_world->SetGravity(ToB2(gravity));
}

const std::string& Physics2D::LayerToName(int layer) const
{
    // Static because a reference is returned, which must outlive the call for a layer out of range
    // too.
    static const std::string none;
    return layer >= 0 && layer < LAYER_COUNT ? m_layerNames[static_cast<size_t>(layer)] : none;
}

int Physics2D::NameToLayer(std::string_view name) const
{
    for (int layer = 0; layer < LAYER_COUNT; ++layer)
    {
        // An empty name is refused, since it would otherwise match the first unnamed layer. When
        // two layers share a name, the lower one is found.
        if (!name.empty() && m_layerNames[static_cast<size_t>(layer)] == name)
        {
            return layer;
        }
    }
    return -1;
}

void Physics2D::SetLayerName(int layer, std::string name)
{
    if (ValidLayer(layer))
    {
        m_layerNames[static_cast<size_t>(layer)] = std::move(name);
    }
}

int Physics2D::GetMask(std::initializer_list<std::string_view> names) const
{
    std::uint32_t mask = 0;
    for (std::string_view name : names)
    {
        int layer = NameToLayer(name);
        // Unknown names add nothing to the mask. With the names set in the constructor, "Default"
        // and "Water" are layers 0 and 4 and give 1 | 16 = 17.
        if (layer >= 0)
        {
            mask |= 1u << layer;
        }
    }
    return static_cast<int>(mask);
}

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    if (!ValidLayer(layer1) || !ValidLayer(layer2))
    {
        return;
    }
    // The bit is written in both layers' masks, because ShouldCollide reads only the first
    // collider's row and must answer the same in either order. Ignoring 4 and 5 clears bit 5 in
    // mask 4 and bit 4 in mask 5.
    auto set = [ignore](std::uint32_t& mask, int layer) {
        mask = ignore ? (mask & ~(1u << layer)) : (mask | (1u << layer));
    };
    set(m_collisionMasks[static_cast<size_t>(layer1)], layer2);
    set(m_collisionMasks[static_cast<size_t>(layer2)], layer1);
    // Box2D keeps contacts it has already made; refiltering has it ask ShouldCollide about them
    // again.
    RefilterAll();
}

bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) const
{
    if (!ValidLayer(layer1) || !ValidLayer(layer2))
    {
        return false;
    }
    return (m_collisionMasks[static_cast<size_t>(layer1)] & (1u << layer2)) == 0;
}

int Physics2D::GetLayerCollisionMask(int layer) const
{
    return ValidLayer(layer) ? static_cast<int>(m_collisionMasks[static_cast<size_t>(layer)]) : 0;
}

bool Physics2D::ShouldCollide(const Collider2D& a, const Collider2D& b) const
{
    return (m_collisionMasks[static_cast<size_t>(LayerOf(a))] & (1u << LayerOf(b))) != 0;
}

void Physics2D::RefilterAll()
{
    // Marks the world as changed, so that Simulate does not skip the step in which Box2D acts on
    // the refiltered fixtures, even with every body asleep.
    Touch();
    for (Collider2D* collider : m_colliders)
    {
        for (b2Fixture* fixture : collider->m_fixtures)
        {
            fixture->Refilter();
        }
    }
}

// ---- Queries ----

bool Physics2D::Accepts(const Collider2D& collider, int layerMask) const
{
    // The first test drops colliders that have left this world. The mask is shifted as unsigned,
    // so that the top bit of a negative int mask works like the others.
    return collider.m_physics == this && (static_cast<std::uint32_t>(layerMask) & (1u << LayerOf(collider))) != 0 &&
           (m_queriesHitTriggers || !collider.m_isTrigger);
}

// Keeps NaN and infinity out of Box2D's tree and distance code. Callers then answer as if nothing
// was hit.
bool Physics2D::ValidQuery(std::initializer_list<float> values) const
{
    for (float value : values)
    {
        if (!std::isfinite(value))
        {
            Log::Error("[Physics2D] Query with a non-finite position or size ignored");
            return false;
        }
    }
    return true;
}

void Physics2D::PrepareQuery()
{
    // Box2D's world is locked while it steps, so fixtures cannot be created or destroyed; a query
    // made then sees the world as it stands.
    if (m_stepping)
    {
        return;
    }
    if (m_autoSyncTransforms)
    {
        SyncTransforms();
    }
    else
    {
        // Even without transform syncing, queued shape changes have to be in the world before it
        // is searched.
        Flush();
    }
}

template <class Test, class Sink>
void Physics2D::QueryArea(const b2AABB& area, int layerMask, Test&& test, Sink&& sink)
{
    PrepareQuery();
    // Taken after PrepareQuery and unique to this query: a collider that carries this stamp has
    // already been handed to the sink.
    unsigned stamp = ++m_queryStamp;
    struct Callback final : b2QueryCallback
    {
        Physics2D* physics;
        int mask;
        unsigned stamp;
        std::remove_reference_t<Test>* test;
        std::remove_reference_t<Sink>* sink;
        bool ReportFixture(b2Fixture* fixture) override
        {
            Collider2D* collider = ColliderOf(*fixture);
            // The cheap checks come before the exact test. The stamp is set only once the test has
            // passed, so when one shape of a collider misses, its other shapes still get their
            // turn.
            if (collider->m_queryStamp == stamp || !physics->Accepts(*collider, mask) || !(*test)(*fixture))
            {
                return true;
            }
            collider->m_queryStamp = stamp;
            // The sink's answer goes back to Box2D: true continues the search, false ends it.
            return (*sink)(*collider);
        }
    } callback;
    callback.physics = this;
    callback.mask = layerMask;
    callback.stamp = stamp;
    callback.test = &test;
    callback.sink = &sink;
    m_world->QueryAABB(&callback, area);
}

template <class Sink>
void Physics2D::QueryShape(const b2Shape& shape, const b2Transform& transform, int layerMask, Sink&& sink)
{
    b2AABB area;
    // The box search is a coarse first pass and can report fixtures that merely come near; the
    // test handed to QueryArea decides.
    shape.ComputeAABB(&area, transform, 0);
    QueryArea(
        area, layerMask,
        [&](const b2Fixture& fixture) {
            const b2Shape& other = *fixture.GetShape();
            const b2Transform& placed = fixture.GetBody()->GetTransform();
            if (shape.m_type == b2Shape::e_circle && other.m_type == b2Shape::e_circle)
            {
                return CirclesOverlap(static_cast<const b2CircleShape&>(shape), transform,
                                      static_cast<const b2CircleShape&>(other), placed);
            }
            return b2TestOverlap(&shape, 0, &other, 0, transform, placed);
        },
        sink);
}

template <class Sink>
void Physics2D::QueryPoint(Vector2 point, int layerMask, Sink&& sink)
{
    b2AABB area;
    // Grown by a hair on each side so that the search box is not empty; TestPoint then checks the
    // exact point.
    area.lowerBound = ToB2(point) - b2Vec2(b2_epsilon, b2_epsilon);
    area.upperBound = ToB2(point) + b2Vec2(b2_epsilon, b2_epsilon);
    QueryArea(
        area, layerMask, [point](const b2Fixture& fixture) { return fixture.TestPoint(ToB2(point)); }, sink);
}

namespace
{

// Writes into a fixed buffer, stopping the query once it is full.
struct BufferSink
{
    std::span<Ref<Collider2D>> results;
    int count = 0;
    bool operator()(Collider2D& collider)
    {
        // Writes before it looks at the size, so results must not be empty; the callers return 0
        // early in that case. With room for one, the first hit makes count 1 and the query stops.
        results[static_cast<size_t>(count++)] = &collider;
        return static_cast<size_t>(count) < results.size();
    }
};

b2CircleShape MakeCircle(float radius)
{
    b2CircleShape circle;
    // A negative radius is treated as 0, which leaves a circle the size of a point.
    circle.m_radius = std::max(radius, 0.0f);
    return circle;
}

b2PolygonShape MakeBox(Vector2 size)
{
    b2PolygonShape box;
    // SetAsBox takes half extents: a size of (2, 4) gives 1 and 2. The sign of the size is
    // dropped, and a zero side is raised to the epsilon, as a polygon needs some area.
    box.SetAsBox(std::max(std::fabs(size.x) * 0.5f, b2_epsilon), std::max(std::fabs(size.y) * 0.5f, b2_epsilon));
    // The query box should not carry the skin that Box2D adds to polygons for contacts.
    box.m_radius = 0.0f;
    return box;
}

b2Transform Place(Vector2 center, float degrees)
{
    return b2Transform(ToB2(center), b2Rot(degrees * Mathf::Deg2Rad));
}

} // namespace

int Physics2D::OverlapPointNonAlloc(Vector2 point, std::span<Ref<Collider2D>> results, int layerMask)
{
    if (results.empty() || !ValidQuery({point.x, point.y}))
    {
        return 0;
    }
    BufferSink sink{results};
    QueryPoint(point, layerMask, sink);
    return sink.count;
}

int Physics2D::OverlapCircleNonAlloc(Vector2 center, float radius, std::span<Ref<Collider2D>> results, int layerMask)
{
    if (results.empty() || !ValidQuery({center.x, center.y, radius}))
    {
        return 0;
    }
    BufferSink sink{results};
    QueryShape(MakeCircle(radius), Place(center, 0.0f), layerMask, sink);
    return sink.count;
}

int Physics2D::OverlapBoxNonAlloc(Vector2 center, Vector2 size, float angle, std::span<Ref<Collider2D>> results,
                                  int layerMask)
{
    if (results.empty() || !ValidQuery({center.x, center.y, size.x, size.y, angle}))
    {
        return 0;
    }
    BufferSink sink{results};
    QueryShape(MakeBox(size), Place(center, angle), layerMask, sink);
    return sink.count;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask)
{
    Ref<Collider2D> hit;
    // A buffer of one ends the search at the first accepted collider. Box2D's tree decides which
    // one that is, so with several overlaps it need not be the nearest.
    OverlapPointNonAlloc(point, std::span(&hit, 1), layerMask);
    return hit.Get();
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int layerMask)
{
    Ref<Collider2D> hit;
    OverlapCircleNonAlloc(center, radius, std::span(&hit, 1), layerMask);
    return hit.Get();
}

Collider2D* Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask)
{
    Ref<Collider2D> hit;
    OverlapBoxNonAlloc(center, size, angle, std::span(&hit, 1), layerMask);
    return hit.Get();
}

std::vector<Ref<Collider2D>> Physics2D::OverlapCircleAll(Vector2 center, float radius, int layerMask)
{
    std::vector<Ref<Collider2D>> hits;
    if (!ValidQuery({center.x, center.y, radius}))
    {
        return hits;
    }
    // The sink always continues, so every accepted collider is gathered, each one once thanks to
    // the query stamp.
    QueryShape(MakeCircle(radius), Place(center, 0.0f), layerMask, [&hits](Collider2D& collider) {
        hits.emplace_back(&collider);
        return true;
    });
    return hits;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask)
{
    std::vector<RaycastHit2D> hits;
    CastRay(origin, direction, distance, layerMask, false, hits);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, int layerMask)
{
    // The direction loses its length when it is normalised, so the length is passed separately:
    // (0, 0) to (3, 4) casts 5 units. Equal ends leave only the test for colliders around the
    // start.
    return Raycast(start, end - start, (end - start).Magnitude(), layerMask);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask)
{
    std::vector<RaycastHit2D> hits;
    CastRay(origin, direction, distance, layerMask, true, hits);
    return hits;
}

void Physics2D::CastRay(Vector2 origin, Vector2 direction, float distance, int layerMask, bool all,
                        std::vector<RaycastHit2D>& hits)
{
    // The distance is checked for NaN only, because infinity is a usable value here: it is cut to
    // MAX_CAST_DISTANCE below. A negative distance becomes 0 and finds only colliders around the
    // origin.
    if (!ValidQuery({origin.x, origin.y, direction.x, direction.y}) || std::isnan(distance))
    {
        return;
    }
    Vector2 unit = direction.Normalized();
    float length = std::min(std::max(distance, 0.0f), MAX_CAST_DISTANCE);
    // A ray that starts inside a collider hits it at once, facing back along the ray.
    QueryPoint(origin, layerMask, [&](Collider2D& collider) {
        RaycastHit2D& hit = hits.emplace_back();
        hit.point = origin;
        hit.normal = -unit;
        hit.collider = &collider;
        return all;
    });
    // A single cast is done once the origin lies in a collider, since nothing can be nearer.
    // Without a direction or a length there is no ray left to cast.
    if ((!all && !hits.empty()) || unit == Vector2::Zero() || length <= 0.0f)
    {
        return;
    }
    // The point query has left its stamp on the colliders around the origin. The ray callback
    // skips them by it, so their far shapes are not reported as further hits.
    unsigned insideStamp = m_queryStamp;

    struct Callback final : b2RayCastCallback
    {
        Physics2D* physics;
        int mask;
        bool all;
        unsigned insideStamp;
        float length;
        std::vector<RaycastHit2D> found;
        float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
        {
            Collider2D* collider = ColliderOf(*fixture);
            if (collider->m_queryStamp == insideStamp || !physics->Accepts(*collider, mask))
            {
                // Tells Box2D to ignore this fixture and carry on with the ray unchanged.
                return -1.0f;
            }
            if (!all)
            {
                // Returning the fraction below shortens the ray to this hit, so a later report can
                // only be as near or nearer and replaces it. For a ray of 10, a hit at fraction
                // 0.25 lies at distance 2.5 and the rest is no longer searched. When all hits are
                // wanted, 1 keeps the full length.
                found.clear();
            }
            found.push_back({FromB2(point), FromB2(normal), fraction * length, fraction, collider});
            return all ? 1.0f : fraction;
        }
    } callback;
    callback.physics = this;
    callback.mask = layerMask;
    callback.all = all;
    callback.insideStamp = insideStamp;
    callback.length = length;
    m_world->RayCast(&callback, ToB2(origin), ToB2(origin + unit * length));

    // Box2D reports fixtures in tree order, not by distance. The sort makes the first entry of
    // each collider its nearest, which is the one the loop below keeps; hits around the origin
    // stay in front.
    std::stable_sort(callback.found.begin(), callback.found.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
    // A collider made of several shapes is reported once, at its nearest one.
    for (RaycastHit2D& hit : callback.found)
    {
        bool seen = std::any_of(hits.begin(), hits.end(),
                                [&hit](const RaycastHit2D& other) { return other.collider == hit.collider; });
        if (!seen)
        {
            hits.push_back(std::move(hit));
        }
    }
}

// ---- Registration ----

void Physics2D::AddBody(Rigidbody2D& body)
{
    // Forgets the last walk, so that the next SyncTransforms visits all bodies and colliders even
    // if no transform has changed.
    m_walkedAt.reset();
    Touch();
    m_continuousChanged = true;
    m_bodies.push_back(&body);
    body.CreateBody(*this);
    if (body.HasPendingMoves())
    {
        AddMover(body);
    }
    // Colliders on or below this object may have been static or on a body further up; Flush looks
    // up their owner again.
    QueueCollidersBelow(body);
    // Hinges that found one of their bodies missing are tried again now that this one exists.
    for (HingeJoint2D* joint : m_joints)
    {
        if (&joint->GetGameObject() == &body.GetGameObject() || joint->m_connectedBody == &body)
        {
            QueueJoint(*joint);
        }
    }
}

void Physics2D::RemoveBody(Rigidbody2D& body)
{
    for (Collider2D* collider : m_colliders)
    {
        if (collider->m_rigidbody == &body)
        {
            // The fixtures go before the body does, since Box2D frees a body's fixtures with it
            // and m_fixtures would be left dangling. The queued colliders then move to a body
            // further up, or to the ground body.
            collider->DestroyFixtures();
            QueueCollider(*collider);
        }
    }
    body.DestroyBody();
    MarkGroupsChanged();
    EraseOne(m_bodies, &body);
    EraseOne(m_movers, &body);
    // The order of the awake list follows the bodies' for the rest sleep; it is rebuilt after the step.
    std::erase(m_awake, &body);
    m_walkedAt.reset();
    Touch();
    m_continuousChanged = true;
}

void Physics2D::AddCollider(Collider2D& collider)
{
    collider.m_physics = this;
    // Only registered and queued here; the fixtures are made in Flush, so further changes before
    // the next step or query cost no extra build.
    m_colliders.push_back(&collider);
    m_walkedAt.reset();
    QueueCollider(collider);
}

void Physics2D::RemoveCollider(Collider2D& collider)
{
    Touch();
    // The body that carried the fixtures has lost their share of its mass, which is worked out
    // again.
    Rigidbody2D* body = collider.DestroyFixtures();
    if (body)
    {
        body->ApplyMass();
    }
    // An entry still in the queue is skipped by Flush while this is null. A collider enabled again
    // before then keeps its old entry and is built from it.
    collider.m_physics = nullptr;
    EraseOne(m_colliders, &collider);
    m_walkedAt.reset();
}

void Physics2D::QueueCollider(Collider2D& collider)
{
    Touch();
    // The flag keeps a collider to one entry, however many changes it sees before the flush. The
    // queue holds Refs, as the collider may be destroyed while it waits.
    if (!collider.m_queued)
    {
        collider.m_queued = true;
        m_colliderQueue.emplace_back(&collider);
    }
}

void Physics2D::QueueCollidersBelow(Rigidbody2D& body)
{
    // May include colliders that belong to another body further down. Queueing them is harmless,
    // because Flush picks the nearest body for each one.
    for (Collider2D* collider : body.GetGameObject().GetComponentsInChildren<Collider2D>())
    {
        if (collider->m_physics == this)
        {
            QueueCollider(*collider);
        }
    }
}

void Physics2D::AddJoint(HingeJoint2D& joint)
{
    joint.m_physics = this;
    m_joints.push_back(&joint);
    QueueJoint(joint);
}

void Physics2D::RemoveJoint(HingeJoint2D& joint)
{
    Touch();
    // DestroyJoint reaches the world through m_physics, so that pointer is cleared only
    // afterwards.
    joint.DestroyJoint();
    joint.m_physics = nullptr;
    EraseOne(m_joints, &joint);
}

void Physics2D::AddMover(Rigidbody2D& body)
{
    // Listed once, so that a body's pending moves are started and finished once per step.
    if (std::find(m_movers.begin(), m_movers.end(), &body) == m_movers.end())
    {
        m_movers.push_back(&body);
    }
}

void Physics2D::QueueJoint(HingeJoint2D& joint)
{
    Touch();
    if (!joint.m_queued)
    {
        joint.m_queued = true;
        m_jointQueue.emplace_back(&joint);
    }
}

void Physics2D::Flush()
{
    if (!m_colliderQueue.empty())
    {
        std::vector<Ref<Collider2D>> queue;
        // The queue is emptied by the swap before any work is done, so that whatever is queued
        // during the rebuild waits in m_colliderQueue and does not disturb this loop.
        queue.swap(m_colliderQueue);
        std::vector<Rigidbody2D*> bodies;
        for (const Ref<Collider2D>& entry : queue)
        {
            Collider2D* collider = entry.Get();
            if (!collider)
            {
                continue;
            }
            // Cleared before the collider can be passed over, or one that has left the world could
            // not be queued again later.
            collider->m_queued = false;
            if (collider->m_physics != this)
            {
                continue;
            }
            collider->DestroyFixtures();
            Rigidbody2D* owner = nullptr;
            // Climbs from the collider's own object and stops at the first Rigidbody2D that has a
            // Box2D body. One without is passed over, and when none is found the ground body takes
            // the shapes.
            for (GameObject* object = &collider->GetGameObject(); object && !owner; object = object->GetParent())
            {
                Rigidbody2D* candidate = object->GetComponent<Rigidbody2D>();
                owner = candidate && candidate->m_body ? candidate : nullptr;
            }
            collider->CreateFixtures(owner ? *owner->m_body : *m_groundBody, owner);
            // Gathers each owner once, so that its mass is set after all of its queued colliders
            // are rebuilt: three colliders on one body mean one ApplyMass, not three.
            if (owner && std::find(bodies.begin(), bodies.end(), owner) == bodies.end())
            {
                bodies.push_back(owner);
            }
        }
        for (Rigidbody2D* body : bodies)
        {
            body->ApplyMass();
        }
    }
    if (!m_jointQueue.empty())
    {
        std::vector<Ref<HingeJoint2D>> queue;
        queue.swap(m_jointQueue);
        for (const Ref<HingeJoint2D>& entry : queue)
        {
            if (HingeJoint2D* joint = entry.Get())
            {
                // Cleared before CreateJoint, which may return without making a joint when a body
                // is missing; the hinge can then be queued again once that body arrives.
                joint->m_queued = false;
                if (joint->m_physics == this)
                {
                    joint->CreateJoint(*this);
                }
            }
        }
    }
}

// ---- Stepping ----

void Physics2D::SyncBodies()
{
    for (Rigidbody2D* body : m_bodies)
    {
        if (body->SyncFromTransform())
        {
            QueueCollidersBelow(*body);
        }
    }
}

// Checks the version number first, so a collider at rest costs no matrix comparison. A true answer
// records nothing here, as the caller queues the collider to be placed afresh.
bool Physics2D::StaticColliderMoved(Collider2D& collider)
{
    const Transform& transform = collider.GetTransform();
    const std::uint64_t version = transform.GetWorldVersion();
    if (version == collider.m_placedVersion)
    {
        return false;
    }
    // A new version can still read the same matrix (a write of equal values, or an ancestor moved
    // and back): then only the version moves on.
    if (transform.LocalToWorldMatrix() == collider.m_placedMatrix)
    {
        collider.m_placedVersion = version;
        return false;
    }
    return true;
}

void Physics2D::CheckColliders()
{
    for (Collider2D* collider : m_colliders)
    {
        // Colliders on a body move along with it, and queued ones are rebuilt anyway, so only
        // settled static ones are compared.
        if (!collider->m_rigidbody && !collider->m_queued && StaticColliderMoved(*collider))
        {
            QueueCollider(*collider);
        }
        // Nothing announces a layer change to the physics, so it is noticed here by comparison,
        // and Box2D is asked to filter the collider's contacts again.
        if (collider->m_filteredLayer != collider->GetGameObject().GetLayer())
        {
            Touch();
            collider->m_filteredLayer = collider->GetGameObject().GetLayer();
            for (b2Fixture* fixture : collider->m_fixtures)
            {
                fixture->Refilter();
            }
        }
    }
}

void Physics2D::SyncTransforms()
{
    // While no transform or layer changed, every body and collider still reads as last synced (a
    // resting board costs no walk over its balls). Changes made by the walk itself count for the next.
    const std::uint64_t placements = m_runtime.PlacementChanges();
    if (m_walkedAt != placements)
    {
        m_walkedAt = placements;
        SyncBodies();
        CheckColliders();
    }
    // Runs even when the walk was skipped, because changes to shapes and joints are queued without
    // any transform moving.
    Flush();
}

void Physics2D::Simulate(float step)
{
    // Written as a negation so that NaN is refused along with zero and negative steps. The second
    // test turns away a call made from inside a running step.
    if (!(step > 0.0f) || m_stepping)
    {
        return;
    }
    SyncTransforms();
    ChooseContinuousPhysics();
    for (Rigidbody2D* body : m_movers)
    {
        body->StartPendingMoves(step);
    }
    // With every body asleep and nothing changed since the last step, Box2D's step would find no
    // island to solve and no contact to update: the world stays exactly as it is.
    if (!m_awake.empty() || m_touched)
    {
        // Cleared before the step, so that changes made during or after it count for the next one.
        m_touched = false;
        ++m_worldChanges;
        // Set only around Box2D's own step: queries made meanwhile leave the locked world alone,
        // while callbacks sent afterwards may change it.
        m_stepping = true;
        m_world->Step(step, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
        m_stepping = false;
        FinishStep(step);
    }
    // Runs even when the step was skipped: contacts may have ended outside a step, when fixtures
    // were destroyed, and overlapping triggers still get their stay event while everything sleeps.
    CollectEvents();
    DispatchEvents();
}

void Physics2D::FinishStep(float step)
{
    for (Rigidbody2D* body : m_movers)
    {
        body->FinishPendingMoves();
    }
    m_movers.clear();
    // Both lists are refilled from m_bodies, so they hold only registered bodies, in the same
    // order.
    m_awake.clear();
    m_woken.clear();
    for (Rigidbody2D* body : m_bodies)
    {
        const bool woke = body->FinishStep();
        if (body->m_knownAwake)
        {
            m_awake.push_back(body);
        }
        else
        {
            body->m_restTime = 0.0f;
        }
        if (woke)
        {
            m_woken.emplace_back(body);
        }
    }
    // Comes before the notices, so that the group walk is over before a callback can add or remove
    // bodies.
    SleepRestingGroups(step);
    NotifyWoken();
}

void Physics2D::NotifyWoken()
{
    // The entries are Refs because one component's callback may destroy a body that is still
    // waiting for its own notice.
    for (const Ref<Rigidbody2D>& entry : m_woken)
    {
        // Still awake: the rest sleep cannot take a body that woke in this step.
        if (Rigidbody2D* body = entry.Get(); body != nullptr && body->m_knownAwake)
        {
            body->NotifyAwake();
        }
    }
    m_woken.clear();
}

void Physics2D::ChooseContinuousPhysics()
{
    // The bodies are searched only after the flag was raised. Any change to a body's detection
    // mode, type or enabled state has to raise it, or the old choice stays in force.
    if (!m_continuousChanged)
    {
        return;
    }
    m_continuousChanged = false;
    const bool wanted = std::any_of(m_bodies.begin(), m_bodies.end(), [](const Rigidbody2D* body) {
        return body->m_collisionDetection == CollisionDetectionMode2D::Continuous && body->m_body != nullptr &&
               body->m_body->GetType() == b2_dynamicBody && body->m_body->IsEnabled();
    });
    // Box2D has one switch for the whole world, so a single enabled dynamic body in Continuous
    // mode turns it on for all.
    m_world->SetContinuousPhysics(wanted);
}

bool Physics2D::IsContinuousPhysicsOn() const
{
    return m_world->GetContinuousPhysics();
}

bool Physics2D::IsResting(const Rigidbody2D& body) const
{
    // Looks at the present speed only, not at how long the body has been slow. One without a Box2D
    // body counts as resting.
    return body.m_body == nullptr || !body.m_body->IsAwake() || UnderSleepThresholds(*body.m_body, m_sleep);
}

void Physics2D::SleepRestingGroups(float step)
{
    // With neither threshold above zero, this way of falling asleep is off.
    if (!(m_sleep.linearThreshold > 0.0f) && !(m_sleep.angularThreshold > 0.0f))
    {
        return;
    }
    // Bodies asleep after the step had their rest time cleared; only the awake ones count on.
    for (Rigidbody2D* body : m_awake)
    {
        // One step above a threshold starts the count again. With a timeToSleep of 0.5 and steps
        // of 0.02, a body has to stay slow for about 25 steps in a row.
        body->m_restTime = UnderSleepThresholds(*body->m_body, m_sleep) ? body->m_restTime + step : 0.0f;
    }
    // A fresh number marks the bodies visited in this pass without having to clear marks left by
    // earlier ones.
    const unsigned stamp = ++m_groupStamp;
    // Stamps a body as it is pushed, so it enters the stack once even when several neighbours lead
    // to it. Static bodies are left out, otherwise everything on one floor would form a single
    // group; the ground body has no Rigidbody2D at all.
    auto visit = [this, stamp](b2Body* other) {
        auto* body = reinterpret_cast<Rigidbody2D*>(other->GetUserData().pointer);
        if (body != nullptr && other->GetType() != b2_staticBody && body->m_groupStamp != stamp)
        {
            body->m_groupStamp = stamp;
            m_groupStack.push_back(body);
        }
    };
    auto resting = [this](const Rigidbody2D& body) {
        return !body.m_body->IsAwake() || body.m_restTime >= m_sleep.timeToSleep;
    };
    // Box2D wakes whatever touches an awake body, so a group sleeps whole or not at all.
    bool slept = false;
    for (Rigidbody2D* seed : m_awake)
    {
        // A group can only sleep if all its awake members have rested long enough, so a body that
        // has not is no use as a starting point. A stamped one was already handled with an earlier
        // seed's group.
        if (seed->m_body == nullptr || seed->m_groupStamp == stamp || seed->m_restTime < m_sleep.timeToSleep)
        {
            continue;
        }
        // Nothing regrouped since the group's last walk found this body not resting, and it still
        // does not rest: the group stays awake, as a walk would find again.
        if (seed->m_restBlockerAt == m_groupChanges && !resting(*seed->m_restBlocker))
        {
            continue;
        }
        m_group.clear();
        visit(seed->m_body);
        Rigidbody2D* blocker = nullptr;
        while (!m_groupStack.empty())
        {
            Rigidbody2D* body = m_groupStack.back();
            m_groupStack.pop_back();
            m_group.push_back(body);
            // The one furthest from rest holds the group longest.
            if (!resting(*body) && (blocker == nullptr || body->m_restTime < blocker->m_restTime))
            {
                blocker = body;
            }
            for (b2ContactEdge* edge = body->m_body->GetContactList(); edge != nullptr; edge = edge->next)
            {
                const b2Contact& contact = *edge->contact;
                // Only contacts that can push tie bodies together; overlapping a trigger does not.
                if (contact.IsTouching() && contact.IsEnabled() && !contact.GetFixtureA()->IsSensor() &&
                    !contact.GetFixtureB()->IsSensor())
                {
                    visit(edge->other);
                }
            }
            // Joined bodies belong to one group whether they touch or not.
            for (b2JointEdge* edge = body->m_body->GetJointList(); edge != nullptr; edge = edge->next)
            {
                visit(edge->other);
            }
        }
        if (blocker != nullptr)
        {
            // Every member remembers the blocker, so in later steps whichever of them is tried
            // first can skip the walk.
            for (Rigidbody2D* body : m_group)
            {
                body->m_restBlocker = blocker;
                body->m_restBlockerAt = m_groupChanges;
            }
            continue;
        }
        for (Rigidbody2D* body : m_group)
        {
            body->m_body->SetAwake(false);
            // Updated together with Box2D's state, so that the cleanup of m_awake below and
            // NotifyWoken both see the body as asleep.
            body->m_knownAwake = false;
            body->m_restTime = 0.0f;
        }
        slept = true;
    }
    if (slept)
    {
        std::erase_if(m_awake, [](const Rigidbody2D* body) { return !body->m_knownAwake; });
    }
}

// ---- Contacts ----

void Physics2D::BeginContact(b2Fixture& fixtureA, b2Fixture& fixtureB, const b2Contact& contact)
{
    // A new contact may join two groups, so blockers remembered for the old grouping no longer
    // hold.
    MarkGroupsChanged();
    Collider2D* a = ColliderOf(fixtureA);
    Collider2D* b = ColliderOf(fixtureB);
    // Pairs are stored with the lower instance ID first, so either fixture order finds the same
    // entry: IDs 12 and 7 use the key {7, 12} and set swapped.
    bool swapped = a->GetInstanceID() > b->GetInstanceID();
    if (swapped)
    {
        std::swap(a, b);
    }
    auto [it, inserted] = m_contacts.try_emplace({a->GetInstanceID(), b->GetInstanceID()});
    Contact& state = it->second;
    if (inserted)
    {
        state.a = a;
        state.b = b;
        state.trigger = fixtureA.IsSensor() || fixtureB.IsSensor();
    }
    // Counts touching fixture pairs, as a collider may have several shapes. The increment comes
    // first in the condition so that it happens for each pair; only the first one of a new solid
    // contact records points and velocity.
    if (state.touching++ == 0 && !state.wasTouching && !state.trigger)
    {
        b2WorldManifold manifold;
        contact.GetWorldManifold(&manifold);
        // Box2D's normal points from fixture A to fixture B. The sign turns it, and the velocity
        // below, into values seen from the stored a: normal from a to b, velocity of a minus that
        // of b.
        float sign = swapped ? -1.0f : 1.0f;
        state.pointCount = std::min(contact.GetManifold()->pointCount, static_cast<int32>(Collision2D::MAX_CONTACTS));
        for (int i = 0; i < state.pointCount; ++i)
        {
            state.points[static_cast<size_t>(i)] = {FromB2(manifold.points[i]), FromB2(sign * manifold.normal),
                                                    manifold.separations[i]};
        }
        const b2Body* bodyA = fixtureA.GetBody();
        const b2Body* bodyB = fixtureB.GetBody();
        // Without a contact point, the middle between the two centres of mass stands in as the
        // place to measure the velocity.
        b2Vec2 at =
            state.pointCount > 0 ? manifold.points[0] : 0.5f * (bodyA->GetWorldCenter() + bodyB->GetWorldCenter());
        b2Vec2 relative = bodyA->GetLinearVelocityFromWorldPoint(at) - bodyB->GetLinearVelocityFromWorldPoint(at);
        state.relativeVelocity = FromB2(sign * relative);
    }
    // The flag puts a pair into the list once, even if it begins and ends several times before the
    // events are collected.
    if (!state.changed)
    {
        state.changed = true;
        m_changedContacts.push_back(it->first);
    }
}

void Physics2D::EndContact(b2Fixture& fixtureA, b2Fixture& fixtureB)
{
    MarkGroupsChanged();
    int idA = ColliderOf(fixtureA)->GetInstanceID();
    int idB = ColliderOf(fixtureB)->GetInstanceID();
    auto it = m_contacts.find({std::min(idA, idB), std::max(idA, idB)});
    if (it == m_contacts.end())
    {
        return;
    }
    Contact& state = it->second;
    // The entry stays in m_contacts even at zero, because CollectEvents still needs it to report
    // the exit and then erases it.
    state.touching = std::max(state.touching - 1, 0);
    if (!state.changed)
    {
        state.changed = true;
        m_changedContacts.push_back(it->first);
    }
}

void Physics2D::CollectEvents()
{
    m_events.clear();
    // Only trigger pairs that already entered can stay: a walk over them, not over every contact.
    for (const auto& [key, state] : m_enteredTriggers)
    {
        // A pair that has parted gets its exit from the loop below and no stay event beforehand.
        if (state->touching > 0)
        {
            m_events.push_back({EventKind::TriggerStay, *state});
        }
    }
    for (const auto& key : m_changedContacts)
    {
        // The key is always found: it is listed once, and its contact is erased only when its own
        // turn comes in this loop.
        auto it = m_contacts.find(key);
        Contact& state = it->second;
        state.changed = false;
        bool touching = state.touching > 0;
        EventKind enter = state.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter;
        EventKind exit = state.trigger ? EventKind::TriggerExit : EventKind::CollisionExit;
        // A contact that began and ended since the last collection has touching 0 and wasTouching
        // false, so it reports both enter and exit. One that parted and met again in that time
        // reports neither.
        if (!state.wasTouching)
        {
            m_events.push_back({enter, state});
        }
        if (!touching)
        {
            m_events.push_back({exit, state});
            // m_enteredTriggers points at the contact itself, so its entry goes before the contact
            // is erased.
            m_enteredTriggers.erase(key);
            m_contacts.erase(it);
            continue;
        }
        if (state.trigger && !state.wasTouching)
        {
            // Added after the stay loop has run, so the first stay comes one collection after the
            // enter. The stored address requires m_contacts to keep its elements in place as it
            // grows.
            m_enteredTriggers.emplace(key, &state);
        }
        state.wasTouching = true;
    }
    m_changedContacts.clear();
}

// The collision as the receiver (self) sees it; the contact was stored from a's side.
Collision2D Physics2D::Describe(Collider2D& self, Collider2D& other, const Contact& contact, bool selfIsA, bool enter)
{
    Collision2D collision;
    collision.collider = &other;
    collision.rigidbody = other.GetAttachedRigidbody();
    collision.gameObject = &other.GetGameObject();
    collision.otherCollider = &self;
    collision.otherRigidbody = self.GetAttachedRigidbody();
    if (enter)
    {
        // The stored normal runs from a to b, but a receiver expects it to point towards itself.
        // With a resting on top of b it is stored as (0, -1): a gets (0, 1) and b gets (0, -1).
        // The velocity is already right for a and is flipped for b.
        float sign = selfIsA ? 1.0f : -1.0f;
        collision.relativeVelocity = contact.relativeVelocity * sign;
        collision.contactCount = contact.pointCount;
        for (int i = 0; i < contact.pointCount; ++i)
        {
            ContactPoint2D point = contact.points[static_cast<size_t>(i)];
            point.normal = point.normal * -sign;
            collision.contacts[static_cast<size_t>(i)] = point;
        }
    }
    return collision;
}

void Physics2D::Deliver(const PendingEvent& event, bool toA)
{
    const Ref<Collider2D>& selfRef = toA ? event.contact.a : event.contact.b;
    const Ref<Collider2D>& otherRef = toA ? event.contact.b : event.contact.a;
    // Both colliders must still be alive, as each side's callbacks are handed the other one.
    if (!selfRef || !otherRef)
    {
        return;
    }
    const std::vector<std::pair<Ref<Component>, IPhysicsCallbacks2D*>>& found = ReceiversOf(*selfRef);
    if (found.empty())
    {
        return;
    }
    // A callback may add or remove components, which rebuilds the cached list.
    const std::vector<std::pair<Ref<Component>, IPhysicsCallbacks2D*>> receivers = found;
    for (const auto& [receiver, handler] : receivers)
    {
        // Anything destroyed by an earlier callback is left out.
        if (!receiver || !selfRef || !otherRef)
        {
            continue;
        }
        IPhysicsCallbacks2D& callbacks = *handler;
        switch (event.kind)
        {
        case EventKind::TriggerEnter: callbacks.OnTriggerEnter2D(*otherRef); break;
        case EventKind::TriggerStay: callbacks.OnTriggerStay2D(*otherRef); break;
        case EventKind::TriggerExit: callbacks.OnTriggerExit2D(*otherRef); break;
        case EventKind::CollisionEnter:
            callbacks.OnCollisionEnter2D(Describe(*selfRef, *otherRef, event.contact, toA, true));
            break;
        case EventKind::CollisionExit:
            callbacks.OnCollisionExit2D(Describe(*selfRef, *otherRef, event.contact, toA, false));
            break;
        }
    }
}

const std::vector<std::pair<Ref<Component>, IPhysicsCallbacks2D*>>& Physics2D::ReceiversOf(Collider2D& collider)
{
    const GameObject& own = collider.GetGameObject();
    const Rigidbody2D* body = collider.GetAttachedRigidbody();
    // Left null when the body sits on the collider's own object, so its components are not listed,
    // and called, twice.
    const GameObject* bodyObject = body && &body->GetGameObject() != &own ? &body->GetGameObject() : nullptr;
    Collider2D::Receivers& cache = collider.m_receivers;
    // The list is reused while both objects report the component versions it was built from and
    // the body's object is the same. This spares a dynamic_cast per component on each event.
    if (cache.ownVersion == own.ComponentsVersion() && cache.bodyObject == bodyObject &&
        (bodyObject == nullptr || cache.bodyVersion == bodyObject->ComponentsVersion()))
    {
        return cache.list;
    }
    cache.ownVersion = own.ComponentsVersion();
    cache.bodyObject = bodyObject;
    cache.bodyVersion = bodyObject ? bodyObject->ComponentsVersion() : 0;
    cache.list.clear();
    // The interface pointer is only used while its component's Ref still reads as alive.
    for (const GameObject* target : {&own, bodyObject})
    {
        for (size_t i = 0; target && i < target->ComponentCount(); ++i)
        {
            Component& component = target->GetComponentAt(i);
            if (auto* callbacks = dynamic_cast<IPhysicsCallbacks2D*>(&component))
            {
                cache.list.emplace_back(&component, callbacks);
            }
        }
    }
    return cache.list;
}

void Physics2D::DispatchEvents()
{
    // Delivered from a second buffer that keeps its room from step to step: a step allocates
    // nothing for its events.
    m_dispatching.swap(m_events);
    for (const PendingEvent& event : m_dispatching)
    {
        // The a side is told first. Deliver checks both Refs anew, so if a callback destroys
        // either collider, the b side is not called.
        Deliver(event, true);
        Deliver(event, false);
    }
    m_dispatching.clear();
}

} // namespace engine
