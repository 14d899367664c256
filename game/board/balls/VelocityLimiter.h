#pragma once

#include "board/balls/SleepWatch.h"
#include "engine/core/Ref.h"
#include "engine/physics/IRigidbodyCallbacks2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "framework/kernel/MonoBehaviour.h"
#include "framework/kernel/Reference.h"

namespace VurOzaCore
{

/// Caps the speed of the rigid body on its object: each frame an impulse takes away what exceeds
/// the limit (the squared limit is fixed when it starts). A body held under its smallest circle's
/// radius per physics step cannot pass a wall between steps, so it drops the time-of-impact pass.
/// It rests while the body sleeps (a sleeping body has no speed) or is gone with its pooled object,
/// and takes up again when the body wakes or the object comes back.
class VelocityLimiter : public Vantu::MonoBehaviour, public engine::IRigidbodyCallbacks2D
{
public:
    /// The speed limit in units per second.
    Vantu::FloatReference MaxVelocityRef;

    void OnBecameAwake() override;

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    float m_maxSqrtVelocity = 64.0f;
    engine::Ref<engine::Rigidbody2D> m_rb;
    SleepWatch m_watch;
};

} // namespace VurOzaCore
