#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace engine
{
class Object;
struct Color;
struct Vector3;
} // namespace engine

namespace Vantu
{

/// The logging wrapper all game code uses: forwards to the engine log only while the current run's
/// logging is on, so a build can be silenced as a whole. Forced errors always pass; assertions
/// never do anything.
class Debug
{
public:
    /// Whether messages reach the engine log: off until the boot loader of the current run reads
    /// the build setting, and off without a running game.
    static bool EnableLogging();
    /// Switches logging on or off for the rest of the current run; ignored without one.
    static void SetEnableLogging(bool enabled);
    /// Whether this is a development build (assertions compiled in by the toolchain).
    static bool IsDebugBuild();

    /// Logs at level Log when logging is on.
    static void Log(std::string_view message);
    /// Logs at level Warning when logging is on.
    static void LogWarning(std::string_view message);
    /// Logs at level Error when logging is on or `forceSend` is set.
    static void LogError(std::string_view message, bool forceSend = false);
    /// Logs the exception's text at level Exception when logging is on.
    static void LogException(const std::exception& exception);

    // The forms with a context object: the engine's log keeps no object, so the line names it.
    static void Log(std::string_view message, const engine::Object* context);
    static void LogWarning(std::string_view message, const engine::Object* context);
    static void LogError(std::string_view message, const engine::Object* context);
    static void LogException(const std::exception& exception, const engine::Object* context);

    /// A world-space line drawn in the next frame when logging is on (and a renderer runs).
    static void DrawLine(engine::Vector3 start, engine::Vector3 end, engine::Color color);
    /// Logs "[tag] (frame) seconds: message" with the frame count and the real seconds since start
    /// (two decimals), the form of the boot loader's and the backend client's lines.
    static void LogStamped(std::string_view tag, std::string_view message, bool isError = false);

    /// Formats with positional "{0}" or plain "{}" placeholders; formats only when the line passes.
    template <typename... Args>
    static void LogFormat(fmt::format_string<Args...> format, Args&&... args)
    {
        if (EnableLogging())
        {
            Log(fmt::format(format, std::forward<Args>(args)...));
        }
    }
    template <typename... Args>
    static void LogWarningFormat(fmt::format_string<Args...> format, Args&&... args)
    {
        if (EnableLogging())
        {
            LogWarning(fmt::format(format, std::forward<Args>(args)...));
        }
    }
    template <typename... Args>
    static void LogErrorFormat(fmt::format_string<Args...> format, Args&&... args)
    {
        if (EnableLogging())
        {
            LogError(fmt::format(format, std::forward<Args>(args)...));
        }
    }
    template <typename... Args>
    static void LogErrorFormat(const engine::Object* context, fmt::format_string<Args...> format, Args&&... args)
    {
        if (EnableLogging())
        {
            LogError(fmt::format(format, std::forward<Args>(args)...), context);
        }
    }

    /// Development assertion: has no effect in any build, by design of the game's logging policy.
    static void Assert(bool /*condition*/) {}
    static void Assert(bool /*condition*/, std::string_view /*message*/) {}
    static void Assert(bool /*condition*/, const engine::Object* /*context*/) {}
    static void Assert(bool /*condition*/, std::string_view /*message*/, const engine::Object* /*context*/) {}
    template <typename... Args>
    static void AssertFormat(bool /*condition*/, fmt::format_string<Args...> /*format*/, Args&&... /*args*/)
    {}

private:
    /// The message with the context's name, as the engine's log has no place for the object.
    static std::string WithContext(std::string_view message, const engine::Object* context);
};

} // namespace Vantu
