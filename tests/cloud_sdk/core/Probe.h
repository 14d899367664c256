#pragma once

#include <cstdint>
#include <string>

#include "cloud_sdk/core/CallbackKind.h"
#include "cloud_sdk/core/ServiceProxy.h"

namespace Zelk::test
{

/// A test service over the stand-in's probe: one one-shot call with success, failure and progress
/// callbacks (progress never ends the call) and one persistent watcher whose answer goes back to
/// native code.
class Probe : public ServiceProxy<Probe>
{
public:
    static constexpr const char* CLASS_NAME = "Probe";

    struct SuccessCallback : CallbackKind<SuccessCallback, void(const std::string& text)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Probe+SuccessCallback";
    };
    struct FailureCallback : CallbackKind<FailureCallback, void(std::int32_t errorCode)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Probe+FailureCallback";
    };
    struct ProgressCallback : CallbackKind<ProgressCallback, void(std::int32_t percent)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Probe+ProgressCallback";
    };
    struct WatchCallback : CallbackKind<WatchCallback, bool(const std::string& text)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Probe+WatchCallback";
    };

    /// A new, owned probe; raises a pending native error.
    explicit Probe(const std::string& name);
    /// Wraps a native probe; owns it when cMemoryOwn.
    Probe(void* cPtr, bool cMemoryOwn);

    /// A one-shot call; raises a pending native error.
    void Fetch(const std::string& query, SuccessCallback onSuccess, FailureCallback onFailure,
               ProgressCallback onProgress);
    /// The same call with its handlers in another order, for the lookup of a missing kind.
    void FetchWithoutProgress(const std::string& query, SuccessCallback onSuccess, FailureCallback onFailure);
    /// Sets the persistent watcher; an absent one passes 0.
    void SetWatcher(WatchCallback watcher);
    /// Registers the trampolines with the native object.
    void SwigDirectorConnect();

    /// The native object, for the test-control entries.
    void* Native() const { return UncheckedSelf(); }

private:
    static void SwigDirectorOnSuccessCallback(Cookie cookie, const char* text);
    static void SwigDirectorOnFailureCallback(Cookie cookie, std::int32_t errorCode);
    static void SwigDirectorOnProgressCallback(Cookie cookie, std::int32_t percent);
    static std::int32_t SwigDirectorOnWatchCallback(Cookie cookie, const char* text);
};

} // namespace Zelk::test
