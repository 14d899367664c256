/*
 * Gives an analytics event up to three outcomes: a log line, a send through the login's analytics
 * service and an entry in m_sentEvents. SendAudioSessionAnalytics only turns its arguments into a
 * parameter map and hands it to SendAnalyticEvent, so both methods share one path. Whether the
 * send happens or fails with a std::exception does not affect the kept list.
 */
#include "backend/AnalyticsManager.h"

#include <exception>

#include "backend/Vossel.h"
#include "backend/VosselServices.h"
#include "cloud_sdk/social/Analytics.h"
#include "framework/kernel/Debug.h"

void AnalyticsManager::SendAnalyticEvent(std::string_view name, std::map<std::string, std::string> parameters)
{
    std::string line = "[AnalyticsManager] " + std::string(name);
    // The map iterates in key order, so the parameters b=2 and a=1 are logged as "a=1 b=2" however
    // the caller listed them.
    for (const auto& [key, value] : parameters)
    {
        line += " " + key + "=" + value;
    }
    Vantu::Debug::Log(line);
    // Events before the login (or offline) are only kept; the SDK's log takes them once logged in.
    const VosselServices* services = Vossel::HasInstance() ? Vossel::Services() : nullptr;
    if (services != nullptr && services->IsLoggedIn() && services->Analytics() != nullptr)
    {
        // A failed send becomes a warning, so the caller carries on and the event is still
        // recorded below.
        try
        {
            services->Analytics()->Log(std::string(name), parameters);
        }
        catch (const std::exception& error)
        {
            Vantu::Debug::LogWarning(std::string("[AnalyticsManager] Not sent: ") + error.what());
        }
    }
    // The parameters are moved only in this last step, because the log line and the send above
    // still read them.
    m_sentEvents.push_back({std::string(name), std::move(parameters)});
}

void AnalyticsManager::SendAudioSessionAnalytics(int avgSfxVolume, int avgMusicVolume, int avgDeviceMediaVolume,
                                                 int sessionTime, int audioMeasuredTime, int audioActiveTime,
                                                 int mutedHardwareTime, int mutedSfxTime, int mutedMusicTime,
                                                 int headphonesTime, const std::string& gameContext)
{
    // Adjacent arguments share the type int, so two swapped ones still compile; keep this order
    // matched with the signature.
    SendAnalyticEvent("audio_session", {{"avg_sfx_volume", std::to_string(avgSfxVolume)},
                                        {"avg_music_volume", std::to_string(avgMusicVolume)},
                                        {"avg_device_media_volume", std::to_string(avgDeviceMediaVolume)},
                                        {"session_time", std::to_string(sessionTime)},
                                        {"audio_measured_time", std::to_string(audioMeasuredTime)},
                                        {"audio_active_time", std::to_string(audioActiveTime)},
                                        {"muted_hardware_time", std::to_string(mutedHardwareTime)},
                                        {"muted_sfx_time", std::to_string(mutedSfxTime)},
                                        {"muted_music_time", std::to_string(mutedMusicTime)},
                                        {"headphones_time", std::to_string(headphonesTime)},
                                        {"game_context", gameContext}});
}
