/*
 * Turns a collider's local shapes into fixtures on a Box2D body and answers queries from them.
 * Setters store a value and queue the collider with Physics2D instead of touching fixtures.
 * CreateFixtures has BuildShapes describe the shapes to a FixtureBuilder, which maps them into
 * body space, drops degenerate ones and fills m_fixtures; DestroyFixtures undoes this. Queries
 * call PrepareQuery before they read m_fixtures.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <box2d/box2d.h>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/B2Convert.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonDecomposer.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine
{

using detail::FromB2;
using detail::ToB2;

namespace
{
// The distance below which b2PolygonShape::Set takes two points as one.
constexpr float WELD_DISTANCE = 0.5f * b2_linearSlop;
} // namespace

/// Maps shapes from the collider's local space into its body's and makes the fixtures.
class Collider2D::FixtureBuilder final : public Collider2D::ShapeBuilder
{
public:
    FixtureBuilder(Collider2D& collider, b2Body& body)
        : m_collider(collider), m_body(body), m_toWorld(collider.GetTransform().LocalToWorldMatrix())
    {
        Vector3 scale = collider.GetTransform().GetLossyScale();
        // A Box2D circle cannot become an ellipse, so one factor has to serve both axes. Mirroring
        // makes a scale negative, hence fabs: (2, -3) gives 3.
        m_radiusScale = std::max(std::fabs(scale.x), std::fabs(scale.y));
        m_shrunk = std::min(std::fabs(scale.x), std::fabs(scale.y)) < 1.0f;
    }

    void AddCircle(Vector2 center, float radius) override
    {
        float scaled = radius * m_radiusScale;
        // Written as a negated > so that NaN is rejected too. With the default slop of 0.005,
        // radius 0.5 at scale 0.001 becomes 0.0005 and is dropped, quietly because the unscaled
        // radius is fine.
        if (!(scaled > b2_linearSlop))
        {
            Reject("circle radius", radius > b2_linearSlop);
            return;
        }
        b2CircleShape shape;
        shape.m_p = Map(center);
        shape.m_radius = scaled;
        Create(shape);
    }

    void AddPolygon(std::span<const Vector2> points) override
    {
        // The upper limit also protects the two fixed arrays below. A wrong count has nothing to
        // do with scale, so it is reported at any scale.
        if (points.size() < 3 || points.size() > static_cast<size_t>(b2_maxPolygonVertices))
        {
            Reject("polygon point count");
            return;
        }
        std::array<b2Vec2, b2_maxPolygonVertices> mapped;
        std::array<Vector2, b2_maxPolygonVertices> welded;
        size_t kept = 0;
        for (size_t i = 0; i < points.size(); ++i)
        {
            mapped[i] = Map(points[i]);
            // Box2D welds points this close before taking the hull, and asserts below three.
            const bool unique = std::none_of(welded.begin(), welded.begin() + kept, [&](const Vector2& other) {
                // Compares squares to spare the root, and only against points already kept, not
                // against dropped ones.
                return b2DistanceSquared(ToB2(other), mapped[i]) < WELD_DISTANCE * WELD_DISTANCE;
            });
            if (unique)
            {
                welded[kept++] = FromB2(mapped[i]);
            }
        }
        // A box of size 1 with x scale 0.001 has its left and right corners 0.001 apart, under the
        // weld distance of 0.0025. Two points are kept, yet all four are distinct before scaling,
        // so nothing is logged.
        if (kept < 3)
        {
            // A polygon whose points only the transform's scale brings together is sound as configured.
            std::size_t distinct = 0;
            for (std::size_t i = 0; i < points.size(); ++i)
            {
                const bool unique = std::none_of(
                    points.begin(), points.begin() + static_cast<std::ptrdiff_t>(i), [&](const Vector2& other) {
                        return b2DistanceSquared(ToB2(other), ToB2(points[i])) < WELD_DISTANCE * WELD_DISTANCE;
                    });
                distinct += unique ? 1 : 0;
            }
            Reject(fmt::format("polygon ({} of its {} points closer than {} to another)", points.size() - kept,
                               points.size(), WELD_DISTANCE),
                   distinct >= 3);
            return;
        }
        // Box2D replaces a polygon it cannot hull with a unit box, so refuse slivers here.
        float area = std::fabs(PolygonDecomposer::SignedArea(std::span(welded.data(), kept)));
        // The sign of the area depends on winding, which mirroring flips, so only its size counts.
        // Points in a line pass the count above but have no area and stop here.
        if (!(area > b2_linearSlop * b2_linearSlop))
        {
            Reject("polygon area", std::fabs(PolygonDecomposer::SignedArea(points)) > b2_linearSlop * b2_linearSlop);
            return;
        }
        b2PolygonShape shape;
        // Set gets all the mapped points, not the welded ones, since it welds and takes the hull
        // itself.
        shape.Set(mapped.data(), static_cast<int32>(points.size()));
        Create(shape);
    }

    void AddEdges(std::span<const Vector2> points) override
    {
        // Joins neighbours only: n points give at most n - 1 edges, and the last is not linked
        // back to the first. Fewer than two points give none.
        for (size_t i = 1; i < points.size(); ++i)
        {
            b2Vec2 a = Map(points[i - 1]);
            b2Vec2 b = Map(points[i]);
            // An edge this short has no usable direction; the next one still starts at its own
            // mapped point.
            if (b2DistanceSquared(a, b) <= b2_linearSlop * b2_linearSlop)
            {
                continue;
            }
            b2EdgeShape shape;
            shape.SetTwoSided(a, b);
            Create(shape);
        }
    }

private:
    // Goes from collider space through world to body space, because the collider's transform may
    // differ from the body's. The offset is added first and so turns and scales too: with offset
    // (1, 0), scale 2 and both transforms at (5, 0), the local origin lands at world (7, 0) and
    // body (2, 0).
    b2Vec2 Map(Vector2 local) const
    {
        Vector2 point = local + m_collider.m_offset;
        Vector3 world = m_toWorld.MultiplyPoint3x4(Vector3(point.x, point.y, 0.0f));
        return b2MulT(m_body.GetTransform(), b2Vec2(world.x, world.y));
    }

    void Create(const b2Shape& shape)
    {
        b2FixtureDef def;
        def.shape = &shape;
        m_collider.FillFixtureDef(def);
        // CreateFixture clones the shape, so the caller's local may go out of scope. The body owns
        // the fixture; m_fixtures only refers to it.
        m_collider.m_fixtures.push_back(m_body.CreateFixture(&def));
    }

    /// A shape too small to simulate. One that is sound as configured and only shrunk by its
    /// transform's scale (a body scaled to nothing while it vanishes) has no shape for now, quietly;
    /// one that is degenerate as configured is an error.
    void Reject(std::string_view what, bool soundUnscaled = false) const
    {
        if (soundUnscaled && m_shrunk)
        {
            return;
        }
        Log::Error(fmt::format("[Collider2D] A collider of {} has a degenerate {}; the shape is skipped",
                               m_collider.GetGameObject().GetName(), what));
    }

    Collider2D& m_collider;
    b2Body& m_body;
    Matrix4x4 m_toWorld;
    float m_radiusScale = 1.0f;
    bool m_shrunk = false;
};

Collider2D::~Collider2D()
{
    // The fixtures carry a pointer to this collider, so it must be unregistered before it goes.
    if (m_physics)
    {
        m_physics->RemoveCollider(*this);
    }
}

void Collider2D::OnEnable()
{
    GetRuntime().GetServer<Physics2D>().AddCollider(*this);
}

void Collider2D::OnDisable()
{
    if (m_physics)
    {
        m_physics->RemoveCollider(*this);
    }
}

void Collider2D::SetOffset(Vector2 offset)
{
    m_offset = offset;
    MarkShapesChanged();
}

void Collider2D::SetIsTrigger(bool isTrigger)
{
    m_isTrigger = isTrigger;
    MarkShapesChanged();
}

void Collider2D::SetDensity(float density)
{
    // Negative densities are stored as 0.
    m_density = std::max(density, 0.0f);
    MarkShapesChanged();
}

void Collider2D::SetSharedMaterial(PhysicsMaterial2D* material)
{
    m_material = material;
    MarkShapesChanged();
}

float Collider2D::GetFriction() const
{
    const PhysicsMaterial2D* material = m_material.Get();
    return material ? material->GetFriction() : PhysicsMaterial2D::DEFAULT_FRICTION;
}

float Collider2D::GetBounciness() const
{
    const PhysicsMaterial2D* material = m_material.Get();
    return material ? material->GetBounciness() : 0.0f;
}

bool Collider2D::OverlapPoint(Vector2 point) const
{
    // Setters only queue their changes, so Physics2D gets its turn before the fixtures are read.
    if (m_physics)
    {
        m_physics->PrepareQuery();
    }
    // No fixtures means false. Box2D edges contain no point, so a collider made only of edges also
    // answers false.
    return std::any_of(m_fixtures.begin(), m_fixtures.end(),
                       [point](const b2Fixture* fixture) { return fixture->TestPoint(ToB2(point)); });
}

int Collider2D::GetShapeCount() const
{
    if (m_physics)
    {
        m_physics->PrepareQuery();
    }
    return static_cast<int>(m_fixtures.size());
}

Rect Collider2D::GetBounds() const
{
    if (m_physics)
    {
        m_physics->PrepareQuery();
    }
    if (m_fixtures.empty())
    {
        // Without shapes the bounds are an empty rectangle at the transform's position.
        return Rect(static_cast<Vector2>(GetTransform().GetPosition()), Vector2::Zero());
    }
    b2AABB bounds;
    for (size_t i = 0; i < m_fixtures.size(); ++i)
    {
        b2AABB box;
        // Computed from the shape because the box kept by the broad phase is enlarged by a margin.
        // Child 0 is enough: circles, polygons and edges have just one.
        m_fixtures[i]->GetShape()->ComputeAABB(&box, m_body->GetTransform(), 0);
        // A fresh b2AABB is uninitialised, so the first box is assigned and only later ones are
        // combined.
        if (i == 0)
        {
            bounds = box;
        }
        else
        {
            bounds.Combine(box);
        }
    }
    return Rect::MinMaxRect(bounds.lowerBound.x, bounds.lowerBound.y, bounds.upperBound.x, bounds.upperBound.y);
}

void Collider2D::MarkShapesChanged()
{
    if (m_physics)
    {
        m_physics->QueueCollider(*this);
    }
}

Rigidbody2D* Collider2D::DestroyFixtures()
{
    // Remembered before the fields are cleared, so the caller learns which rigidbody the collider
    // was attached to.
    Rigidbody2D* previous = m_rigidbody;
    if (m_body)
    {
        for (b2Fixture* fixture : m_fixtures)
        {
            m_body->DestroyFixture(fixture);
        }
    }
    m_fixtures.clear();
    m_body = nullptr;
    m_rigidbody = nullptr;
    return previous;
}

void Collider2D::CreateFixtures(b2Body& body, Rigidbody2D* rigidbody)
{
    m_body = &body;
    m_rigidbody = rigidbody;
    FixtureBuilder builder(*this, body);
    BuildShapes(builder);
    // Records the placement these fixtures were built for, since the transform can move on
    // afterwards while their shapes stay fixed in body space.
    m_placedMatrix = GetTransform().LocalToWorldMatrix();
    m_placedVersion = GetTransform().GetWorldVersion();
    m_filteredLayer = GetGameObject().GetLayer();
}

void Collider2D::FillFixtureDef(b2FixtureDef& def) const
{
    def.friction = GetFriction();
    def.restitution = GetBounciness();
    def.density = m_density;
    def.isSensor = m_isTrigger;
    // Leads from a fixture back to its collider; the pointer is valid only while the collider
    // lives.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
}

} // namespace engine
