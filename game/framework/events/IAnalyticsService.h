#pragma once

#include <map>
#include <string>
#include <string_view>

#include "framework/kernel/SingletonRegistry.h"

namespace Vantu
{

/// The analytics sink as the lower folders see it: game/backend implements it and content
/// registers its provider, so owners of events never name the backend.
class IAnalyticsService
{
public:
    virtual ~IAnalyticsService() = default;

    /// Sends one event; the implementation adds the common player-state keys.
    virtual void SendAnalyticEvent(std::string_view name, std::map<std::string, std::string> parameters) = 0;

    /// The run's analytics service; null in a run without one.
    static IAnalyticsService* Of(engine::Runtime& runtime)
    {
        return SingletonRegistry::Of(runtime).Resolve<IAnalyticsService>();
    }
};

} // namespace Vantu
