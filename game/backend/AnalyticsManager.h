#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/events/IAnalyticsService.h"
#include "framework/kernel/SingletonMonoBehaviour.h"

/// The one door of the game's analytics events: sent to the login's analytics service while
/// logged in, and kept, in order, for the run (tests read them).
class AnalyticsManager final : public Vantu::SingletonMonoBehaviour<AnalyticsManager, Vantu::SingletonScopeGame>,
                               public Vantu::IAnalyticsService
{
public:
    struct SentEvent
    {
        std::string name;
        std::map<std::string, std::string> parameters;
    };

    void SendAnalyticEvent(std::string_view name, std::map<std::string, std::string> parameters) override;
    /// Sends "audio_session": the averages and times as decimal integers and the game context.
    void SendAudioSessionAnalytics(int avgSfxVolume, int avgMusicVolume, int avgDeviceMediaVolume, int sessionTime,
                                   int audioMeasuredTime, int audioActiveTime, int mutedHardwareTime, int mutedSfxTime,
                                   int mutedMusicTime, int headphonesTime, const std::string& gameContext);
    const std::vector<SentEvent>& SentEvents() const { return m_sentEvents; }
    void ClearSentEvents() { m_sentEvents.clear(); }

private:
    std::vector<SentEvent> m_sentEvents;
};
