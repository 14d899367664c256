/*
 * Drives the Payment service against a scripted store: a test chooses the next purchase outcome,
 * buys, then pumps frames and looks at which callbacks arrived. Callbacks are delivered by Pump,
 * so results are checked after it, while return codes and pending counts can be checked at once. A
 * purchase holds one callback record from the call until its final callback. Progress that no
 * longer has a living call goes to the object-wide callback given to Initialize. The tests also
 * cover restarts, disposal and refused calls.
 */
#include <optional>

#include <sys/stat.h>

#include "CommerceTest.h"
#include "cloud_sdk/commerce/Payment.h"
#include "cloud_sdk/core/Exceptions.h"

namespace Zelk::test
{
namespace
{
using ErrorCode = Payment::ErrorCode;
using Status = Payment::Info::PurchaseStatus;

/// What reached one purchase call's callbacks.
struct PurchaseLog
{
    // Statuses in order of arrival, so a pending purchase that later succeeds gives two entries.
    std::vector<Status> progress;
    std::vector<std::string> succeeded;
    std::vector<ErrorCode> failed;
    // The infos moved out of the progress and error callbacks, kept to show that they can be read
    // after the callback has returned. The success callback stores just a product id.
    std::vector<Payment::Info> kept;
};

class PaymentTest : public CommerceTest
{
protected:
    // The infos are released before the base fixture is torn down; as members they would otherwise
    // live until the fixture object is destroyed, which is after TearDown.
    void TearDown() override
    {
        m_objectWide.clear();
        CommerceTest::TearDown();
    }

    /// A started service; the object-wide progress callback records into m_objectWide.
    std::unique_ptr<Payment> Started()
    {
        auto payment = std::make_unique<Payment>(Identity(), "com.glimmerpop.game", "stand-in");
        // These callbacks capture the fixture, so a service may also be started several times in
        // one test and its results add up in the same vectors.
        EXPECT_EQ(payment->Initialize([this](const std::string& name) { m_started.push_back(name); },
                                      [](ErrorCode, const std::string&) { ADD_FAILURE() << "start failed"; },
                                      [this](Payment::Info info) { m_objectWide.push_back(std::move(info)); }),
                  ErrorCode::NoError);
        // The start is answered during this pump; without it the caller would get a service whose
        // success callback is still outstanding.
        Pump();
        return payment;
    }
    // Starts a purchase whose three callbacks write into log by reference. The log must therefore
    // outlive the last pump that can still deliver to it. The return value is the immediate
    // answer, and the outcome itself comes later.
    ErrorCode Buy(Payment& payment, const Payment::Product& product, PurchaseLog& log)
    {
        return payment.PurchaseProduct(
            product, [&log](Payment::Info info) { log.succeeded.push_back(info.GetProductId()); },
            [&log](ErrorCode code, Payment::Info info) {
                log.failed.push_back(code);
                log.kept.push_back(std::move(info));
            },
            [&log](Payment::Info info) {
                // The status is read before the info is moved away on the next line.
                log.progress.push_back(info.GetStatus());
                log.kept.push_back(std::move(info));
            });
    }
    static void NextOutcome(RavovidPurchaseOutcome outcome) { TestNative::ravovid_test_Store_SetNextOutcome(outcome); }

