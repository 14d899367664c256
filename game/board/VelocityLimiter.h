#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody2D.h"
#include "framework/kernel/MonoBehaviour.h"
#include "framework/kernel/Reference.h"

namespace VurOzaCore
{

/// Caps the speed of the rigid body on its object: each frame an impulse takes away what exceeds
/// the limit (the squared limit is fixed when it starts). A body held under its smallest circle's
/// radius per physics step cannot pass a wall between steps, so it drops the time-of-impact pass.
class VelocityLimiter : public Vantu::MonoBehaviour
{
public:
    /// The speed limit in units per second.
    Vantu::FloatReference MaxVelocityRef;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    float m_maxSqrtVelocity = 64.0f;
    engine::Ref<engine::Rigidbody2D> m_rb;
};

} // namespace VurOzaCore
