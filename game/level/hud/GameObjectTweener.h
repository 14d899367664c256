#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/tween/Ease.h"

namespace VurOzaCore
{

/// Pops its object in with an easing, spins it about z and optionally switches it off after a
/// while; every enable starts over. Decoration of scenes and templates.
class GameObjectTweener : public engine::Component
{
public:
    float ScaleStart = 1.0f;
    float ScaleEnd = 1.0f;
    /// Seconds of the scale tween.
    float ScaleDuration = 1.0f;
    engine::Ease ScaleType = engine::Ease::OutElastic;
    /// Turns per second of game time.
    float RotationSpeed = 0.0f;
    /// Seconds until the object switches off; 0 or less for never.
    float DeactivateAfter = 0.0f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Spin();

    // Disabling the component alone does not stop its routines.
    engine::Coroutine m_spin;
};

} // namespace VurOzaCore
