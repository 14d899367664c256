/*
 * Places the animation root over the tapped board point, then hands both callbacks to the shared
 * run, which plays this animation and closes without an extra wait.
 */
#include "level/hud/ShootingStarPopup.h"

namespace VurOzaCore
{

void ShootingStarPopup::Invoke(engine::Vector3 targetWorldPos, std::function<void()> activationPhaseCallback,
                               std::function<void()> endCallback)
{
    if (engine::Transform* root = m_animationRoot.Get())
    {
        root->SetPosition(BoardToCanvas(targetWorldPos));
    }
    Begin("gameplay/shooting_star", std::move(activationPhaseCallback), std::move(endCallback), 0.0f);
}

void ShootingStarPopup::StartAnimation()
{
    Play(m_animation);
}

} // namespace VurOzaCore
