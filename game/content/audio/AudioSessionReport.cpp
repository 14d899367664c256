/*
 * Forwards finished audio-session figures to the analytics manager, which it looks up anew for
 * each report.
 */
#include "content/audio/AudioSessionReport.h"

#include <stdexcept>

#include "backend/AnalyticsManager.h"

void AudioSessionReport::SendAudioSessionAnalytics(int avgSfxVolume, int avgMusicVolume, int avgDeviceMediaVolume,
                                                   int sessionTime, int audioMeasuredTime, int audioActiveTime,
                                                   int mutedHardwareTime, int mutedSfxTime, int mutedMusicTime,
                                                   int headphonesTime, const std::string& gameContext)
{
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    // Returning quietly would make the report look sent; the exception tells the caller that it
    // was not.
    if (analytics == nullptr)
    {
        throw std::runtime_error("no analytics manager yet");
    }
    // Eleven values go through by position, ten of them ints, so a swapped pair would still
    // compile.
    analytics->SendAudioSessionAnalytics(avgSfxVolume, avgMusicVolume, avgDeviceMediaVolume, sessionTime,
                                         audioMeasuredTime, audioActiveTime, mutedHardwareTime, mutedSfxTime,
                                         mutedMusicTime, headphonesTime, gameContext);
}
