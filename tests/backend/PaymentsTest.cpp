/*
 * Drives in-app purchases through the payments component of a logged-in player and checks the
 * purchase callback, the analytics event and the saved purchase count afterwards. Each test starts
 * from a first login and waits until payments report Initialized. Buy then starts a purchase, and
 * Settle runs frames until its callback has come, and some more to catch a second one. The
 * callback holds a reference to the Calls object, so that object must outlive the purchase.
 */
#include "LoginFixture.h"
#include "cloud_sdk/core/Session.h"
#include "framework/events/IAnalyticsService.h"

namespace Networking::test
{
namespace
{
using Status = Zelk::PaymentInfo::PurchaseStatus;

// Keeps the events named "iap" in the order they were sent and drops all others, so a test can
// count purchase events without noise from the login.
class RecordingAnalytics final : public Vantu::IAnalyticsService
{
public:
    void SendAnalyticEvent(std::string_view name, std::map<std::string, std::string> parameters) override
    {
        if (name == "iap")
        {
            iap.push_back(std::move(parameters));
        }
    }
    std::vector<std::map<std::string, std::string>> iap;
};

/// What one purchase's callback received, every time it ran.
struct Calls
{
    // A count rather than a flag, so a callback that comes twice shows up as 2.
    int runs = 0;
    // False also when the callback never ran, so it means "null record" only together with runs
    // being 1.
    bool hadRecord = false;
    std::optional<Status> status;
    bool wentThrough = false;
};

class PaymentsTest : public LoginFixture
{
protected:
    void SetUp() override
    {
        FirstLogin();
        ASSERT_TRUE(m_runtime->RunUntil(
            [this] { return services->CurrentPaymentStatus() == PaymentStatus::Initialized; }, 5.0f, DT));
        payments = services->GetComponent<VosselPayments>();
        // The tests read the purchase count through the fixture's preferences, so payments must
        // use the same ones.
        payments->m_userPrefs = prefs;
        Vantu::SingletonRegistry::Of(*m_runtime).SetProvider<Vantu::IAnalyticsService>([this] { return &analytics; });
    }

    // A missing product ends only this helper, not the test that called it; runs then stays 0 and
    // the caller's own check fails.
    void Buy(Calls& calls, std::optional<PurchaseOffer> offer = std::nullopt, std::string landing = "shop")
    {
        const std::optional<Zelk::PaymentProduct> product = payments->GetCatalogProduct("coins_small");
        ASSERT_TRUE(product);
        payments->TryPurchase(
            *product,
            [&calls](const Zelk::PaymentInfo* record, bool through) {
                ++calls.runs;
                calls.hadRecord = record != nullptr;
                calls.status = record != nullptr ? std::optional<Status>(record->GetStatus()) : std::nullopt;
                calls.wentThrough = through;
            },
            std::move(landing), std::move(offer));
    }
    // The first wait ends at the first callback or at its time limit and reports neither, so
    // callers must check runs themselves.
    void Settle(Calls& calls)
    {
        // Each frame waits for the store's worker, which tells the game server of a success.
        m_runtime->RunUntil(
            [&calls] {
                TestNative::ravovid_test_Assets_WaitIdle();
                return calls.runs > 0;
            },
            10.0f, DT);
        // Long enough for a second call, which must not come.
        m_runtime->RunUntil([] { return false; }, 2.0f, DT);
    }

