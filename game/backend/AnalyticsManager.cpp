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
