#pragma once

#include "framework/ui/animation/SpineGraphicAnimator.h"
#include "level/hud/PowerUpPopup.h"

namespace VurOzaCore
{

/// The shooting star falling onto the tapped point.
class ShootingStarPopup : public PowerUpPopup
{
public:
    Vantu::SpineGraphicAnimator::Animation m_animation{"Explosion", false};

    void Invoke(engine::Vector3 targetWorldPos, std::function<void()> activationPhaseCallback,
                std::function<void()> endCallback) override;

protected:
    void StartAnimation() override;
};

} // namespace VurOzaCore
