#pragma once

#include "framework/ui/animation/SpineGraphicAnimator.h"
#include "level/hud/PowerUpPopup.h"

namespace VurOzaCore
{

/// The hammer's blow over its target, mirrored on the left half of the screen; now and then the
/// alternative swing.
class HammerPopup : public PowerUpPopup
{
public:
    float m_alternativeAnimationChance = 0.2f;
    Vantu::SpineGraphicAnimator::Animation m_animation1{"Hit1", false};
    Vantu::SpineGraphicAnimator::Animation m_animation2{"Hit2", false};

    /// Whether a target at this screen x shows the hammer mirrored: left of the middle pixel.
    static bool IsMirrored(float screenX, float pixelWidth);
    /// Whether a draw in [0, 1] picks the alternative swing.
    static bool PicksAlternative(float draw, float chance) { return draw <= chance; }

    void Invoke(engine::Vector3 targetWorldPos, std::function<void()> activationPhaseCallback,
                std::function<void()> endCallback) override;

protected:
    void StartAnimation() override;
};

} // namespace VurOzaCore
