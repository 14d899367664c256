#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Image.h"
#include "framework/ui/animation/SpineGraphicAnimator.h"
#include "framework/ui/popups/Popup.h"

namespace VurOzaCore
{

class VurOzaLevel;

/// A full-screen overlay that plays a power-up's animation over the board: the activation callback
/// runs at the animation's "Hit" event (the board effect), the end callback when the animation has
/// ended (the power-up's run ends), then the popup closes.
class PowerUpPopup : public Vantu::UI::Popup
{
public:
    /// The animation event at which the power-up strikes.
    static constexpr const char* HIT_EVENT = "Hit";
    static constexpr float FADE_IN_SECONDS = 0.5f;
    static constexpr float FADE_OUT_SECONDS = 0.1f;

    // Wired by content; may be null.
    engine::Ref<Vantu::SpineGraphicAnimator> m_animator;
    /// Placed over the target on the board.
    engine::Ref<engine::Transform> m_animationRoot;
    /// The dimming background, faded by its alpha.
    engine::Ref<engine::Image> m_background;
    float m_maxAlpha = 0.5f;
    /// The level whose camera shows the board; the running one in the scene when unset.
    engine::Ref<VurOzaLevel> level;

    /// Starts a run at a world point of the board.
    virtual void Invoke(engine::Vector3 targetWorldPos, std::function<void()> activationPhaseCallback,
                        std::function<void()> endCallback) = 0;
    /// A power-up animation cannot be dismissed.
    void BackButtonPress() override {}

    void FadeIn(float duration);
    void FadeOut(float duration);
    engine::Routine Fade(float from, float to, float duration);
    engine::Routine ActivationCoroutine(float extraEndWait);

    /// The canvas point over a board point: screen through the level camera, back through the
    /// popup canvas's camera (UI world space is screen space without one).
    engine::Vector3 BoardToCanvas(engine::Vector3 worldPosition, engine::Vector3* screenPosition = nullptr);
    /// The pixel width of the canvas camera (the screen's without one).
    float CanvasPixelWidth();

protected:
    /// Starts the kind's animation.
    virtual void StartAnimation() {}
    /// Stores the callbacks, posts the sound, fades in and starts the activation routine.
    void Begin(const char* sound, std::function<void()> onActivation, std::function<void()> onEnd, float extraEndWait);
    /// Clears the animation stack and plays the animation on track 0.
    void Play(const Vantu::SpineGraphicAnimator::Animation& animation);

private:
    VurOzaLevel* Level();
    engine::Camera* CanvasCamera();

    std::function<void()> m_onActivation;
    std::function<void()> m_onEnd;
    bool m_waitingForHit = false;
    bool m_hitHandlerAdded = false;
};

} // namespace VurOzaCore
