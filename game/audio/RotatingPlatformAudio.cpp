/*
 * Starts an engine sound on the platform's object, then keeps its volume in step with the
 * platform's vertical place on screen. OnUpdate limits how often UpdateVolume runs, by the
 * middleware's audio clock.
 */
#include "audio/RotatingPlatformAudio.h"

#include "engine/audio/AudioMiddleware.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "framework/audio/AudioWrapper.h"
#include "framework/audio/MorvuAudio.h"

namespace AudioWrappers
{

float RotatingPlatformAudio::VolumeAt(float viewportY)
{
    // Full volume between 0 and 1, falling by 2 per screen height outside: 1.25 and -0.25 both
    // give 0.5.
    if (viewportY > 1.0f)
    {
        return 1.0f - 2.0f * (viewportY - 1.0f);
    }
    return viewportY < 0.0f ? 1.0f + 2.0f * viewportY : 1.0f;
}

void RotatingPlatformAudio::OnStart()
{
    AudioWrapper::Post(m_EngineAudioEventName, &GetGameObject());
    RegisterUpdate();
}

void RotatingPlatformAudio::OnUpdate()
{
    const double now = GetRuntime().GetServer<engine::AudioMiddleware>().GetAudioClock();
    // A clock reading before the last update also triggers one, so a clock that restarts doesn't
    // stall the volume.
    if (now < m_volumeUpdateTime || now >= m_volumeUpdateTime + m_updateInterval)
    {
        m_volumeUpdateTime = now;
        UpdateVolume();
    }
}

void RotatingPlatformAudio::UpdateVolume()
{
    float volume = 0.0f;
    if (!MorvuAudio::isGameAudioTemporarilyMuted())
    {
        engine::Camera* camera = engine::Camera::GetMain(GetRuntime());
        // Without a main camera, 0.5 counts as on screen and gives full volume.
        const float y =
            camera != nullptr ? camera->WorldToViewportPoint(GetGameObject().GetTransform().GetPosition()).y : 0.5f;
        volume = VolumeAt(y);
    }
    if (Core::IAudioWrapper* audio = AudioWrapper::Instance())
    {
        audio->PostEvent(m_EngineAudioEventName, engine::AudioAction::SetVolume, volume, &GetGameObject());
    }
}

} // namespace AudioWrappers
