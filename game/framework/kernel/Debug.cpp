#include "framework/kernel/Debug.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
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

void Debug::LogStamped(std::string_view tag, std::string_view message, bool isError)
{
    const engine::Runtime* runtime = engine::Runtime::Current();
    const int frame = runtime != nullptr ? runtime->GetTime().FrameCount() : 0;
    const double seconds = runtime != nullptr ? runtime->GetTime().RealtimeSinceStartupAsDouble() : 0.0;
    const std::string line = fmt::format("[{}] ({}) {:.2f}: {}", tag, frame, seconds, message);
    if (isError)
    {
        LogError(line);
    }
    else
    {
        Log(line);
    }
}

} // namespace Vantu
