#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine
{

enum class LogType
{
    Log,
    Warning,
    Error,
    Exception,
    Assert,
};

/// The engine's logger: the platform log (standard error) plus a callback for every message.
/// Process-wide like a platform log; safe to call from any thread.
class Log
{
public:
    using Callback = std::function<void(std::string_view message, LogType type)>;

    /// Writes a message of the given level.
    static void Write(LogType type, std::string_view message);
    static void Info(std::string_view message) { Write(LogType::Log, message); }
    static void Warning(std::string_view message) { Write(LogType::Warning, message); }
    static void Error(std::string_view message) { Write(LogType::Error, message); }
    static void Exception(std::string_view message) { Write(LogType::Exception, message); }

    /// Adds a per-message callback; answers a handle for RemoveCallback. Callbacks run under the
    /// logger's lock and must not log themselves.
    static int AddCallback(Callback callback);
    /// Removes a callback added earlier; an unknown handle is ignored.
    static void RemoveCallback(int handle);

    /// Switches the copy to standard error (on by default).
    static void SetStandardErrorEnabled(bool enabled);
    /// The level's name as written in the standard-error copy ("Log", "Warning", ...).
    static std::string_view TypeName(LogType type);
};

} // namespace engine
