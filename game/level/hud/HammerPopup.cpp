/*
 * Puts the hammer over its target, turned according to the screen half, then passes both callbacks
 * to Begin along with the stretch sound. StartAnimation later draws which swing to play and posts
 * the sound that belongs to it.
 */
#include "level/hud/HammerPopup.h"

#include "engine/core/Runtime.h"
#include "framework/audio/AudioWrapper.h"

namespace VurOzaCore
{

bool HammerPopup::IsMirrored(float screenX, float pixelWidth)
{
    // The middle is a whole pixel: a width of 1081 gives 540, so 539.9 is mirrored and 540 is not.
    return screenX < static_cast<float>(static_cast<int>(pixelWidth) / 2);
}

void HammerPopup::Invoke(engine::Vector3 targetWorldPos, std::function<void()> activationPhaseCallback,
                         std::function<void()> endCallback)
{
    if (engine::Transform* root = m_animationRoot.Get())
    {
        engine::Vector3 screen;
        engine::Vector3 point = BoardToCanvas(targetWorldPos, &screen);
        point.z = 0.0f;
        root->SetPosition(point);
        root->SetLocalScale({IsMirrored(screen.x, CanvasPixelWidth()) ? -1.0f : 1.0f, 1.0f, 1.0f});
    }
    Begin("gameplay/slingshot_stretch", std::move(activationPhaseCallback), std::move(endCallback), 0.0f);
}

void HammerPopup::StartAnimation()
{
    const bool alternative = PicksAlternative(GetRuntime().GetRandom().Range(0.0f, 1.0f), m_alternativeAnimationChance);
    AudioWrapper::Post(alternative ? "gameplay/slingshot_fail" : "gameplay/slingshot_shoot");
    Play(alternative ? m_animation2 : m_animation1);
}

} // namespace VurOzaCore
