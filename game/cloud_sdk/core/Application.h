#pragma once

#include <cstdint>
#include <string>

#include "cloud_sdk/core/RAVOVID.h"

namespace Zelk
{

/// The native SDK's static life cycle: start, the per-frame pump, background and foreground
/// notices, the request timeout, the server addresses and the SDK's log.
class Application
{
public:
    /// The level of a remote log line.
    enum class LogLevel : std::int32_t
    {
        LoglevelError = 1,
        LoglevelWarning = 2,
        LoglevelInfo = 3,
        LoglevelDebug = 4,
    };

    Application() = delete;

    /// Starts the SDK for the publisher and product; raises a pending native error.
    static void Initialize(const std::string& publisherName, const std::string& productName);
    /// Starts the SDK for the publisher only; raises a pending native error.
    static void Initialize(const std::string& publisherName);
    /// Starts the SDK without names.
    static void Initialize();
    /// The per-frame pump: the SDK does its pending work and delivers every callback from inside it,
    /// on the calling thread. Call it from the frame loop's thread.
    static void Update();
    /// The app went to the background.
    static void Suspend();
    /// The app is in the foreground again.
    static void Activate();
    /// Shuts the SDK down.
    static void Destroy();
    /// The connection timeout of every SDK request, in milliseconds.
    static void SetRequestTimeout(std::int32_t connectionTimeoutMillis);
    /// The address of the production environment, from the native library.
    static std::string ServerProduction();
    static std::string ServerStaging();
    static std::string ServerDevelopment();
    /// Sets the receiver of the SDK's log messages; an empty logger unregisters it (the native side
    /// then sends nothing). The logger may run on any thread the SDK logs from.
    static void SetLogger(RAVOVID::Logger logger);

private:
    static void OnLogMessage(const char* msg);
};

} // namespace Zelk
