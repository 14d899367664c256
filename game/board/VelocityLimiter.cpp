/*
 * Brakes a rigid body that moves faster than MaxVelocityRef with an opposing impulse in each
 * update.
 */
#include "board/VelocityLimiter.h"

namespace VurOzaCore
{

void VelocityLimiter::OnStart()
{
    m_rb = GetComponent<engine::Rigidbody2D>();
    const float limit = MaxVelocityRef.Value();
    m_maxSqrtVelocity = limit * limit;
    RegisterUpdate();
}

void VelocityLimiter::OnUpdate()
{
    engine::Rigidbody2D* rb = m_rb.Get();
    if (rb == nullptr)
        return;
    const engine::Vector2 velocity = rb->GetVelocity();
    if (velocity.SqrMagnitude() <= m_maxSqrtVelocity)
        return;
    // At mass 1, speed 10 under a limit of 8 gives an impulse of 2, leaving 8.
    const float excess = velocity.Magnitude() - MaxVelocityRef.Value();
    rb->AddForce(velocity.Normalized() * -excess, engine::ForceMode2D::Impulse);
}

} // namespace VurOzaCore
