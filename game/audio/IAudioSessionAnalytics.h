#pragma once

#include <string>

#include "framework/kernel/SingletonRegistry.h"

namespace AudioWrappers
{

/// Where the audio-session analytics send their report ("audio_session" with the player state);
/// the backend's analytics implement it and content registers it in the run's registry. A sink that
/// throws keeps the period for a later report.
class IAudioSessionAnalytics
{
public:
    virtual ~IAudioSessionAnalytics() = default;
    virtual void SendAudioSessionAnalytics(int avgSfxVolume, int avgMusicVolume, int avgDeviceMediaVolume,
                                           int sessionTime, int audioMeasuredTime, int audioActiveTime,
                                           int mutedHardwareTime, int mutedSfxTime, int mutedMusicTime,
                                           int headphonesTime, const std::string& gameContext) = 0;

    /// The run's sink; null when content registered none.
    static IAudioSessionAnalytics* Of(engine::Runtime& runtime)
    {
        return Vantu::SingletonRegistry::Of(runtime).Resolve<IAudioSessionAnalytics>();
    }
};

} // namespace AudioWrappers
