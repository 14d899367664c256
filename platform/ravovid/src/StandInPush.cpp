// Push notifications: the device token given at creation, registration as a flag, clicks logged.
// Every call succeeds unless a scripted outcome answers with an error code and message.

#include "Codecs.h"
#include "EntryMacros.h"
#include "Exports.h"
#include "LibraryLog.h"
#include "StandInOutcomes.h"

namespace ravovid
{
namespace
{
struct PushCallbacks
{
    RavovidCookieCallback success = nullptr;
    RavovidCodeTextCallback error = nullptr;
};

class PushNotificationsObject : public StandInService<PushCallbacks>
{
public:
    const char* ClassName() const override { return "PushNotifications"; }

    std::string m_deviceToken;
    bool m_registered = false;
};

PushNotificationsObject& Push(void* self)
{
    return Get<PushNotificationsObject>(self);
}

void* NewPush(void* identity, const char* deviceToken)
{
    auto push = std::make_unique<PushNotificationsObject>();
    push->m_deviceToken = TextCodec::In(deviceToken, "deviceToken");
    return PublishService(std::move(push), identity);
}

/// Answers with the scripted error, or runs the change and answers success.
template <class Change>
void Answer(void* self, const char* operation, RavovidCookie onSuccess, RavovidCookie onError, Change change)
{
    PostTo(Push(self),
           [outcome = StandInOutcomes::Next(operation), onSuccess, onError, change](PushNotificationsObject& alive) {
               if (StandInOutcomes::IsError(outcome))
               {
                   alive.m_callbacks.error(onError, StandInOutcomes::ErrorCode(outcome),
                                           StandInOutcomes::Message(outcome).c_str());
                   return;
               }
               change(alive);
               alive.m_callbacks.success(onSuccess);
           });
}

void SetRegistered(void* self, const char* operation, bool registered, RavovidCookie onSuccess, RavovidCookie onError)
{
    Answer(self, operation, onSuccess, onError, [registered](PushNotificationsObject& push) {
        push.m_registered = registered;
        LibraryLog::Info(std::string("PushNotifications: device ") + (registered ? "registered" : "unregistered"));
    });
}

void NotificationClicked(void* self, const char* campaignId, RavovidCookie onSuccess, RavovidCookie onError)
{
    Answer(self, "PushNotifications_NotificationClicked", onSuccess, onError,
           [campaign = TextCodec::In(campaignId, "campaignId")](PushNotificationsObject&) {
               LibraryLog::Info("PushNotifications: clicked " + campaign);
           });
}
} // namespace
} // namespace ravovid

using namespace ravovid;

RAVOVID_FORWARD(void*, Zelk_new_PushNotifications, (void* identity, const char* deviceToken),
                NewPush(identity, deviceToken))
RAVOVID_FORWARD(void, Zelk_delete_PushNotifications, (void* self),
                ObjectRegistry::Delete<PushNotificationsObject>(self))
RAVOVID_FORWARD(void, Zelk_PushNotifications_director_connect,
                (void* self, RavovidCookieCallback success, RavovidCodeTextCallback error),
                (void)(Push(self).m_callbacks = {success, error}))
RAVOVID_FORWARD(void, Zelk_PushNotifications_RegisterDevice,
                (void* self, RavovidCookie onSuccess, RavovidCookie onError),
                SetRegistered(self, "PushNotifications_RegisterDevice", true, onSuccess, onError))
RAVOVID_FORWARD(void, Zelk_PushNotifications_UnregisterDevice,
                (void* self, RavovidCookie onSuccess, RavovidCookie onError),
                SetRegistered(self, "PushNotifications_UnregisterDevice", false, onSuccess, onError))
RAVOVID_FORWARD(void, Zelk_PushNotifications_NotificationClicked,
                (void* self, const char* campaignId, RavovidCookie onSuccess, RavovidCookie onError),
                NotificationClicked(self, campaignId, onSuccess, onError))
RAVOVID_FORWARD(char*, Zelk_PushNotifications_GetDeviceToken, (void* self),
                Boundary::MakeText(Push(self).m_deviceToken))
