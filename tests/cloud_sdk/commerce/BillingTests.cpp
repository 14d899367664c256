/*
 * Drives the billing service through whole purchases against a simulated store. Started creates a
 * service and pumps until Initialize has answered; Buy and Consume then issue one request, pump,
 * and return what their callbacks reported. Each request keeps a callback record: a purchase's
 * record goes after its answer, while Initialize's stays until Dispose, because pending and
 * promoted purchases come back through it. PendingCallbackCount makes that visible, and the native
 * call counts show whether a refused operation reached the store.
 */
#include <optional>

#include "CommerceTest.h"
#include "cloud_sdk/commerce/Billing.h"
#include "cloud_sdk/core/Exceptions.h"

namespace Zelk::test
{
namespace
{
using ErrorCode = Billing::ErrorCode;
using Status = Billing::PurchaseInfo::PurchaseStatus;
using Items = std::map<std::string, std::uint32_t>;

class BillingTest : public CommerceTest
{
protected:
    // The kept records wrap native objects, so they are released before the base class tears down;
    // as plain members they would be destroyed only after it.
    void TearDown() override
    {
        m_completed.clear();
        m_bought.clear();
        m_offered.reset();
        CommerceTest::TearDown();
    }

    /// A started service whose pending-purchase and promoted-purchase callbacks record what arrives.
    std::unique_ptr<Billing> Started()
    {
        auto billing = std::make_unique<Billing>(Identity(), Billing::Provider::Simulator);
        // No test that uses Started expects initialization to fail, so the error callback fails
        // the test at once.
        billing->Initialize([this] { ++m_started; }, [](ErrorCode, const std::string&) { ADD_FAILURE(); },
                            [this](const Billing::PurchaseInfo& info) { m_completed.emplace_back(info); },
                            [this](const Billing::Product& product, const std::string& id) {
                                // The offered product is lent for the length of the callback, so
                                // it is copied here, and its ownership has to be noted while it is
                                // still valid.
                                m_offered.emplace(product);
                                m_offerLent = !product.OwnsNativeObject();
                                m_offerId = id;
                            });
        Pump();
        return billing;
    }
    /// Buys and pumps; answers the error code (NoError for a success) and keeps a copy of the record.
    std::optional<ErrorCode> Buy(Billing& billing, const Billing::Product& product)
    {
        // Stays empty when neither callback arrives during Pump, so a lost answer differs from an
        // error code. The lambdas capture this local by reference, which works only if the answer
        // comes before the function returns.
        std::optional<ErrorCode> result;
        billing.Purchase(
            &product,
            [&](const Billing::PurchaseInfo& info) {
                result = ErrorCode::NoError;
                m_bought.emplace_back(info);
            },
            [&](ErrorCode code, const Billing::PurchaseInfo& info) {
                result = code;
                m_bought.emplace_back(info);
            });
        Pump();
        return result;
    }
    std::optional<Items> Consume(Billing& billing, const std::string& item, std::uint32_t count)
    {
        // A refused request returns nullopt and adds its code to m_consumeErrors, so a caller can
        // tell it from an empty set of items.
        std::optional<Items> consumed;
        billing.Consume(
            item, count, [&](const Items& items) { consumed = items; },
            [&](ErrorCode code, const std::string&) { m_consumeErrors.push_back(code); });
        Pump();
        return consumed;
    }