    // Names handed to the start's success callback, one for each start that was answered.
    std::vector<std::string> m_started;
    // Infos that came through the object-wide progress callback and not through a purchase's own.
    std::vector<Payment::Info> m_objectWide;
};

TEST_F(PaymentTest, InitializeStartsTheStoreAndTheCatalogIsReadable)
{
    auto payment = Started();
    EXPECT_EQ(m_started, std::vector<std::string>{"stand-in"});
    EXPECT_TRUE(payment->IsInitialized());
    EXPECT_EQ(payment->PendingCallbackCount(), 0u);
    const std::vector<Payment::Product> catalog = payment->GetCatalog();
    // With no catalog configured the store offers two products, coins_small and coins_large, in
    // that order; other tests pick them by index.
    ASSERT_EQ(catalog.size(), 2u);
    EXPECT_EQ(catalog[0].GetId(), "coins_small");
    EXPECT_EQ(catalog[0].GetName(), "Handful of coins");
    EXPECT_EQ(catalog[0].GetPrice(), "$0.99");
    EXPECT_FLOAT_EQ(catalog[0].GetReferencePrice(), 0.99f);
    EXPECT_TRUE(catalog[0].OwnsNativeObject());
}

TEST_F(PaymentTest, TheCatalogComesFromTheBehaviourSettings)
{
    // The setting is made before the service is created, and its single product replaces the two
    // default ones.
    Behave("store.catalog", R"([{"id": "gems", "name": "Gems", "price": "2,00 €", "referencePrice": 1.5}])");
    auto payment = Started();
    const auto catalog = payment->GetCatalog();
    ASSERT_EQ(catalog.size(), 1u);
    EXPECT_EQ(catalog[0].GetId(), "gems");
    EXPECT_EQ(catalog[0].GetPrice(), "2,00 €");
}

TEST_F(PaymentTest, EachOutcomeReachesTheCallsProgressWithTheFinalStatusThenOneFinalCallback)
{
    struct Case
    {
        // A row lists what one purchase must produce. For a cancel that is one progress with
        // PurchaseCanceled, no success, and one error with ErrorOperationCanceled.
        RavovidPurchaseOutcome outcome;
        Status status;
        std::size_t successes;
        std::vector<ErrorCode> errors;
    };
    const Case cases[] = {
        {RAVOVID_PURCHASE_SUCCEED, Status::PurchaseSucceeded, 1, {}},
        {RAVOVID_PURCHASE_CANCEL, Status::PurchaseCanceled, 0, {ErrorCode::ErrorOperationCanceled}},
        {RAVOVID_PURCHASE_FAIL, Status::PurchaseFailed, 0, {ErrorCode::ErrorOperationFailed}},
    };
    auto payment = Started();
    const auto catalog = payment->GetCatalog();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        NextOutcome(c.outcome);
        PurchaseLog log;
        ASSERT_EQ(Buy(*payment, catalog[1], log), ErrorCode::NoError);
        // One record serves the three callbacks of the purchase, so the count is 1 and not 3.
        EXPECT_EQ(payment->PendingCallbackCount(), 1u);
        // More frames than delivery needs, so that a repeated callback would show up in the log.
        Pump(3);
        EXPECT_EQ(log.progress, std::vector<Status>{c.status});
        EXPECT_EQ(log.succeeded.size(), c.successes);
        EXPECT_EQ(log.failed, c.errors);
        EXPECT_EQ(payment->PendingCallbackCount(), 0u);
    }
    // A callback for an already released record would have logged a warning.
    EXPECT_TRUE(Logged(engine::LogType::Warning).empty());
}

TEST_F(PaymentTest, PendingPurchaseKeepsItsRecordUntilItCompletesOnTheClock)
{
    // The delay is in clock milliseconds. The clock is manual, so the purchase stays pending
    // however many frames are pumped.
    Behave("store.pendingDelayMillis", "5000");
    auto payment = Started();
    NextOutcome(RAVOVID_PURCHASE_PEND);
    PurchaseLog log;
    ASSERT_EQ(Buy(*payment, payment->GetCatalog()[0], log), ErrorCode::NoError);
    Pump();
    EXPECT_EQ(log.progress, std::vector<Status>{Status::PurchasePending});
    EXPECT_EQ(payment->PendingCallbackCount(), 1u) << "progress keeps the record";
    // Stops one millisecond short of the 5000, where nothing may complete yet; the next step of 1
    // reaches the limit exactly.
    TestNative::ravovid_test_AdvanceClock(4999);
    Pump();
    EXPECT_TRUE(log.succeeded.empty());
    TestNative::ravovid_test_AdvanceClock(1);
    Pump();
    EXPECT_EQ(log.progress, (std::vector<Status>{Status::PurchasePending, Status::PurchaseSucceeded}));
    EXPECT_EQ(log.succeeded, std::vector<std::string>{"coins_small"});
    EXPECT_EQ(payment->PendingCallbackCount(), 0u) << "success releases the record";
    // While the purchase's own progress callback is registered it gets the update, and the
    // object-wide one stays silent.
    EXPECT_TRUE(m_objectWide.empty());
    EXPECT_EQ(TestNative::ravovid_test_Store_PendingCount(), 0);
}

TEST_F(PaymentTest, PendingPurchaseCanEndAsFailureThroughTheTestControl)
{
    // The setting takes a JSON value, hence the quotation marks inside the raw string.
    Behave("store.pendingResult", R"("failed")");
    auto payment = Started();
    NextOutcome(RAVOVID_PURCHASE_PEND);
    PurchaseLog log;
    Buy(*payment, payment->GetCatalog()[0], log);
    Pump();
    // Completes the purchase without moving the clock, so the configured delay plays no part.
    TestNative::ravovid_test_Store_CompletePending();
    Pump();
    EXPECT_EQ(log.progress, (std::vector<Status>{Status::PurchasePending, Status::PurchaseFailed}));
    EXPECT_EQ(log.failed, std::vector<ErrorCode>{ErrorCode::ErrorOperationFailed});
}

TEST_F(PaymentTest, PurchaseLeftPendingCompletesInTheNextProcessThroughTheObjectWideProgressOnce)
{
    // The first process (a fork that shares the test's state folder) buys, sees the purchase pending
    // and ends before it completes.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The child leaves through std::exit, which does not destroy local objects, so the service is
    // not disposed and the purchase is still pending in the state folder. Its exit code is 0 only
    // when the log holds exactly one PurchasePending; vectors filled in the child do not reach the
    // parent.
    EXPECT_EXIT(
        {
            auto payment = Started();
            NextOutcome(RAVOVID_PURCHASE_PEND);
            PurchaseLog log;
            Buy(*payment, payment->GetCatalog()[1], log);
            Pump();
            std::exit(log.progress == std::vector<Status>{Status::PurchasePending} ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    const auto file = StateFolder() / "purchases.json";
    struct stat info
    {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits from st_mode. What remains must be read and write for the
    // owner and nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The next process: the purchase completes on the clock and arrives with the first Initialize.
    RestartOnTheSameFolders();
    // The clock passes the delay while no service exists in this process, so the finished purchase
    // has to wait for a start to be handed over.
    TestNative::ravovid_test_AdvanceClock(60'000);
    Pump();
    auto payment = Started();
    ASSERT_EQ(m_objectWide.size(), 1u);
    EXPECT_EQ(m_objectWide[0].GetStatus(), Status::PurchaseSucceeded);
    // catalog[1] was bought in the child, so this id shows that the purchase was read back from
    // the folder.
    EXPECT_EQ(m_objectWide[0].GetProductId(), "coins_large");
    Pump(3);
    // A further start must not deliver the same purchase again; the size stays 1 even though its
    // callback writes to the same vector.
    auto again = Started();
    EXPECT_EQ(m_objectWide.size(), 1u) << "handed over once";
    EXPECT_EQ(TestNative::ravovid_test_Store_PendingCount(), 0);
}

TEST_F(PaymentTest, PendingPurchaseOfADisposedServiceReachesTheNextStartedService)
{
    auto first = Started();
    NextOutcome(RAVOVID_PURCHASE_PEND);
    PurchaseLog log;
    Buy(*first, first->GetCatalog()[0], log);
    Pump();
    // Disposal drops the purchase's own callbacks but not the purchase, which the store still
    // holds as pending.
    first->Dispose();
    // Emptied so that the count below covers just what arrives after the second service starts.
    m_objectWide.clear();
    auto second = Started();
    // The purchase ends after the second service is up, so there is an object-wide callback to
    // receive it.
    TestNative::ravovid_test_Store_CompletePending();
    Pump();
    ASSERT_EQ(m_objectWide.size(), 1u);
    EXPECT_EQ(m_objectWide[0].GetStatus(), Status::PurchaseSucceeded);
    // The first call's log stops at the pending status, as its callbacks went with the disposed
    // service.
    EXPECT_EQ(log.progress, std::vector<Status>{Status::PurchasePending});
    EXPECT_TRUE(log.succeeded.empty());
}

TEST_F(PaymentTest, AStrayRepeatOfTheFinalCallbacksOnlyWarns)
{
    auto payment = Started();
    PurchaseLog log;
    Buy(*payment, payment->GetCatalog()[0], log);
    Pump();
    // The final callback released the record, so the repeated progress and success find nothing to
    // call. Each gives one warning, and the log sizes stay at 1.
    TestNative::ravovid_test_RepeatLastCallback();
    Pump();
    EXPECT_EQ(log.progress.size(), 1u);
    EXPECT_EQ(log.succeeded.size(), 1u);
    const std::string warning = "[Zelk.Payment] Ignoring callback from previously disposed object instance";
    EXPECT_EQ(Logged(engine::LogType::Warning), (std::vector<std::string>{warning, warning}))
        << "the progress and the success of the released record";
}

TEST_F(PaymentTest, AServiceKeepsItsNativeSessionAliveAfterTheSessionIsDisposed)
{
    auto payment = Started();
    // The session goes after the service was built from it; a purchase begun from here on must
    // still run to its success.
    DisposeSession();
    PurchaseLog log;
    EXPECT_EQ(Buy(*payment, payment->GetCatalog()[0], log), ErrorCode::NoError);
    Pump();
    EXPECT_EQ(log.succeeded, std::vector<std::string>{"coins_small"});
}

TEST_F(PaymentTest, ImmediateErrorsReleaseTheRecordAndNoCallbackFollows)
{
    Payment payment(Identity(), "bundle");
    // The catalog can be read before Initialize; buying cannot start until then.
    const auto product = payment.GetCatalog()[0];
    PurchaseLog log;
    // The refusal is the return value alone, and the record made for the call must be gone at
    // once, as no callback will come to release it.
    EXPECT_EQ(Buy(payment, product, log), ErrorCode::ErrorNotInitialized);
    EXPECT_EQ(payment.PendingCallbackCount(), 0u);

    auto started = Started();
    PurchaseLog first;
    PurchaseLog second;
    EXPECT_EQ(Buy(*started, product, first), ErrorCode::NoError);
    // The store runs one purchase at a time. The second is refused while the first is under way,
    // and the count of 1 is the first one's record.
    EXPECT_EQ(Buy(*started, product, second), ErrorCode::ErrorOperationRunning);
    EXPECT_EQ(started->PendingCallbackCount(), 1u);
    Pump(2);
    EXPECT_EQ(first.succeeded.size(), 1u);
    // A refused call leaves its log empty, so a caller has to look at the return value to learn of
    // the refusal.
    EXPECT_TRUE(second.progress.empty() && second.succeeded.empty() && second.failed.empty());
}

TEST_F(PaymentTest, ObjectWideProgressIsReplacedOrFreedByTheNextInitialize)
{
    Payment payment(Identity(), "bundle", "stand-in");
    // Taken after the service is built, so that the comparisons below measure just what Initialize
    // adds to the shared table.
    const std::size_t pinned = CookieTable::Instance().Count();
    payment.Initialize(&Payment::DefaultSuccessCallback, &Payment::DefaultErrorCallback,
                       &Payment::DefaultProgressCallback);
    EXPECT_EQ(CookieTable::Instance().Count(), pinned + 2) << "the record and the object-wide progress";
    // An empty progress callback is accepted. The total is again pinned + 2, but made up
    // differently: two start records and no object-wide progress, where before it was one of each.
    payment.Initialize(&Payment::DefaultSuccessCallback, &Payment::DefaultErrorCallback, {});
    EXPECT_EQ(payment.PendingCallbackCount(), 2u) << "the first start keeps its record until its own callback";
    EXPECT_EQ(CookieTable::Instance().Count(), pinned + 2) << "the earlier progress callback is freed";
    Pump();
    EXPECT_EQ(payment.PendingCallbackCount(), 0u);
    EXPECT_EQ(CookieTable::Instance().Count(), pinned);
}

TEST_F(PaymentTest, AnAbsentCallbackRaisesBeforeAnythingIsRegistered)
{
    Payment payment(Identity(), "bundle");
    try
    {
        // The success callback is the empty one. It is refused before a record is made or the
        // native function called, so nothing has to be undone.
        payment.Initialize({}, &Payment::DefaultErrorCallback, {});
        FAIL() << "no error";
    }
    catch (const ArgumentException& error)
    {
        EXPECT_EQ(error.Message(), "handler should be a delegate");
    }
    EXPECT_EQ(payment.PendingCallbackCount(), 0u);
    EXPECT_EQ(Calls("Zelk_Payment_Initialize"), 0);
}

TEST_F(PaymentTest, ProductsAndRecordsStayReadableAfterTheServiceIsDisposed)
{
    auto payment = Started();
    std::vector<Payment::Product> catalog = payment->GetCatalog();
    PurchaseLog log;
    Buy(*payment, catalog[0], log);
    Pump();
    payment->Dispose();
    EXPECT_EQ(catalog[1].GetId(), "coins_large");
    // A successful purchase keeps one info, the one from its progress callback.
    ASSERT_EQ(log.kept.size(), 1u);
    EXPECT_EQ(log.kept[0].GetStatus(), Status::PurchaseSucceeded);
    EXPECT_EQ(log.kept[0].GetProductId(), "coins_small");
    EXPECT_FALSE(log.kept[0].GetReceiptId().empty());
}

TEST_F(PaymentTest, MembersOfADisposedServiceRaiseAndCallNothingNative)
{
    Payment payment(Identity(), "bundle");
    // Fetched before the disposal, because GetCatalog itself raises afterwards and the purchase
    // below needs a product.
    const auto product = payment.GetCatalog()[0];
    payment.Dispose();
    // Checks the class name carried by the exception too, and reports a failure if the member
    // returns normally.
    const auto expectDisposed = [](auto member) {
        try
        {
            member();
            ADD_FAILURE() << "no error";
        }
        catch (const ObjectDisposedException& error)
        {
            EXPECT_EQ(error.ObjectName(), "Payment");
        }
    };
    PurchaseLog log;
    expectDisposed([&] { payment.GetCatalog(); });
    expectDisposed([&] { payment.IsInitialized(); });
    expectDisposed([&] { Buy(payment, product, log); });
    expectDisposed([&] { payment.Initialize(&Payment::DefaultSuccessCallback, &Payment::DefaultErrorCallback, {}); });
    EXPECT_EQ(payment.PendingCallbackCount(), 0u);
    // The disposed check must come before the native call, so neither function was entered.
    EXPECT_EQ(Calls("Zelk_Payment_PurchaseProduct_0") + Calls("Zelk_Payment_Initialize"), 0);
    // A second Dispose must pass without an exception.
    payment.Dispose();
}

TEST_F(PaymentTest, OperationsTheGameDoesNotCallAnswerThroughTheirCallbacks)
{
    auto payment = Started();
    std::vector<std::string> successes;
    const auto record = [&](const std::string& text) { successes.push_back(text); };
    EXPECT_EQ(payment->FetchCatalog(record), ErrorCode::NoError);
    EXPECT_EQ(payment->RestorePurchases(record), ErrorCode::NoError);
    // No callback is passed here, so the call adds nothing to successes, but its record must still
    // be released by the pump.
    EXPECT_EQ(payment->FetchWallet(), ErrorCode::NoError);
    Pump();
    EXPECT_EQ(successes, (std::vector<std::string>{"catalog", "restored"}));
    EXPECT_EQ(payment->PendingCallbackCount(), 0u);
    EXPECT_TRUE(payment->GetVouchers().empty());
    EXPECT_EQ(payment->GetProviderName(), "stand-in");
    EXPECT_EQ(Payment::GetProviders(), std::vector<std::string>{"stand-in"});
    EXPECT_EQ(Payment::GetCachedCatalog("bundle").size(), 2u);
    // GetCapabilities answers a set of bits; the test is that the restore bit is set.
    EXPECT_TRUE(payment->GetCapabilities() & Payment::CapabilityFlagRestore);
}

} // namespace
} // namespace Zelk::test
