#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "framework/kernel/Debug.h"

namespace testing_utils
{

/// Switches the current run's logging on (make the runtime first; the switch ends with the run)
/// and records every engine log line for the length of a test.
class LogCapture
{
public:
    LogCapture()
    {
        Vantu::Debug::SetEnableLogging(true);
        engine::Log::SetStandardErrorEnabled(false);
        m_handle = engine::Log::AddCallback([this](std::string_view message, engine::LogType type) {
            std::lock_guard lock(m_mutex);
            m_lines.emplace_back(type, std::string(message));
        });
    }
    ~LogCapture()
    {
        engine::Log::RemoveCallback(m_handle);
        engine::Log::SetStandardErrorEnabled(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Messages() const
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::string> messages;
        for (const auto& [type, message] : m_lines)
            messages.push_back(message);
        return messages;
    }
    std::vector<std::pair<engine::LogType, std::string>> Lines() const
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }

private:
    int m_handle = 0;
    mutable std::mutex m_mutex;
    std::vector<std::pair<engine::LogType, std::string>> m_lines;
};

} // namespace testing_utils
