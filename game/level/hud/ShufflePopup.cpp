/*
 * Ignores the target point and starts the shared run, keeping the popup open for EXTRA_END_WAIT
 * after the end callback.
 */
#include "level/hud/ShufflePopup.h"

namespace VurOzaCore
{

void ShufflePopup::Invoke(engine::Vector3 /*targetWorldPos*/, std::function<void()> activationPhaseCallback,
                          std::function<void()> endCallback)
{
    Begin("gameplay/tornado", std::move(activationPhaseCallback), std::move(endCallback), EXTRA_END_WAIT);
}

void ShufflePopup::StartAnimation()
{
    Play(m_animation);
}

} // namespace VurOzaCore
