/*
 * Wraps a native clock bound to one identity and brings the outcome of a synchronisation back to
 * C++ callbacks. Sync moves both callbacks into BeginCall and passes the resulting cookie to the
 * native side, which answers through the static directors with a cookie that selects the callback
 * to run. GetTime and IsSync read the native state directly and start no synchronisation.
 */
#include "cloud_sdk/core/NetworkTime.h"

#include "cloud_sdk/core/IdentitySessionBase.h"
#include "cloud_sdk/core/NativeEntries.h"

namespace Zelk
{
namespace
{
void DeleteNetworkTime(void* cPtr)
{
    Native::Zelk_delete_NetworkTime(cPtr);
}
} // namespace

NetworkTime::NetworkTime(const IdentitySessionBase& identity)
    : NetworkTime(Native::Zelk_new_NetworkTime(identity.SharedPtr().CPtr()), true)
{
    RAVOVID::SWIGPendingException::RaisePending();
    SwigDirectorConnect();
}

NetworkTime::NetworkTime(void* cPtr, bool cMemoryOwn) : ServiceProxy(cPtr, cMemoryOwn, &DeleteNetworkTime)
{
    if (cPtr != nullptr)
    {
        // The directors have to be connected before Sync is called, since its results come back
        // through them.
        SwigDirectorConnect();
    }
}

void NetworkTime::Sync(SyncSuccessCallback onSuccess, SyncErrorCallback onFailure)
{
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onFailure));
    Native::Zelk_NetworkTime_Sync(Self(), cookie, cookie);
}

std::uint64_t NetworkTime::GetTime() const
{
    return Native::Zelk_NetworkTime_GetTime(Self());
}

bool NetworkTime::IsSync() const
{
    return Native::Zelk_NetworkTime_IsSync(Self()) != 0;
}

void NetworkTime::SwigDirectorConnect()
{
    Native::Zelk_NetworkTime_director_connect(Self(), &SwigDirectorOnSyncSuccessCallback,
                                              &SwigDirectorOnSyncErrorCallback);
}

void NetworkTime::SwigDirectorOnSyncSuccessCallback(Cookie cookie, std::uint64_t time)
{
    DispatchOneShot<SyncSuccessCallback>(cookie, ReleaseRule::Always,
                                         [&](const SyncSuccessCallback& cb) { Invoke(cb, false, time); });
}

void NetworkTime::SwigDirectorOnSyncErrorCallback(Cookie cookie, std::int32_t errorCode, const char* message)
{
    DispatchOneShot<SyncErrorCallback>(cookie, ReleaseRule::Always, [&](const SyncErrorCallback& cb) {
        // The text is copied into a std::string for the callback; the null test comes first
        // because constructing one from null is undefined.
        Invoke(cb, true, errorCode, std::string(message != nullptr ? message : ""));
    });
}

} // namespace Zelk
