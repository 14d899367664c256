#pragma once

#include <string>

#include "framework/kernel/MonoBehaviour.h"

namespace AudioWrappers
{

/// A moving platform's engine sound, fading as the platform leaves the view and silent during ads.
class RotatingPlatformAudio : public Vantu::MonoBehaviour
{
public:
    double m_updateInterval = 0.1;
    std::string m_EngineAudioEventName = "gameplay/platform_engine";

    /// The volume for a vertical viewport position (0 bottom, 1 top); below 0 far outside the view.
    static float VolumeAt(float viewportY);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void UpdateVolume();

    double m_volumeUpdateTime = 0.0;
};

} // namespace AudioWrappers
