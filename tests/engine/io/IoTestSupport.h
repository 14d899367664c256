#pragma once

#include "engine/core/Log.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace iotest
{

/// A fresh empty folder for one test, removed with everything in it afterwards.
class TempFolder
{
public:
    TempFolder()
    {
        static std::atomic<int> s_counter{0};
        m_path = std::filesystem::temp_directory_path() /
                 ("glimmer-io-" + std::to_string(::getpid()) + "-" + std::to_string(s_counter++));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder()
    {
        std::error_code code;
        std::filesystem::remove_all(m_path, code);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

/// Collects the engine log's messages while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        m_handle = engine::Log::AddCallback(
            [this](std::string_view message, engine::LogType type) { m_lines.push_back({std::string(message), type}); });
    }
    ~LogCapture() { engine::Log::RemoveCallback(m_handle); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line
    {
        std::string message;
        engine::LogType type;
    };
    const std::vector<Line>& Lines() const { return m_lines; }

    /// Whether any message of the type contains the text.
    bool Contains(engine::LogType type, const std::string& text) const
    {
        for (const Line& line : m_lines)
        {
            if (line.type == type && line.message.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    /// Whether any message at all contains the text.
    bool AnyContains(const std::string& text) const
    {
        for (const Line& line : m_lines)
        {
            if (line.message.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

private:
    int m_handle = 0;
    std::vector<Line> m_lines;
};

} // namespace iotest
