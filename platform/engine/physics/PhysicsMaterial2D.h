#pragma once

#include "engine/core/Asset.h"

namespace engine
{

/// Surface settings shared by colliders. Touching colliders mix friction by geometric mean and
/// bounciness by maximum. Colliders read it when assigned: after changing a material, assign it again.
class PhysicsMaterial2D : public Asset
{
public:
    static constexpr float DEFAULT_FRICTION = 0.4f;

    PhysicsMaterial2D() = default;
    PhysicsMaterial2D(float friction, float bounciness) : m_friction(friction), m_bounciness(bounciness) {}

    float GetFriction() const { return m_friction; }
    void SetFriction(float friction) { m_friction = friction; }
    /// 0 for no bounce, 1 for a full one.
    float GetBounciness() const { return m_bounciness; }
    void SetBounciness(float bounciness) { m_bounciness = bounciness; }

private:
    float m_friction = DEFAULT_FRICTION;
    float m_bounciness = 0.0f;
};

} // namespace engine
