#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "framework/save/CryptoUtility.h"

namespace SaveTest
{

/// The secrets every save test and the crash writer use.
inline constexpr std::string_view SALT = "Gl1mmerSalt!";
inline constexpr std::string_view SUFFIX = "AbCdEfGhIj0123456789";

inline Vantu::IO::CryptoUtility MakeCrypto(std::string_view userId)
{
    return Vantu::IO::CryptoUtility(std::string(userId) + std::string(SUFFIX), SALT);
}

/// The crash writer's save text for a version: a JSON object whose size varies with the version
/// (up to about 60 KB), so that interrupted writes hit files of many lengths.
inline std::string ContentOf(std::int64_t version)
{
    std::size_t padding = static_cast<std::size_t>(version * 7919 % 60000) + 1;
    return "{\n  \"version\": " + std::to_string(version) + ",\n  \"padding\": \"" + std::string(padding, 'p') +
           "\"\n}";
}

/// A fresh folder under the system temp folder, removed with everything in it at the end.
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "glimmer_save_XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

/// Collects every engine log line written while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        m_handle = engine::Log::AddCallback([this](std::string_view message, engine::LogType type) {
            std::lock_guard lock(m_mutex);
            m_lines.push_back({std::string(message), type});
        });
    }
    ~LogCapture() { engine::Log::RemoveCallback(m_handle); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line
    {
        std::string message;
        engine::LogType type;
    };

    /// Whether a line of the type contains the text.
    bool Contains(std::string_view text, engine::LogType type) const
    {
        std::lock_guard lock(m_mutex);
        for (const Line& line : m_lines)
            if (line.type == type && line.message.find(text) != std::string::npos)
                return true;
        return false;
    }
    /// Whether any line of any type contains the text.
    bool ContainsAnywhere(std::string_view text) const
    {
        std::lock_guard lock(m_mutex);
        for (const Line& line : m_lines)
            if (line.message.find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    int m_handle = 0;
    mutable std::mutex m_mutex;
    std::vector<Line> m_lines;
};

} // namespace SaveTest
