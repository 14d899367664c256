#pragma once

#include "audio/IAudioSessionAnalytics.h"

/// Hands the audio-session reports to the analytics manager; throws while the run has none, so the
/// period is kept for a later report.
class AudioSessionReport final : public AudioWrappers::IAudioSessionAnalytics
{
public:
    void SendAudioSessionAnalytics(int avgSfxVolume, int avgMusicVolume, int avgDeviceMediaVolume, int sessionTime,
                                   int audioMeasuredTime, int audioActiveTime, int mutedHardwareTime, int mutedSfxTime,
                                   int mutedMusicTime, int headphonesTime, const std::string& gameContext) override;
};
