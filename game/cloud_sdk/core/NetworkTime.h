#pragma once

#include <cstdint>
#include <string>

#include "cloud_sdk/core/CallbackKind.h"
#include "cloud_sdk/core/ServiceProxy.h"

namespace Zelk
{

class IdentitySessionBase;

/// The backend's clock: synchronise once, then read the network time (UTC milliseconds).
class NetworkTime : public ServiceProxy<NetworkTime>
{
public:
    static constexpr const char* CLASS_NAME = "NetworkTime";

    struct SyncSuccessCallback : CallbackKind<SyncSuccessCallback, void(std::uint64_t time)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.NetworkTime+SyncSuccessCallback";
    };
    struct SyncErrorCallback : CallbackKind<SyncErrorCallback, void(std::int32_t errorCode, const std::string& message)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.NetworkTime+SyncErrorCallback";
    };

    /// A new, owned service of the identity; raises a pending native error.
    explicit NetworkTime(const IdentitySessionBase& identity);
    NetworkTime(void* cPtr, bool cMemoryOwn);

    void Sync(SyncSuccessCallback onSuccess, SyncErrorCallback onFailure);
    /// The network time, 0 before a synchronisation succeeded.
    std::uint64_t GetTime() const;
    bool IsSync() const;

    void SwigDirectorConnect();

private:
    static void SwigDirectorOnSyncSuccessCallback(Cookie cookie, std::uint64_t time);
    static void SwigDirectorOnSyncErrorCallback(Cookie cookie, std::int32_t errorCode, const char* message);
};

} // namespace Zelk
