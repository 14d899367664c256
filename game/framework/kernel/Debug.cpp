#include "framework/kernel/Debug.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Vantu
{

namespace
{
bool s_enableLogging = false;
}

bool Debug::EnableLogging() { return s_enableLogging; }

void Debug::SetEnableLogging(bool enabled) { s_enableLogging = enabled; }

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
    if (s_enableLogging)
        engine::Log::Info(message);
}

void Debug::LogWarning(std::string_view message)
{
    if (s_enableLogging)
        engine::Log::Warning(message);
}

void Debug::LogError(std::string_view message, bool forceSend)
{
    if (s_enableLogging || forceSend)
        engine::Log::Error(message);
}

void Debug::LogException(const std::exception& exception)
{
    if (s_enableLogging)
        engine::Log::Exception(exception.what());
}

void Debug::LogStamped(std::string_view tag, std::string_view message, bool isError)
{
    const engine::Runtime* runtime = engine::Runtime::Current();
    const int frame = runtime != nullptr ? runtime->GetTime().FrameCount() : 0;
    const double seconds = runtime != nullptr ? runtime->GetTime().RealtimeSinceStartupAsDouble() : 0.0;
    const std::string line = fmt::format("[{}] ({}) {:.2f}: {}", tag, frame, seconds, message);
    if (isError)
        LogError(line);
    else
        Log(line);
}

} // namespace Vantu
