/*
 * Sends push registration and click reports to a native service and routes each answer to one of
 * two callbacks. BeginCall registers the success and error callbacks together under one cookie,
 * and the static director functions use that cookie to find the one to run. The constructors
 * connect those functions first, so that answers have somewhere to go.
 */
#include "cloud_sdk/social/PushNotifications.h"

#include "cloud_sdk/core/NativeEntries.h"

namespace Zelk
{
namespace
{
void DeletePushNotifications(void* cPtr)
{
    Native::Zelk_delete_PushNotifications(cPtr);
}

// Raises a pending error before the delegated constructor can take the pointer.
void* Checked(void* cPtr)
{
    RAVOVID::SWIGPendingException::RaisePending();
    return cPtr;
}
} // namespace

PushNotifications::PushNotifications(const IdentitySessionBase& identity, const std::string& deviceToken)
    : PushNotifications(Checked(Native::Zelk_new_PushNotifications(identity.SharedPtr().CPtr(), deviceToken.c_str())),
                        true)
{
    SwigDirectorConnect();
}

PushNotifications::PushNotifications(void* cPtr, bool cMemoryOwn)
    : ServiceProxy(cPtr, cMemoryOwn, &DeletePushNotifications)
{
    // Connecting goes through Self(), which needs a native object, so a null pointer skips it.
    if (cPtr != nullptr)
    {
        SwigDirectorConnect();
    }
}

void PushNotifications::SwigDirectorConnect()
{
    Native::Zelk_PushNotifications_director_connect(Self(), &SwigDirectorOnSuccessCallback,
                                                    &SwigDirectorOnErrorCallback);
}

void PushNotifications::RegisterDevice(SuccessCallback onSuccess, ErrorCallback onError)
{
    // Fetched first so that a disposed service raises before the callbacks are registered.
    void* self = Self();
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onError));
    // The cookie is passed twice, once for each outcome, because both callbacks share one
    // registration.
    Native::Zelk_PushNotifications_RegisterDevice(self, cookie, cookie);
}

void PushNotifications::UnregisterDevice(SuccessCallback onSuccess, ErrorCallback onError)
{
    void* self = Self();
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onError));
    Native::Zelk_PushNotifications_UnregisterDevice(self, cookie, cookie);
}

void PushNotifications::NotificationClicked(const std::string& campaignId, SuccessCallback onSuccess,
                                            ErrorCallback onError)
{
    void* self = Self();
    const Cookie cookie = BeginCall(std::move(onSuccess), std::move(onError));
    Native::Zelk_PushNotifications_NotificationClicked(self, campaignId.c_str(), cookie, cookie);
    RaisePendingAfterCall(cookie);
}

std::string PushNotifications::GetDeviceToken() const
{
    return RAVOVID::SWIGStringHelper::Take(Native::Zelk_PushNotifications_GetDeviceToken(Self()));
}

void PushNotifications::SwigDirectorOnSuccessCallback(Cookie cookie)
{
    DispatchOneShot<SuccessCallback>(cookie, ReleaseRule::Always,
                                     [&](const SuccessCallback& cb) { Invoke(cb, false); });
}

// The text is copied into a std::string for the callback, which therefore does not depend on the
// native buffer.
void PushNotifications::SwigDirectorOnErrorCallback(Cookie cookie, std::int32_t errorCode, const char* message)
{
    DispatchOneShot<ErrorCallback>(cookie, ReleaseRule::Always,
                                   [&](const ErrorCallback& cb) { Invoke(cb, true, errorCode, std::string(message)); });
}

} // namespace Zelk