    VosselPayments* payments = nullptr;
    RecordingAnalytics analytics;
};

TEST_F(PaymentsTest, AFailedOrCanceledPurchaseIsReportedOnceWithItsOffer)
{
    struct Case
    {
        const char* outcome;
        std::optional<PurchaseOffer> offer;
        const char* landing;
        Status status;
        // Holds only the keys that differ between the cases; values common to both are checked
        // after the loop over it. Without an offer the event says "0" with empty triggers, while
        // LevelFailed with 3 gives "1", "LevelFailed" and "3". An empty landing screen is reported
        // as "ERROR".
        std::map<std::string, std::string> expected;
    };
    const Case cases[] = {
        {"cancelled",
         std::nullopt,
         "shop",
         Status::PurchaseCanceled,
         {{"offer", "0"},
          {"trigger", ""},
          {"trigger_value", ""},
          {"landing_screen", "shop"},
          {"iap_status", "PurchaseCanceled"},
          {"server_result", "ErrorOperationCanceled"}}},
        {"failed",
         PurchaseOffer{"LevelFailed", 3},
         "",
         Status::PurchaseFailed,
         {{"offer", "1"},
          {"trigger", "LevelFailed"},
          {"trigger_value", "3"},
          {"landing_screen", "ERROR"},
          {"server_result", "ErrorOperationFailed"}}},
    };
    for (const Case& c : cases)
    {
        SetBehaviour("store.outcome", std::string("\"") + c.outcome + "\"");
        // Both cases share one recorder, so the earlier event must go before the count of one can
        // hold.
        analytics.iap.clear();
        Calls calls;
        Buy(calls, c.offer, c.landing);
        Settle(calls);
        EXPECT_EQ(calls.runs, 1) << c.outcome;
        EXPECT_EQ(calls.status, c.status) << c.outcome;
        EXPECT_FALSE(calls.wentThrough) << c.outcome;
        ASSERT_EQ(analytics.iap.size(), 1u) << c.outcome;
        const std::map<std::string, std::string>& event = analytics.iap[0];
        for (const auto& [key, value] : c.expected)
        {
            EXPECT_EQ(event.at(key), value) << c.outcome << " " << key;
        }
        EXPECT_EQ(event.at("iap_product_id"), "coins_small");
        EXPECT_EQ(event.at("iap_previous_purchases"), "0");
        EXPECT_EQ(event.at("price"), "0.99");
        EXPECT_EQ(prefs->GetInt(VosselPayments::PREVIOUS_PURCHASES_KEY, 0), 0) << "only successes count";
    }
}

TEST_F(PaymentsTest, ASuccessWhoseBundleDoesNotComeWaitsForALaterSyncAndIsNotCounted)
{
    // No operation queue here: the wallet sync brings nothing.
    Calls calls;
    Buy(calls);
    Settle(calls);
    EXPECT_EQ(calls.runs, 1);
    EXPECT_FALSE(calls.hadRecord);
    EXPECT_TRUE(calls.wentThrough) << "succeeded without the goods: the waiting message";
    EXPECT_TRUE(analytics.iap.empty());
    EXPECT_EQ(prefs->GetInt(VosselPayments::PREVIOUS_PURCHASES_KEY, 0), 0);
    EXPECT_EQ(payments->GetSystemState(), "20");
}

TEST_F(PaymentsTest, APurchaseWaitingWhenItsServiceIsDisposedCallsBackAsFailedOnce)
{
    Calls calls;
    Buy(calls);
    // No frame has run since Buy, and runs is checked right after this call, so the callback has
    // to come from inside CleanUp itself.
    payments->CleanUp();
    EXPECT_EQ(calls.runs, 1);
    EXPECT_FALSE(calls.hadRecord);
    EXPECT_FALSE(calls.wentThrough);
    // The callback has already run, so this only spends the extra frames in which a late store
    // answer could call it again.
    Settle(calls);
    EXPECT_EQ(calls.runs, 1);
    EXPECT_EQ(payments->GetSystemState(), "00");
    // A start-up whose service goes away meanwhile ends, and ends as failed.
    bool completed = false;
    payments->Init(*services->Session());
    payments->StartCoroutine(payments->CoInitializePayments([&completed] { completed = true; }));
    // Disposes the service before the start-up coroutine has been given further frames; its
    // completion callback must still run, or whoever waits for it would wait forever.
    payments->CleanUp();
    m_runtime->RunUntil([&completed] { return completed; }, 2.0f, DT);
    EXPECT_TRUE(completed);
    EXPECT_NE(payments->CurrentPaymentStatus(), PaymentStatus::Initialized);
}

} // namespace
} // namespace Networking::test
