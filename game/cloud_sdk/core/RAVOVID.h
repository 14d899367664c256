#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cloud_sdk/core/Exceptions.h"
#include "cloud_sdk/core/Version.h"

namespace Zelk
{

/// The binding's module: the one-time set-up the native library needs (its error raisers and its
/// string-creation entry), the SDK's start and its version.
class RAVOVID
{
public:
    /// One log message of the native SDK.
    using Logger = std::function<void(const std::string& debugInfo)>;

    /// Runs the set-up when it has not run yet, then starts the SDK for the publisher and product.
    static void Initialize(const std::string& publisherName, const std::string& productName);
    /// The SDK's version record, borrowed from the library (a new proxy on every read); absent when
    /// the library has none.
    static std::optional<Version> SdkVersion();
    /// The same for the engine version.
    static std::optional<Version> EngineVersion();
    /// Forgets the stored refresh token of the session.
    static void RemoveSessionRefreshToken();

    /// The set-up: registers the raisers and the string entry and reads the version numbers. Runs once
    /// per process, before the first native call; later calls (and calls from inside it) return at once.
    static void SetUp();
    /// The five version numbers read at set-up (0 before it).
    static std::int32_t VosselSdkMajor();
    static std::int32_t VosselSdkMinor();
    static std::int32_t VosselSdkRevision();
    static std::int32_t VosselSdkHotfix();
    static std::int32_t VosselSdkVersion();

    /// The error that native code raised on this thread and that the binding has not taken yet.
    class SWIGPendingException
    {
    public:
        /// True when this thread holds an error; cheap while no thread holds one.
        static bool Pending();
        /// Takes this thread's error out of its slot; null when it holds none.
        static std::shared_ptr<Exception> Retrieve();
        /// Stores the error in this thread's slot. Warning: an error already there is replaced; the
        /// raisers take it out first.
        static void Set(std::shared_ptr<Exception> error);
        /// The check after a native call: raises this thread's pending error, if any.
        static void RaisePending();
        /// How many threads hold a pending error.
        static std::int32_t Count();
    };

    /// The entries through which native code raises errors; each keeps an earlier pending error of its
    /// thread as the new error's inner error (or, for the null and out-of-range kinds, in its message).
    class SWIGExceptionHelper
    {
    public:
        static void SetPendingApplicationException(const char* message);
        static void SetPendingArithmeticException(const char* message);
        static void SetPendingDivideByZeroException(const char* message);
        static void SetPendingIndexOutOfRangeException(const char* message);
        static void SetPendingInvalidCastException(const char* message);
        static void SetPendingInvalidOperationException(const char* message);
        static void SetPendingIOException(const char* message);
        static void SetPendingNullReferenceException(const char* message);
        static void SetPendingOutOfMemoryException(const char* message);
        static void SetPendingOverflowException(const char* message);
        static void SetPendingSystemException(const char* message);
        static void SetPendingArgumentException(const char* message, const char* paramName);
        static void SetPendingArgumentNullException(const char* message, const char* paramName);
        static void SetPendingArgumentOutOfRangeException(const char* message, const char* paramName);
    };

    /// The string-creation entry and the taking of the buffers it made.
    class SWIGStringHelper
    {
    public:
        /// Copies a text into a new buffer for the library to return; null stays null.
        static char* CreateString(const char* text);
        /// Copies a buffer made by CreateString into a text and releases it; null gives "".
        static std::string Take(char* buffer);
    };
};

} // namespace Zelk
