/*
 * Forwards the SDK's life cycle calls straight to native code; the one piece of state kept here is
 * the logger. SetLogger stores it and registers OnLogMessage as the native callback, which looks
 * up the stored logger for each message. The named Initialize overloads also turn a pending native
 * error into an exception.
 */
#include "cloud_sdk/core/Application.h"

#include <mutex>

#include "cloud_sdk/core/NativeEntries.h"
#include "engine/core/Log.h"

namespace Zelk
{
namespace
{
// The native side may log from any thread while the game replaces the logger: both go through this lock.
std::mutex s_loggerLock;
RAVOVID::Logger s_managedLogger;
} // namespace

void Application::Initialize(const std::string& publisherName, const std::string& productName)
{
    Native::Zelk_Application_Initialize_0(publisherName.c_str(), productName.c_str());
    RAVOVID::SWIGPendingException::RaisePending();
}

void Application::Initialize(const std::string& publisherName)
{
    Native::Zelk_Application_Initialize_1(publisherName.c_str());
    RAVOVID::SWIGPendingException::RaisePending();
}

void Application::Initialize()
{
    Native::Zelk_Application_Initialize_2();
}

void Application::Update()
{
    Native::Zelk_Application_Update();
}

void Application::Suspend()
{
    Native::Zelk_Application_Suspend();
}

void Application::Activate()
{
    Native::Zelk_Application_Activate();
}

void Application::Destroy()
{
    Native::Zelk_Application_Destroy();
}

void Application::SetRequestTimeout(std::int32_t connectionTimeoutMillis)
{
    Native::Zelk_Application_SetRequestTimeout(connectionTimeoutMillis);
}

std::string Application::ServerProduction()
{
    return RAVOVID::SWIGStringHelper::Take(Native::Zelk_Application_ServerProduction_get());
}

std::string Application::ServerStaging()
{
    return RAVOVID::SWIGStringHelper::Take(Native::Zelk_Application_ServerStaging_get());
}

std::string Application::ServerDevelopment()
{
    return RAVOVID::SWIGStringHelper::Take(Native::Zelk_Application_ServerDevelopment_get());
}

void Application::SetLogger(RAVOVID::Logger logger)
{
    // Read before the move below, after which the parameter's state can no longer be relied on.
    const bool given = static_cast<bool>(logger);
    {
        std::lock_guard lock(s_loggerLock);
        s_managedLogger = std::move(logger);
    }
    // Registered after the logger is stored, so the first message already finds it. The lock is
    // free by now, so a message logged on this thread during the call cannot deadlock in
    // OnLogMessage.
    Native::Zelk_Application_SetLogger(given ? &Application::OnLogMessage : nullptr);
}

void Application::OnLogMessage(const char* msg)
{
    RAVOVID::Logger logger;
    {
        std::lock_guard lock(s_loggerLock);
        // Works on a copy so that the logger runs outside the lock; it may then call SetLogger
        // itself, and a replacement on another thread does not destroy the function while it runs.
        logger = s_managedLogger;
    }
    // A message can still arrive between clearing the stored logger and unregistering the
    // callback.
    if (!logger)
    {
        return;
    }
    // Called by native code: nothing may leave here.
    try
    {
        logger(msg != nullptr ? msg : "");
    }
    catch (const std::exception& error)
    {
        engine::Log::Exception(std::string("[Zelk.Application] Logger failed: ") + error.what());
    }
}

} // namespace Zelk