    int m_started = 0;
    // Filled by Initialize's callback with purchases that finish later; m_bought gets the direct
    // answers to Buy.
    std::vector<Billing::PurchaseInfo> m_completed;
    std::vector<Billing::PurchaseInfo> m_bought;
    std::vector<ErrorCode> m_consumeErrors;
    std::optional<Billing::Product> m_offered;
    // Identifies the offer when the test continues it with CompletePromotedPurchase.
    std::string m_offerId;
    bool m_offerLent = false;
};

TEST_F(BillingTest, SellsTheCatalogInMicrosAndConsumesTheBoughtItems)
{
    auto billing = Started();
    EXPECT_EQ(m_started, 1);
    EXPECT_TRUE(billing->IsInitialized());
    const auto products = billing->GetProducts();
    const auto again = billing->GetProducts();
    ASSERT_EQ(products.size(), 2u);
    EXPECT_NE(Proxy::getCPtr(&products[0]), Proxy::getCPtr(&again[0])) << "each call gives its own copies";
    EXPECT_EQ(products[0].GetVirtualProductId(), "coins_small");
    EXPECT_EQ(products[0].GetPrice().PriceAmountMicros(), 990000u);
    EXPECT_EQ(products[0].GetPrice().LocalizedPrice(), "$0.99");
    EXPECT_EQ(products[0].GetItems(), (Items{{"HardCoin", 100}}));

    EXPECT_EQ(Buy(*billing, products[0]), ErrorCode::NoError);
    ASSERT_EQ(m_bought.size(), 1u);
    EXPECT_EQ(m_bought[0].GetStatus(), Status::Succeeded);
    EXPECT_EQ(m_bought[0].GetProduct().GetVirtualProductId(), "coins_small");
    const auto consumables = billing->GetConsumables();
    ASSERT_EQ(consumables.size(), 1u);
    EXPECT_EQ(consumables[0].GetPurchaseDetails().Store(), Billing::Provider::Simulator);

    // The pack holds 100 coins, so 70 are left after 30 are used. Asking for 71 is refused as a
    // whole and takes nothing, which is why the rest below is still 70.
    EXPECT_EQ(Consume(*billing, "HardCoin", 30), (Items{{"HardCoin", 30}}));
    EXPECT_EQ(Consume(*billing, "HardCoin", 71), std::nullopt);
    EXPECT_EQ(m_consumeErrors, std::vector<ErrorCode>{ErrorCode::ErrorInsufficientItems});
    std::optional<Items> rest;
    const auto owned = billing->GetConsumables();
    // This overload takes the consumable itself and uses up whatever is left in it, after which it
    // no longer appears in the list.
    billing->Consume(
        &owned[0], [&](const Items& items) { rest = items; }, [](ErrorCode, const std::string&) {});
    Pump();
    EXPECT_EQ(rest, (Items{{"HardCoin", 70}}));
    EXPECT_TRUE(billing->GetConsumables().empty());
    EXPECT_EQ(billing->PendingCallbackCount(), 1u) << "only Initialize's record stays";
    billing->Dispose();
    EXPECT_EQ(billing->PendingCallbackCount(), 0u);
    EXPECT_EQ(products[1].GetVirtualProductId(), "coins_large") << "copies outlive the service";
}

TEST_F(BillingTest, RefusedPurchasesReachTheErrorCallbackWithTheirCodes)
{
    const std::tuple<RavovidPurchaseOutcome, ErrorCode, Status> cases[] = {
        {RAVOVID_PURCHASE_CANCEL, ErrorCode::ErrorOperationCanceled, Status::Canceled},
        {RAVOVID_PURCHASE_FAIL, ErrorCode::ErrorOperationFailed, Status::Failed},
    };
    auto billing = Started();
    const auto product = billing->GetProducts()[1];
    for (const auto& [outcome, code, status] : cases)
    {
        // Cleared so that the size check below counts only this round's record.
        m_bought.clear();
        // Sets the outcome of the next purchase, so it is repeated before each one.
        TestNative::ravovid_test_Store_SetNextOutcome(outcome);
        EXPECT_EQ(Buy(*billing, product), code);
        ASSERT_EQ(m_bought.size(), 1u);
        EXPECT_EQ(m_bought[0].GetStatus(), status);
    }
    // Never initialized, so the purchase is answered with an error instead of raising. Its record
    // is still released, and with no Initialize record beside it the count is 0.
    Billing starting(Identity());
    EXPECT_EQ(Buy(starting, product), ErrorCode::ErrorNotInitialized);
    EXPECT_EQ(starting.PendingCallbackCount(), 0u);
    EXPECT_TRUE(billing->GetConsumables().empty());
}

TEST_F(BillingTest, PendingPurchasesCompletingAfterStartUpReachInitializesCallback)
{
    auto billing = Started();
    const auto product = billing->GetProducts()[0];
    for (int i = 0; i < 2; ++i)
    {
        TestNative::ravovid_test_Store_SetNextOutcome(RAVOVID_PURCHASE_PEND);
        // A pending purchase arrives through the success callback, which is why Buy answers
        // NoError; only the status tells it from a finished one.
        EXPECT_EQ(Buy(*billing, product), ErrorCode::NoError);
        EXPECT_EQ(m_bought.back().GetStatus(), Status::Pending);
    }
    // The purchase callbacks were already used for the Pending answer, so the two completions must
    // come through Initialize's callback, whose record is still alive.
    TestNative::ravovid_test_Store_CompletePending();
    Pump();
    ASSERT_EQ(m_completed.size(), 2u);
    EXPECT_EQ(m_completed[1].GetStatus(), Status::Succeeded);
    EXPECT_EQ(billing->GetConsumables().size(), 2u);
    EXPECT_TRUE(Logged(engine::LogType::Warning).empty()) << "delivered, not dropped";
}

TEST_F(BillingTest, APromotedPurchaseIsOfferedAndCompletesWhenContinued)
{
    auto billing = Started();
    TestNative::ravovid_test_Billing_PromotePurchase(Proxy::getCPtr(billing.get()), "coins_large");
    Pump();
    ASSERT_TRUE(m_offered.has_value());
    EXPECT_TRUE(m_offerLent) << "lent for the callback only";
    EXPECT_EQ(m_offered->GetVirtualProductId(), "coins_large") << "a copy outlives it";
    m_offered.reset();
    // Continuing needs only the id, so the copied product can be released first. The finished
    // purchase then arrives in m_completed, as it was not started by Purchase.
    billing->CompletePromotedPurchase(m_offerId, true);
    Pump();
    ASSERT_EQ(m_completed.size(), 1u);
    EXPECT_EQ(m_completed[0].GetProduct().GetVirtualProductId(), "coins_large");
    EXPECT_THROW(billing->CompletePromotedPurchase(m_offerId, true), ArgumentException) << "answered once";
}

TEST_F(BillingTest, ACallbackThatRaisesStillReleasesItsRecordAndARepeatOnlyWarns)
{
    auto billing = Started();
    int calls = 0;
    billing->Purchase(
        &billing->GetProducts()[0],
        [&](const Billing::PurchaseInfo&) {
            ++calls;
            // The exception does not escape from Pump: it is logged once, and the purchase's
            // record is released all the same.
            throw std::runtime_error("handler failed");
        },
        [](ErrorCode, const Billing::PurchaseInfo&) {});
    Pump();
    EXPECT_EQ(billing->PendingCallbackCount(), 1u) << "only Initialize's record stays";
    // Sends the same callback again after its record has gone. The handler must not run a second
    // time, so calls stays 1 and a warning is logged.
    TestNative::ravovid_test_RepeatLastCallback();
    Pump();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Logged(engine::LogType::Warning),
              std::vector<std::string>{"[Zelk.Billing] Ignoring callback from previously disposed object instance"});
    EXPECT_EQ(Logged(engine::LogType::Exception).size(), 1u);
}

TEST_F(BillingTest, InitializeWithoutThePromotedCallbackRaisesAndCallsNothingNative)
{
    Billing billing(Identity());
    try
    {
        // An explicitly empty promoted callback is refused, whereas the overload with three
        // callbacks does without one.
        billing.Initialize([] {}, [](ErrorCode, const std::string&) {}, [](const Billing::PurchaseInfo&) {},
                           Billing::PromotedPurchaseCallback());
        FAIL() << "no error";
    }
    catch (const ArgumentException& error)
    {
        EXPECT_EQ(error.Message(), "handler should be a delegate");
    }
    EXPECT_EQ(Calls("Zelk_Billing_Initialize_0"), 0);
    // The record was made before the empty callback was refused, so it remains until Dispose even
    // though the native entry was not called.
    EXPECT_EQ(billing.PendingCallbackCount(), 1u);
    billing.Dispose();
    EXPECT_EQ(billing.PendingCallbackCount(), 0u);
}

TEST_F(BillingTest, OperationsOfADisposedServiceRaiseAndCallNothingNative)
{
    Billing billing(Identity());
    // Fetched before Dispose; the copy stays usable, so the purchase below can fail only because
    // of the service.
    const auto product = billing.GetProducts()[0];
    billing.Dispose();
    EXPECT_THROW(billing.Purchase(
                     &product, [](const Billing::PurchaseInfo&) {}, [](ErrorCode, const Billing::PurchaseInfo&) {}),
                 ObjectDisposedException);
    EXPECT_THROW(billing.Consume(
                     "HardCoin", 1, [](const Items&) {}, [](ErrorCode, const std::string&) {}),
                 ObjectDisposedException);
    EXPECT_THROW(billing.Initialize([] {}, [](ErrorCode, const std::string&) {}, [](const Billing::PurchaseInfo&) {}),
                 ObjectDisposedException);
    EXPECT_EQ(Calls("Zelk_Billing_Purchase") + Calls("Zelk_Billing_Consume_1") + Calls("Zelk_Billing_Initialize_1"), 0);
    // Purchase, Consume and Initialize each made a record before raising, which gives 1 + 1 + 1 =
    // 3.
    EXPECT_EQ(billing.PendingCallbackCount(), 3u) << "the records stay until the service is gone";
}

TEST_F(BillingTest, APurchaseOfNoProductRaisesTheNativeErrorAfterTheCall)
{
    auto billing = Started();
    EXPECT_THROW(billing->Purchase(
                     nullptr, [](const Billing::PurchaseInfo&) {}, [](ErrorCode, const Billing::PurchaseInfo&) {}),
                 ArgumentNullException);
    // Unlike the check for a disposed service, the null product is detected on the native side, so
    // the entry has been called once by the time the error is raised.
    EXPECT_EQ(Calls("Zelk_Billing_Purchase"), 1);
}

TEST_F(BillingTest, RestoreAndTheQueriesAnswer)
{
    auto billing = Started();
    int restored = 0;
    billing->RestorePurchases([&] { ++restored; }, [](ErrorCode, const std::string&) {});
    Pump();
    EXPECT_EQ(restored, 1);
    EXPECT_TRUE(billing->IsEnabled());
    EXPECT_TRUE(Billing::IsSupported());
    billing->SetHeadlessMode(false);
    // With headless mode off, the purchase ends in an error. The temporary product lives until the
    // whole expression is done, which covers the Pump inside Buy.
    EXPECT_EQ(Buy(*billing, billing->GetProducts()[0]), ErrorCode::ErrorOperationFailed);
    EXPECT_TRUE(billing->GetNonConsumables().empty());
    EXPECT_TRUE(billing->GetSubscriptions().empty());
}

} // namespace
} // namespace Zelk::test
