#pragma once

#include "framework/ui/animation/SpineGraphicAnimator.h"
#include "level/hud/PowerUpPopup.h"

namespace VurOzaCore
{

/// The tornado over the whole board; it lingers a little after its end.
class ShufflePopup : public PowerUpPopup
{
public:
    static constexpr float EXTRA_END_WAIT = 0.5f;

    Vantu::SpineGraphicAnimator::Animation m_animation{"Start", false};

    void Invoke(engine::Vector3 targetWorldPos, std::function<void()> activationPhaseCallback,
                std::function<void()> endCallback) override;

protected:
    void StartAnimation() override;
};

} // namespace VurOzaCore
