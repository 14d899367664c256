#include "SocialTestB.h"
#include "cloud_sdk/core/Exceptions.h"
#include "cloud_sdk/social/PushNotifications.h"

namespace Zelk::test
{
namespace
{
class PushNotificationsTest : public SocialTestB
{
protected:
    PushNotifications::SuccessCallback CountSuccess()
    {
        // The handler captures the fixture, so the count adds up over all calls of one test.
        return [this] { ++m_successes; };
    }
    PushNotifications::ErrorCallback KeepError()
    {
        return [this](std::int32_t code, const std::string& message) { m_errors.emplace_back(code, message); };
    }

    int m_successes = 0;
    std::vector<std::pair<std::int32_t, std::string>> m_errors;
};

TEST_F(PushNotificationsTest, TheCallsSucceedAndTheTokenIsTheOneGivenAtCreation)
{
    PushNotifications push(Identity(), "device-token");
    EXPECT_EQ(push.GetDeviceToken(), "device-token");
    push.RegisterDevice(CountSuccess(), KeepError());
    push.NotificationClicked("campaign-7", CountSuccess(), KeepError());
    push.UnregisterDevice(CountSuccess(), KeepError());
    Pump();
    EXPECT_EQ(m_successes, 3);
    EXPECT_TRUE(m_errors.empty());
    EXPECT_EQ(push.PendingCallbackCount(), 0u);
    Pump();
    const std::string log = WholeLog();
    for (const char* line : {"device registered", "clicked campaign-7", "device unregistered"})
    {
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }
}

TEST_F(PushNotificationsTest, AnyErrorCodeReachesTheHandlerUnchanged)
{
    // An array is used up one entry per call: the first call gets -42 with its text, the second
    // 9000, whose missing message arrives as "Scripted failure.".
    Script("PushNotifications_RegisterDevice", R"([{"error": -42, "message": "denied"}, {"error": 9000}])");
    PushNotifications push(Identity(), "t");
    push.RegisterDevice(CountSuccess(), KeepError());
    push.RegisterDevice(CountSuccess(), KeepError());
    Pump();
    EXPECT_EQ(m_errors,
              (std::vector<std::pair<std::int32_t, std::string>>{{-42, "denied"}, {9000, "Scripted failure."}}));
    EXPECT_EQ(m_successes, 0);
}

TEST_F(PushNotificationsTest, DisposalFreesAPendingCallAndADisposedServiceRaises)
{
    PushNotifications push(Identity(), "t");
    push.RegisterDevice(CountSuccess(), KeepError());
    EXPECT_EQ(push.PendingCallbackCount(), 1u);
    // Disposal comes before any pump: the pending count falls from 1 to 0 at once, and the later
    // Pump has no success to deliver.
    push.Dispose();
    EXPECT_EQ(push.PendingCallbackCount(), 0u);
    Pump();
    EXPECT_EQ(m_successes, 0);
    EXPECT_THROW(push.RegisterDevice(CountSuccess(), KeepError()), ObjectDisposedException);
    EXPECT_THROW(push.GetDeviceToken(), ObjectDisposedException);
    // The refused call must leave no registration behind.
    EXPECT_EQ(push.PendingCallbackCount(), 0u);
}

} // namespace
} // namespace Zelk::test
