#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/physics/PhysicsMaterial2D.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace engine
{

class IPhysicsCallbacks2D;
class Physics2D;
class Rigidbody2D;

/// Base of the 2D colliders. A collider belongs to the nearest active Rigidbody2D on its object or
/// its ancestors; without one it is static where its transform puts it. Its shapes follow the
/// transform's scale. Shape changes take effect before the next step or query.
class Collider2D : public Component
{
public:
    Collider2D() = default;
    ~Collider2D() override;

    Vector2 GetOffset() const { return m_offset; }
    /// Moves the shape within the object's local space.
    void SetOffset(Vector2 offset);
    bool IsTrigger() const { return m_isTrigger; }
    /// A trigger reports overlaps but neither pushes nor is pushed.
    void SetIsTrigger(bool isTrigger);
    float GetDensity() const { return m_density; }
    /// Only used when the body's mass comes from its colliders (Rigidbody2D::SetUseAutoMass).
    void SetDensity(float density);
    PhysicsMaterial2D* GetSharedMaterial() const { return m_material.Get(); }
    /// Uses material's friction and bounciness (null: the default surface); read now, not tracked.
    void SetSharedMaterial(PhysicsMaterial2D* material);
    float GetFriction() const;
    float GetBounciness() const;

    /// The body this collider moves with, or null while static or not simulated.
    Rigidbody2D* GetAttachedRigidbody() const { return m_rigidbody; }
    /// Whether the point (world space) lies inside the collider's shapes.
    bool OverlapPoint(Vector2 point) const;
    /// The world-space box around the collider's shapes; empty at the object's position when it has none.
    Rect GetBounds() const;
    /// How many physics shapes the collider currently has (a concave polygon has several).
    int GetShapeCount() const;

    void OnEnable() final;
    void OnDisable() final;

protected:
    /// Receives the shapes of a collider in its object's local space (offset not applied) and
    /// places them on the body.
    class ShapeBuilder
    {
    public:
        /// A circle; non-uniform scale uses the larger axis.
        virtual void AddCircle(Vector2 center, float radius) = 0;
        /// A convex polygon of 3 to 8 points; degenerate ones are dropped with an error.
        virtual void AddPolygon(std::span<const Vector2> points) = 0;
        /// Two-sided segments between consecutive points.
        virtual void AddEdges(std::span<const Vector2> points) = 0;

    protected:
        ~ShapeBuilder() = default;
    };

    /// Describes the collider's geometry to builder.
    virtual void BuildShapes(ShapeBuilder& builder) const = 0;
    /// Rebuilds the shapes before the next step or query; call after a geometry change.
    void MarkShapesChanged();

private:
    friend class Physics2D;
    class FixtureBuilder;

    /// Answers the body the fixtures were on.
    Rigidbody2D* DestroyFixtures();
    void CreateFixtures(b2Body& body, Rigidbody2D* rigidbody);
    void FillFixtureDef(b2FixtureDef& def) const;

    Vector2 m_offset;
    bool m_isTrigger = false;
    float m_density = 1.0f;
    Ref<PhysicsMaterial2D> m_material;

    Physics2D* m_physics = nullptr;
    Rigidbody2D* m_rigidbody = nullptr;
    b2Body* m_body = nullptr;
    std::vector<b2Fixture*> m_fixtures;
    // Where a static collider's shapes were placed from, to notice when its transform moves, and the
    // transform's world version that matrix was read at (while it stays, so does the matrix).
    Matrix4x4 m_placedMatrix;
    std::uint64_t m_placedVersion = 0;
    int m_filteredLayer = 0;
    bool m_queued = false;
    unsigned m_queryStamp = 0;
    // The contact callbacks of this object and its body's, kept while neither object's components
    // change.
    struct Receivers
    {
        std::uint64_t ownVersion = 0;
        std::uint64_t bodyVersion = 0;
        const GameObject* bodyObject = nullptr;
        std::vector<std::pair<Ref<Component>, IPhysicsCallbacks2D*>> list;
    };
    Receivers m_receivers;
};

} // namespace engine
