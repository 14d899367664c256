#pragma once

#include <cstdint>
#include <string>

#include "cloud_sdk/core/CallbackKind.h"
#include "cloud_sdk/core/IdentitySessionBase.h"
#include "cloud_sdk/core/ServiceProxy.h"

namespace Zelk
{

/// The push-notification service, made with the device's push token: registers and unregisters the
/// device and reports clicked notifications. Each call ends with one of its two callbacks; the error
/// code is the native service's own number.
class PushNotifications : public ServiceProxy<PushNotifications>
{
public:
    static constexpr const char* CLASS_NAME = "PushNotifications";

    struct SuccessCallback : CallbackKind<SuccessCallback, void()>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.PushNotifications+SuccessCallback";
    };
    struct ErrorCallback : CallbackKind<ErrorCallback, void(std::int32_t errorCode, const std::string& message)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.PushNotifications+ErrorCallback";
    };

    /// A new, owned service of the identity; raises a pending native error.
    PushNotifications(const IdentitySessionBase& identity, const std::string& deviceToken);
    PushNotifications(void* cPtr, bool cMemoryOwn);

    /// The calls raise ObjectDisposedException once disposed, before anything is registered;
    /// NotificationClicked also a pending native error after the native call.
    void RegisterDevice(SuccessCallback onSuccess, ErrorCallback onError);
    void UnregisterDevice(SuccessCallback onSuccess, ErrorCallback onError);
    void NotificationClicked(const std::string& campaignId, SuccessCallback onSuccess, ErrorCallback onError);
    std::string GetDeviceToken() const;

private:
    void SwigDirectorConnect();

    static void SwigDirectorOnSuccessCallback(Cookie cookie);
    static void SwigDirectorOnErrorCallback(Cookie cookie, std::int32_t errorCode, const char* message);
};

} // namespace Zelk
