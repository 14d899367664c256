/*
 * Gates log output behind a switch stored with the current run. Each logging method asks
 * EnableLogging first and then hands the text to the engine log; the context forms add the
 * object's name on the way, and LogStamped builds its prefix before passing the line to Log or
 * LogError. Since the switch belongs to the run, a new run starts silent until SetEnableLogging is
 * called.
 */
#include "framework/kernel/Debug.h"

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Vector3.h"
#include "engine/render/RenderServer.h"
#include "framework/kernel/SingletonRegistry.h"

namespace Vantu
{

namespace
{
// The run's logging switch; a run that never set it logs nothing.
struct LoggingSwitch
{
    bool enabled = false;
};
} // namespace

bool Debug::EnableLogging()
{
    const LoggingSwitch* loggingSwitch = SingletonRegistry::FindCurrentValue<LoggingSwitch>();
    // A null pointer means there is no switch to read, and that counts as off.
    return loggingSwitch != nullptr && loggingSwitch->enabled;
}

void Debug::SetEnableLogging(bool enabled)
{
    if (LoggingSwitch* loggingSwitch = SingletonRegistry::CurrentValue<LoggingSwitch>())
    {
        loggingSwitch->enabled = enabled;
    }
}

bool Debug::IsDebugBuild()
{
#ifdef NDEBUG
    // Fixed at compile time by NDEBUG and independent of the logging switch.
    return false;
#else
    return true;
#endif
}

void Debug::Log(std::string_view message)
{
    if (EnableLogging())
    {
        engine::Log::Info(message);
    }
}

void Debug::LogWarning(std::string_view message)
{
    if (EnableLogging())
    {
        engine::Log::Warning(message);
    }
}

void Debug::LogError(std::string_view message, bool forceSend)
{
    // The forced case is tested first, so such an error passes even when no run exists to hold a
    // switch.
    if (forceSend || EnableLogging())
    {
        engine::Log::Error(message);
    }
}

void Debug::LogException(const std::exception& exception)
{
    if (EnableLogging())
    {
        engine::Log::Exception(exception.what());
    }
}

// "Missing sprite" with an object named "Door" becomes "Missing sprite (context: Door)"; a null
// context leaves the message unchanged. Callers check the switch first, so a silenced line costs
// no string building.
std::string Debug::WithContext(std::string_view message, const engine::Object* context)
{
    std::string line(message);
    if (context != nullptr)
    {
        line += fmt::format(" (context: {})", context->GetName());
    }
    return line;
}

void Debug::Log(std::string_view message, const engine::Object* context)
{
    if (EnableLogging())
    {
        engine::Log::Info(WithContext(message, context));
    }
}

void Debug::LogWarning(std::string_view message, const engine::Object* context)
{
    if (EnableLogging())
    {
        engine::Log::Warning(WithContext(message, context));
    }
}

// A pointer as second argument selects this overload rather than the forceSend one, so an error
// with a context cannot be forced through.
void Debug::LogError(std::string_view message, const engine::Object* context)
{
    if (EnableLogging())
    {
        engine::Log::Error(WithContext(message, context));
    }
}

void Debug::LogException(const std::exception& exception, const engine::Object* context)
{
    if (EnableLogging())
    {
        engine::Log::Exception(WithContext(exception.what(), context));
    }
}

void Debug::DrawLine(engine::Vector3 start, engine::Vector3 end, engine::Color color)
{
    engine::Runtime* runtime = engine::Runtime::Current();
    // The runtime is needed to reach the render server, so it is checked before use.
    if (runtime != nullptr && EnableLogging())
    {
        runtime->GetServer<engine::RenderServer>().DrawLine(start, end, color);
    }
}

void Debug::LogStamped(std::string_view tag, std::string_view message, bool isError)
{
    const engine::Runtime* runtime = engine::Runtime::Current();
    // Zeros stand in for the clock outside a run, where the runtime pointer is null.
    const int frame = runtime != nullptr ? runtime->GetTime().FrameCount() : 0;
    const double seconds = runtime != nullptr ? runtime->GetTime().RealtimeSinceStartupAsDouble() : 0.0;
    // Tag "Boot", frame 12 and 3.456 seconds give "[Boot] (12) 3.46: ready". The line is formatted
    // even when logging is off, as the switch is tested only in the calls below.
    const std::string line = fmt::format("[{}] ({}) {:.2f}: {}", tag, frame, seconds, message);
    if (isError)
    {
        // Not forced, so stamped errors are silenced by the switch like ordinary lines.
        LogError(line);
    }
    else
    {
        Log(line);
    }
}

} // namespace Vantu
