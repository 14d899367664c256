/*
 * Prepares the limit once and then corrects the body's speed in each update. OnStart finds the
 * body, joins the updates and may lower the collision mode; OnUpdate brakes and suspends itself
 * when the watch allows, until OnEnable or OnBecameAwake resumes it.
 */
#include "board/balls/VelocityLimiter.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"

namespace VurOzaCore
{

void VelocityLimiter::OnStart()
{
    m_rb = GetComponent<engine::Rigidbody2D>();
    const float limit = MaxVelocityRef.Value();
    m_maxSqrtVelocity = limit * limit;
    RegisterUpdate();
    engine::Rigidbody2D* rb = m_rb.Get();
    if (rb == nullptr)
    {
        return;
    }
    float radius = 0.0f;
    for (const engine::CircleCollider2D* circle :
         GetGameObject().GetComponentsInChildren<engine::CircleCollider2D>(true))
    {
        const float scaled = circle->GetRadius() * circle->GetTransform().GetLossyScale().x;
        // A radius of 0 means no circle so far; without one, the test below fails and the
        // collision mode stays as it was.
        radius = radius > 0.0f ? std::min(radius, scaled) : scaled;
    }
    // Gravity adds up to one step's worth of speed between two checks of the limit.
    const float step = GetRuntime().GetTime().FixedDeltaTime();
    const float gravity =
        GetRuntime().GetServer<engine::Physics2D>().GetGravity().Magnitude() * std::abs(rb->GetGravityScale());
    // With limit 8, gravity 9.81 and a step of 0.02 s the reach is (8 + 0.196) * 0.02, about 0.16.
    const float reach = (limit + gravity * step) * step;
    if (reach < radius)
    {
        rb->SetCollisionDetectionMode(engine::CollisionDetectionMode2D::Discrete);
    }
}

void VelocityLimiter::OnEnable()
{
    ResumeUpdate();
}

void VelocityLimiter::OnBecameAwake()
{
    m_watch.Woke();
    ResumeUpdate();
}

void VelocityLimiter::OnUpdate()
{
    engine::Rigidbody2D* rb = m_rb.Get();
    if (rb == nullptr)
    {
        return;
    }
    const engine::Vector2 velocity = rb->GetVelocity();
    if (velocity.SqrMagnitude() > m_maxSqrtVelocity)
    {
        const float excess = velocity.Magnitude() - MaxVelocityRef.Value();
        // An impulse is divided by the mass: at speed 10 and limit 8, a body of mass 1 drops to 8,
        // a heavier one by less.
        rb->AddForce(velocity.Normalized() * -excess, engine::ForceMode2D::Impulse);
    }
    if (m_watch.MayRest(!rb->IsAwake()))
    {
        SuspendUpdate();
    }
}

} // namespace VurOzaCore
