#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "framework/kernel/Debug.h"

namespace kerneltest
{

/// Records every engine log line for the lifetime of the object and sets the current run's logging
/// switch (make the runtime first; the switch ends with the run).
class LogCapture
{
public:
    explicit LogCapture(bool enableLogging = true)
    {
        Vantu::Debug::SetEnableLogging(enableLogging);
        engine::Log::SetStandardErrorEnabled(false);
        m_handle = engine::Log::AddCallback([this](std::string_view message, engine::LogType type) {
            m_lines.emplace_back(std::string(message), type);
        });
    }
    ~LogCapture()
    {
        engine::Log::RemoveCallback(m_handle);
        engine::Log::SetStandardErrorEnabled(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::pair<std::string, engine::LogType>>& Lines() const { return m_lines; }
    /// Messages only, in order.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        for (const auto& line : m_lines)
            messages.push_back(line.first);
        return messages;
    }
    /// Whether some line of the given level contains the text.
    bool Contains(std::string_view text, engine::LogType type) const
    {
        for (const auto& [message, lineType] : m_lines)
            if (lineType == type && message.find(text) != std::string::npos)
                return true;
        return false;
    }
    void Clear() { m_lines.clear(); }

private:
    int m_handle = 0;
    std::vector<std::pair<std::string, engine::LogType>> m_lines;
};

} // namespace kerneltest
