/*
 * Decides whether a collision is heard, checking loudness, then cooldown, then height on screen.
 * Only an accepted hit updates the stored time, loudness and height, so rejected hits never extend
 * the cooldown.
 */
#include "board/services/CollisionSoundGate.h"

#include <algorithm>

#include "board/services/BoardAudio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"

namespace VurOzaCore
{

bool CollisionSoundGate::TryPlay(const engine::GameObject& object, float speed)
{
    const double loudness = std::min(1.0, static_cast<double>(volumeFactor * speed));
    if (loudness < BoardAudio::COLLISION_THRESHOLD)
    {
        return false;
    }
    engine::Runtime& runtime = object.GetRuntime();
    const double now = runtime.GetTime().UnscaledTimeAsDouble();
    const double elapsed = now - m_time;
    // Negative elapsed time means the clock went back, so the cooldown is ignored. After a sound
    // at 0.45, a hit within the cooldown must exceed 0.9; after 0.5 or more none can, as loudness
    // stops at 1.
    if (!(elapsed < 0.0 || elapsed >= cooldownSeconds || loudness > 2.0 * m_previousVolume))
    {
        return false;
    }
    const engine::Camera* camera = engine::Camera::GetMain(runtime);
    const float height = camera ? camera->WorldToViewportPoint(object.GetTransform().GetPosition()).y : 0.0f;
    if (height > 1.0f)
    {
        return false;
    }
    m_time = now;
    m_previousVolume = loudness;
    m_previousHeight = height;
    return true;
}

} // namespace VurOzaCore
