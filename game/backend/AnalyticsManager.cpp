#include "backend/AnalyticsManager.h"

#include "framework/kernel/Debug.h"

void AnalyticsManager::SendAnalyticEvent(std::string_view name, std::map<std::string, std::string> parameters)
{
    std::string line = "[AnalyticsManager] " + std::string(name);
    for (const auto& [key, value] : parameters)
    {
        line += " " + key + "=" + value;
    }
    Vantu::Debug::Log(line);
    m_sentEvents.push_back({std::string(name), std::move(parameters)});
}

void AnalyticsManager::SendAudioSessionAnalytics(int avgSfxVolume, int avgMusicVolume, int avgDeviceMediaVolume,
                                                 int sessionTime, int audioMeasuredTime, int audioActiveTime,
                                                 int mutedHardwareTime, int mutedSfxTime, int mutedMusicTime,
                                                 int headphonesTime, const std::string& gameContext)
{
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
