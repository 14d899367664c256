#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace support
{

/// Collects every engine log line written while it lives, from any thread, and keeps them off
/// standard error meanwhile.
class LogCapture
{
public:
    struct Line
    {
        std::string message;
        engine::LogType type;
    };

    LogCapture()
    {
        engine::Log::SetStandardErrorEnabled(false);
        m_handle = engine::Log::AddCallback([this](std::string_view message, engine::LogType type) {
            std::lock_guard lock(m_mutex);
            m_lines.push_back({std::string(message), type});
        });
    }
    ~LogCapture()
    {
        engine::Log::RemoveCallback(m_handle);
        engine::Log::SetStandardErrorEnabled(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// A copy of the lines so far, in order.
    std::vector<Line> Lines() const
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }
    /// The messages so far, in order.
    std::vector<std::string> Messages() const
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::string> messages;
        for (const Line& line : m_lines)
        {
            messages.push_back(line.message);
        }
        return messages;
    }
    /// Whether a line of the type contains the text.
    bool Contains(std::string_view text, engine::LogType type) const
    {
        return Find(text, [type](const Line& line) { return line.type == type; });
    }
    /// Whether any line of any type contains the text.
    bool ContainsAnywhere(std::string_view text) const
    {
        return Find(text, [](const Line&) { return true; });
    }
    /// Forgets the lines so far.
    void Clear()
    {
        std::lock_guard lock(m_mutex);
        m_lines.clear();
    }

private:
    template <class Filter>
    bool Find(std::string_view text, Filter filter) const
    {
        std::lock_guard lock(m_mutex);
        for (const Line& line : m_lines)
        {
            if (filter(line) && line.message.find(text) != std::string::npos)
            {
                return true;
            }
        }
        return false;
    }

    int m_handle = 0;
    mutable std::mutex m_mutex;
    std::vector<Line> m_lines;
};

} // namespace support
