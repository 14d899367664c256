/*
 * Runs a power-up's animation as an overlay and turns its progress into two callbacks. A derived
 * Invoke calls Begin, whose ActivationCoroutine waits for the animator, starts the kind's
 * animation through StartAnimation, and runs the activation callback at the hit event or, failing
 * that, at the animation's end. The end callback and Close come after the animation. The event
 * handler and the coroutine share m_waitingForHit, so that one run strikes once. The canvas
 * helpers carry a board point into the popup's own space.
 */
#include "level/hud/PowerUpPopup.h"

#include "engine/core/Runtime.h"
#include "engine/render/RenderServer.h"
#include "engine/ui/Canvas.h"
#include "framework/audio/AudioWrapper.h"
#include "level/runtime/VurOzaLevel.h"

namespace VurOzaCore
{

void PowerUpPopup::Begin(const char* sound, std::function<void()> onActivation, std::function<void()> onEnd,
                         float extraEndWait)
{
    AudioWrapper::Post(sound);
    // The callbacks go into the members before the routine starts, because the routine and the hit
    // handler read them from there.
    m_onActivation = std::move(onActivation);
    m_onEnd = std::move(onEnd);
    FadeIn(FADE_IN_SECONDS);
    StartCoroutine(ActivationCoroutine(extraEndWait));
}

void PowerUpPopup::Play(const Vantu::SpineGraphicAnimator::Animation& animation)
{
    if (Vantu::SpineGraphicAnimator* animator = m_animator.Get())
    {
        animator->ClearStack();
        animator->SetAnimation(animation, 0);
    }
}

void PowerUpPopup::FadeIn(float duration)
{
    // With no time to fade over, the final alpha is set at once and no routine is started.
    if (duration <= 0.0f)
    {
        if (engine::Image* background = m_background.Get())
        {
            engine::Color color = background->GetColor();
            color.a = m_maxAlpha;
            background->SetColor(color);
        }
        return;
    }
    StartCoroutine(Fade(0.0f, m_maxAlpha, duration));
}

void PowerUpPopup::FadeOut(float duration)
{
    if (duration <= 0.0f)
    {
        if (engine::Image* background = m_background.Get())
        {
            engine::Color color = background->GetColor();
            color.a = 0.0f;
            background->SetColor(color);
        }
        return;
    }
    StartCoroutine(Fade(m_maxAlpha, 0.0f, duration));
}

engine::Routine PowerUpPopup::Fade(float from, float to, float duration)
{
    engine::Ref<engine::Image> background = m_background;
    if (!background)
    {
        co_return;
    }
    engine::Color color = background->GetColor();
    float timer = 0.0f;
    // Each pass writes the alpha and then waits one frame's time. From 0 to 0.5 over 0.5 seconds
    // with steps of 0.1, it writes 0, 0.1, 0.2 and so on.
    while (timer < duration)
    {
        color.a = from + (to - from) * timer / duration;
        background->SetColor(color);
        const float step = GetRuntime().GetTime().DeltaTime();
        timer += step;
        co_await engine::WaitForSeconds{step};
        // The image can go away while the routine is suspended, so the handle is tested again
        // before the next write.
        if (!background)
        {
            co_return;
        }
    }
    // The loop stops before writing the end value, so it is set exactly here.
    color.a = to;
    background->SetColor(color);
}

engine::Routine PowerUpPopup::ActivationCoroutine(float extraEndWait)
{
    engine::Ref<Vantu::SpineGraphicAnimator> animator = m_animator;
    // Frame by frame rather than through a waiting predicate: the handles stay in this frame.
    while (animator && !animator->HasInitialized())
    {
        co_await engine::NextFrame{};
    }
    // Set before the animation starts, since the handler ignores a hit while this is false.
    m_waitingForHit = true;
    // Registered before the animation starts, so a "Hit" keyed at its very start is not missed.
    if (animator && !m_hitHandlerAdded)
    {
        // One registration serves later runs too: the handler looks up m_onActivation when the hit
        // comes, so it finds the callback of the current run. A second one is never added.
        m_hitHandlerAdded = true;
        // The handler holds a handle instead of a bare pointer, so it can tell when the popup no
        // longer exists.
        engine::Ref<PowerUpPopup> self(this);
        animator->AddTrackEntryEventHandler(HIT_EVENT, [self] {
            PowerUpPopup* popup = self.Get();
            if (!popup || !popup->m_waitingForHit)
            {
                return;
            }
            // Cleared before the callback runs, so a further hit in the same animation, or the
            // fallback in the routine, does not strike again.
            popup->m_waitingForHit = false;
            if (popup->m_onActivation)
            {
                popup->m_onActivation();
            }
        });
    }
    StartAnimation();
    // An animation without its "Hit" (or one the skeleton lacks) strikes when it ends, so the
    // power-up's run always ends.
    while (m_waitingForHit && animator && !animator->CurrentAnimationEnded())
    {
        co_await engine::NextFrame{};
    }
    if (m_waitingForHit)
    {
        m_waitingForHit = false;
        if (m_onActivation)
        {
            m_onActivation();
        }
    }
    // The background clears from the strike onwards while the animation plays out. Without an
    // animator the waiting loops are skipped, yet both callbacks still run.
    StartCoroutine(Fade(m_maxAlpha, 0.0f, FADE_OUT_SECONDS));
    while (animator && !animator->CurrentAnimationEnded())
    {
        co_await engine::NextFrame{};
    }
    // The end callback comes before the extra wait, so the power-up's run is already over while
    // the popup lingers.
    if (m_onEnd)
    {
        m_onEnd();
    }
    if (extraEndWait > 0.0f)
    {
        co_await engine::WaitForSeconds{extraEndWait};
    }
    Close();
}

VurOzaLevel* PowerUpPopup::Level()
{
    if (!level)
    {
        level = GetRuntime().FindObjectOfType<VurOzaLevel>();
    }
    return level.Get();
}

engine::Camera* PowerUpPopup::CanvasCamera()
{
    engine::Canvas* canvas = GetComponentInParent<engine::Canvas>(true);
    return canvas ? canvas->GetRootCanvas().GetWorldCamera() : nullptr;
}

engine::Vector3 PowerUpPopup::BoardToCanvas(engine::Vector3 worldPosition, engine::Vector3* screenPosition)
{
    VurOzaLevel* running = Level();
    LevelCamera* levelCamera = running ? running->GetLevelCamera() : nullptr;
    engine::Camera* boardCamera = levelCamera ? levelCamera->cam.Get() : nullptr;
    // Without a level camera the world point is passed on unchanged as the screen point.
    const engine::Vector3 screen = boardCamera ? boardCamera->WorldToScreenPoint(worldPosition) : worldPosition;
    if (screenPosition)
    {
        *screenPosition = screen;
    }
    engine::Camera* canvasCamera = CanvasCamera();
    return canvasCamera ? canvasCamera->ScreenToWorldPoint(screen) : screen;
}

float PowerUpPopup::CanvasPixelWidth()
{
    if (engine::Camera* canvasCamera = CanvasCamera())
    {
        return canvasCamera->GetPixelWidth();
    }
    return GetRuntime().GetServer<engine::RenderServer>().GetViewRect().width;
}

} // namespace VurOzaCore
