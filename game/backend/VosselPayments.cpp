/*
 * Runs the purchases of one login on a `Zelk::Payment` service that Init creates and CleanUp
 * disposes. A purchase goes from TryPurchase to Purchase, which first starts the service if
 * needed. The store's progress notices then lead either to a wallet sync that fetches the bought
 * bundle or to a failed answer. `m_generation` ties routines and store callbacks to the service
 * they began with, so late ones are ignored after a CleanUp. Waiting purchases are held in
 * `m_calls`, and Finish makes sure that a call answers once. Init has to come before a start,
 * because a start without a service ends as Failed.
 */
#include "backend/VosselPayments.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "backend/ClientOperationManager.h"
#include "backend/IPurchasePresenter.h"
#include "backend/Vossel.h"
#include "cloud_sdk/commerce/Payment.h"
#include "cloud_sdk/core/Exceptions.h"
#include "engine/core/Ref.h"
#include "framework/events/CallbackData.h"
#include "framework/events/GameEvent.h"
#include "framework/events/GameEventListener.h"
#include "framework/events/IAnalyticsService.h"
#include "framework/kernel/BuildConfig.h"
#include "framework/kernel/Debug.h"
#include "framework/save/IUserPrefs.h"
#include "meta/Inventory.h"
#include "meta/RewardManager.h"
#include "meta/shop/ShopManager.h"

using Status = Zelk::PaymentInfo::PurchaseStatus;

/// One purchase: what it was started with and whether its callback ran.
struct VosselPayments::PurchaseCall
{
    PurchaseCallback callback;
    std::string landingScreen;
    // Empty when no triggered offer led to the purchase. Like `landingScreen`, it only feeds the
    // analytics event and has no effect on the purchase itself.
    std::optional<PurchaseOffer> offer;
    bool done = false;
};

namespace
{
std::string StatusName(Status status)
{
    return Zelk::PaymentInfo::StatusToString(status);
}

std::string ErrorName(Zelk::Payment::ErrorCode code)
{
    static const std::map<Zelk::Payment::ErrorCode, const char*> NAMES = {
        {Zelk::Payment::ErrorCode::NoError, "NoError"},
        {Zelk::Payment::ErrorCode::ErrorNotInitialized, "ErrorNotInitialized"},
        {Zelk::Payment::ErrorCode::ErrorMethodNotAvailable, "ErrorMethodNotAvailable"},
        {Zelk::Payment::ErrorCode::ErrorInvalidCallback, "ErrorInvalidCallback"},
        {Zelk::Payment::ErrorCode::ErrorOperationRunning, "ErrorOperationRunning"},
        {Zelk::Payment::ErrorCode::ErrorOperationCanceled, "ErrorOperationCanceled"},
        {Zelk::Payment::ErrorCode::ErrorOperationFailed, "ErrorOperationFailed"},
    };
    const auto found = NAMES.find(code);
    // A code missing from the table is returned as its number, so the log line still identifies
    // it.
    return found != NAMES.end() ? found->second : std::to_string(static_cast<int>(code));
}

// The error-code name the purchase analytics send for a status.
const char* ServerResult(Status status)
{
    switch (status)
    {
    case Status::PurchaseSucceeded: return "NoError";
    case Status::PurchaseFailed: return "ErrorOperationFailed";
    case Status::PurchaseCanceled: return "ErrorOperationCanceled";
    // A status that is none of the three final ones is reported as still running.
    default: return "ErrorOperationRunning";
    }
}

bool IsReachable()
{
    // Without a `Vossel` instance the device counts as offline, and the short circuit keeps
    // Instance() from being called in that case.
    return Vossel::HasInstance() && Vossel::Instance()->IsInternetReachable();
}

// The reference price in its shortest text form, e.g. 4.99.
std::string PriceText(float price)
{
    // The float has to reach the formatter as a float: widened to double first, 4.99 would come
    // out as 4.989999771118164.
    return fmt::format("{}", price);
}
} // namespace

// Constructor and destructor are defined here because the header only forward-declares the types
// held by the unique pointers, and destroying those members needs the complete types.
VosselPayments::VosselPayments() = default;
VosselPayments::~VosselPayments() = default;

void VosselPayments::DebugLog(std::string_view message, bool isError)
{
    Vantu::Debug::LogStamped("VosselPayments", message, isError);
}

void VosselPayments::Init(const Zelk::IdentitySessionBase& session)
{
    // Ends the previous login's service first. This also raises `m_generation`, so whatever still
    // waits on the old service no longer matches the new one.
    CleanUp();
    try
    {
        m_payment = std::make_unique<Zelk::Payment>(session, Vantu::BuildConfig::BundleIdentifier(),
                                                    Vantu::BuildConfig::PaymentProvider());
    }
    catch (const std::exception& error)
    {
        // A constructor that throws leaves `m_payment` null. The login can go on: the catalog is
        // then empty and a later start ends as Failed.
        DebugLog(fmt::format("No purchase service: {}", error.what()), true);
    }
    m_lastPurchaseStatus = Status::PurchaseSucceeded;
    // The listener does not depend on the service above, so bundles that are already in the
    // inventory are still offered when no purchase service could be made.
    if (m_clientOperationManager != nullptr && m_clientOperationManager->SendSuccessEvent != nullptr)
    {
        m_syncListener = std::make_unique<Vantu::GameEventListener>();
        m_syncListener->SetListenEvent(m_clientOperationManager->SendSuccessEvent);
        m_syncListener->Response().Add(*this, "CheckForUnclaimedIAPs", &VosselPayments::CheckForUnclaimedIAPs);
        m_syncListener->StartListening(*this);
    }
}

void VosselPayments::CleanUp()
{
    // Raised before Dispose, so a callback that the service fires while it shuts down already sees
    // a foreign generation and changes nothing.
    ++m_generation;
    if (m_payment)
    {
        m_payment->Dispose();
        m_payment.reset();
    }
    if (m_syncListener)
    {
        m_syncListener->StopListening();
        m_syncListener.reset();
    }
    // The status is reset and the list swapped for an empty one before any callback runs. A
    // callback that buys again therefore meets a consistent object and adds to the new list, not
    // to the one being walked.
    m_status = PaymentStatus::None;
    // The disposed service delivers nothing more: the purchases it left call back as failed.
    for (const std::shared_ptr<PurchaseCall>& call : std::exchange(m_calls, {}))
    {
        Finish(*call, nullptr, false);
    }
}

void VosselPayments::OnDestroy()
{
    CleanUp();
    MonoBehaviour::OnDestroy();
}

// Sets Initializing, calls the SDK and then polls `m_status` frame by frame until one of the SDK
// callbacks changes it. When the service is already initialized, both branches are skipped and
// `completion` runs without waiting a frame.
engine::Routine VosselPayments::CoInitializePayments(std::function<void()> completion)
{
    // The component may be destroyed or given a new service while the routine sleeps, so after
    // each wait the state is read through this reference and the remembered generation.
    const engine::Ref<VosselPayments> self(this);
    const std::uint64_t generation = m_generation;
    const auto sameService = [self, generation] { return self && self->m_generation == generation; };
    DebugLog("InitializePayments");
    // A second start waits for the running one.
    if (m_status == PaymentStatus::Initializing)
    {
        while (sameService() && self->m_status == PaymentStatus::Initializing)
        {
            co_await engine::NextFrame{};
        }
    }
    else if (m_status != PaymentStatus::Initialized)
    {
        m_status = PaymentStatus::Initializing;
        // This start value stands when there is no service, so that case takes the same failure
        // path as a start the SDK refuses.
        Zelk::Payment::ErrorCode code = Zelk::Payment::ErrorCode::ErrorNotInitialized;
        if (m_payment)
        {
            code = m_payment->Initialize(
                [self, generation](const std::string& provider) {
                    if (self && self->m_generation == generation)
                    {
                        self->m_status = PaymentStatus::Initialized;
                        DebugLog("Payment initialized successfully, provider: " + provider);
                    }
                },
                [self, generation](Zelk::Payment::ErrorCode status, const std::string& message) {
                    if (self && self->m_generation == generation)
                    {
                        self->m_status = PaymentStatus::Failed;
                        Vantu::Debug::LogError("[Vossel] Failed to initialize Payments: " + ErrorName(status) + " " +
                                               message);
                        DebugLog("Payment initialization failed", true);
                    }
                },
                [self, generation](Zelk::PaymentInfo purchase) {
                    if (self && self->m_generation == generation)
                    {
                        self->OnPaymentProgress(&purchase);
                    }
                });
        }
        // A refused start may bring no callback, so the status has to leave Initializing here or
        // the loop below would keep waiting.
        if (code != Zelk::Payment::ErrorCode::NoError)
        {
            m_status = PaymentStatus::Failed;
            Vantu::Debug::LogError("[Vossel] Failed to initialize Payments: " + ErrorName(code) + " ");
            DebugLog("Payment initialization failed", true);
        }
        // If the SDK answered inside Initialize, the status has already changed and the loop ends
        // at once. It also ends when CleanUp raises the generation.
        while (sameService() && self->m_status == PaymentStatus::Initializing)
        {
            co_await engine::NextFrame{};
        }
    }
    if (self && !sameService())
    {
        DebugLog("Payment start-up ended: its service was disposed", true);
    }
    // Runs after success, failure and disposal alike, and is not told which. Callers must check
    // the status themselves, and also that the component still exists.
    if (completion)
    {
        completion();
    }
}

void VosselPayments::InitializePayments(std::function<void()> onComplete)
{
    StartCoroutine(CoInitializePayments(std::move(onComplete)));
}

std::vector<Zelk::PaymentProduct> VosselPayments::GetCatalog() const
{
    if (!m_payment)
    {
        return {};
    }
    try
    {
        return m_payment->GetCatalog();
    }
    catch (const std::exception& error)
    {
        DebugLog(fmt::format("No catalog: {}", error.what()), true);
        return {};
    }
}

std::optional<Zelk::PaymentProduct> VosselPayments::GetCatalogProduct(std::string_view productId) const
{
    // The catalog is fetched anew for each lookup. The loop walks a temporary copy, which is why
    // the match can be moved out instead of copied.
    for (Zelk::PaymentProduct& product : GetCatalog())
    {
        if (product.GetId() == productId)
        {
            return std::move(product);
        }
    }
    return std::nullopt;
}

void VosselPayments::Finish(PurchaseCall& call, const Zelk::PaymentInfo* record, bool wentThrough)
{
    if (call.done)
    {
        return;
    }
    // Marked before the callback runs, so a callback that leads back here, for example by way of
    // CleanUp, cannot be called a second time.
    call.done = true;
    if (call.callback)
    {
        call.callback(record, wentThrough);
    }
}

void VosselPayments::TryPurchase(const Zelk::PaymentProduct& product, PurchaseCallback callback,
                                 std::string landingScreen, std::optional<PurchaseOffer> offer)
{
    auto call =
        std::make_shared<PurchaseCall>(PurchaseCall{std::move(callback), std::move(landingScreen), std::move(offer)});
    // Registered before anything is started, so a CleanUp at any later stage, even during the
    // service start, still finds the call and answers it.
    m_calls.push_back(call);
    Purchase(product, call);
}

// Needs an initialized service. Otherwise it starts one and comes back through RetryPurchase,
// which calls this method only when the status is Initialized. The second pass therefore gets past
// the first check and the two methods cannot loop.
void VosselPayments::Purchase(const Zelk::PaymentProduct& product, const std::shared_ptr<PurchaseCall>& call)
{
    DebugLog("Purchasing product " + product.GetId() + ", " + product.GetName());
    if (m_status != PaymentStatus::Initialized)
    {
        if (IsReachable())
        {
            // The product and the call are captured by value, because the start takes several
            // frames and the caller's references may be gone by then.
            InitializePayments([self = engine::Ref<VosselPayments>(this), product, call] {
                if (self)
                {
                    self->RetryPurchase(product, call);
                }
                else
                {
                    // Finish is static so that the buyer still gets an answer when the component
                    // no longer exists.
                    Finish(*call, nullptr, false);
                }
            });
            return;
        }
        if (m_networkErrorEvent != nullptr)
        {
            TamselMeta::CallbackData data;
            m_networkErrorEvent->Raise(this, data);
        }
        Finish(*call, nullptr, false);
        return;
    }
    const engine::Ref<VosselPayments> self(this);
    const std::uint64_t generation = m_generation;
    // If PurchaseProduct throws, this value stays and the call is answered as failed below.
    Zelk::Payment::ErrorCode code = Zelk::Payment::ErrorCode::ErrorNotInitialized;
    try
    {
        // The first two callbacks only write to the log. The outcome is taken from the progress
        // callback alone, so a purchase is not handled twice.
        code = m_payment->PurchaseProduct(
            product, [](Zelk::PaymentInfo) { DebugLog("[ShopView] Vossel purchase success"); },
            [](Zelk::Payment::ErrorCode status, Zelk::PaymentInfo record) {
                DebugLog("[ShopView] Vossel purchase failure: " + StatusName(record.GetStatus()) +
                         ", errorCode: " + ErrorName(status));
            },
            [self, generation, product, call](Zelk::PaymentInfo record) {
                DebugLog("[ShopView] Vossel purchase progress: " + StatusName(record.GetStatus()));
                // After a CleanUp the notice is dropped, as the call was already answered there if
                // it was still waiting.
                if (self && self->m_generation == generation)
                {
                    self->OnPurchaseProgress(product, record, call);
                }
            });
    }
    catch (const std::exception& error)
    {
        DebugLog(fmt::format("The purchase was refused: {}", error.what()), true);
    }
    DebugLog("[ShopView] Vossel payment called: got code " + ErrorName(code));
    if (code != Zelk::Payment::ErrorCode::NoError)
    {
        Finish(*call, nullptr, false);
    }
}

void VosselPayments::RetryPurchase(const Zelk::PaymentProduct& product, const std::shared_ptr<PurchaseCall>& call)
{
    // The start reports only that it ended, so its result is checked here. The network may also
    // have gone away in the meantime.
    if (m_payment && m_payment->IsInitialized() && m_status == PaymentStatus::Initialized && IsReachable())
    {
        Purchase(product, call);
        return;
    }
    Finish(*call, nullptr, false);
}

void VosselPayments::OnPurchaseProgress(const Zelk::PaymentProduct& product, const Zelk::PaymentInfo& record,
                                        const std::shared_ptr<PurchaseCall>& call)
{
    // Only a succeeded status asks for goods. Any other status is reported and answers the call
    // with false, and a later notice for the same call can no longer reach its callback.
    if (record.GetStatus() == Status::PurchaseSucceeded)
    {
        OnPurchaseSuccess(product, record, call);
        return;
    }
    SendIAPAnalyticEvent(product, record, *call);
    Finish(*call, &record, false);
}

void VosselPayments::OnPurchaseSuccess(const Zelk::PaymentProduct& product, const Zelk::PaymentInfo& record,
                                       const std::shared_ptr<PurchaseCall>& call)
{
    DebugLog("[ShopView] Requesting IAP bundle from server");
    // The store has taken this purchase, so it leaves the waiting list: a CleanUp during the sync
    // must not answer it as failed. A call made by OnPaymentProgress was never in the list, and
    // erasing it does nothing.
    std::erase(m_calls, call);
    ClientOperationManager* operations = m_clientOperationManager;
    // The completion may outlive the caller's record, so it shares a copy. The callback receives a
    // pointer into that copy and should not keep it.
    const auto kept = std::make_shared<Zelk::PaymentInfo>(record);
    const auto completion = [self = engine::Ref<VosselPayments>(this), product, kept, call, operations](bool ok) {
        // With the component gone the inventory counts as missing, and the completion takes the
        // path for goods that come later.
        TamselMeta::Inventory* inventory = self ? self->m_inventory : nullptr;
        if (ok && inventory != nullptr && inventory->GetBundle(TamselMeta::InventoryItemBundle::BundleSourceType::IAP))
        {
            DebugLog("[ShopView] Got IAP Bundle from server");
            self->SendIAPAnalyticEvent(product, *kept, *call);
            Finish(*call, kept.get(), true);
            return;
        }
        // The bundle comes with a later sync, which the pending request turns into a wallet sync.
        if (operations != nullptr)
        {
            ++operations->PendingWalletRequests;
        }
        // The purchase did go through, hence true. The null record tells the buyer that the goods
        // are not here yet.
        Finish(*call, nullptr, true);
    };
    if (operations == nullptr)
    {
        // With no operation manager nothing can be requested, so the buyer is told at once that
        // the goods come later.
        completion(false);
        return;
    }
    operations->Flush(completion, RequestType::WalletOptional);
}

void VosselPayments::OnPaymentProgress(const Zelk::PaymentInfo* record)
{
    if (record == nullptr)
    {
        Vantu::Debug::LogError("[VosselPayments] OnPaymentProgress: payment info is NULL", true);
        return;
    }
    const std::string productId = record->GetProductId();
    // The record alone is not enough: the analytics event takes its price from the catalog
    // product.
    const std::optional<Zelk::PaymentProduct> product = GetCatalogProduct(productId);
    if (!product)
    {
        Vantu::Debug::LogError("[VosselPayments] OnPaymentProgress: no catalog product with id " + productId, true);
        return;
    }
    const std::string catalogId = product->GetId();
    // No buyer waits for such a purchase, so a stand-alone call is built whose callback only logs.
    // It stays out of `m_calls`, so CleanUp does not answer it.
    auto call = std::make_shared<PurchaseCall>();
    call->landingScreen = "pending";
    call->callback = [productId, catalogId](const Zelk::PaymentInfo* info, bool completed) {
        const std::string status = info != nullptr ? StatusName(info->GetStatus()) : "none";
        DebugLog("Product " + productId + " (catalogId: " + catalogId + ") status change: " + status +
                 ", purchase completed: " + (completed ? "True" : "False"));
    };
    OnPurchaseProgress(*product, *record, call);
}

// Runs after a successful sync and again whenever a shown popup is done, which makes a chain that
// ends when the inventory has no such bundle left. The shown bundle has to be claimed before the
// popup reports back, or it would be shown again.
void VosselPayments::CheckForUnclaimedIAPs()
{
    if (m_purchasePresenter == nullptr || m_inventory == nullptr || m_purchasePresenter->IsBoughtPopupOpen())
    {
        return;
    }
    const TamselMeta::InventoryItemBundle* bundle =
        m_inventory->GetBundle(TamselMeta::InventoryItemBundle::BundleSourceType::IAP);
    if (bundle == nullptr)
    {
        return;
    }
    TamselMeta::Reward reward;
    try
    {
        reward = TamselMeta::RewardManager::CreateRewardFromBundle(*bundle);
    }
    catch (const std::exception& error)
    {
        Vantu::Debug::LogError(std::string("[VosselPayments] An unreadable bought bundle: ") + error.what(), true);
        return;
    }
    m_purchasePresenter->ShowBought(reward, [self = engine::Ref<VosselPayments>(this)] {
        if (self)
        {
            self->CheckForUnclaimedIAPs();
        }
    });
}

void VosselPayments::SendIAPAnalyticEvent(const Zelk::PaymentProduct& product, const Zelk::PaymentInfo& record,
                                          const PurchaseCall& call)
{
    const Status status = record.GetStatus();
    // Read before the counter goes up, so the event carries the number of earlier purchases. With
    // 2 stored, a success sends "2" and stores 3, while a failure sends "2" and leaves it.
    const std::int32_t previous = m_userPrefs != nullptr ? m_userPrefs->GetInt(PREVIOUS_PURCHASES_KEY, 0) : 0;
    if (status == Status::PurchaseSucceeded && m_userPrefs != nullptr)
    {
        m_userPrefs->SetInt(PREVIOUS_PURCHASES_KEY, previous + 1);
    }
    const std::string productId = record.GetProductId();
    std::map<std::string, std::string> parameters = {
        {"iap_receipt_id", record.GetReceiptId()},
        {"iap_product_id", productId},
        {"iap_category", m_shopManager != nullptr ? m_shopManager->GetProductCategory(productId) : "unknown"},
        {"iap_previous_purchases", std::to_string(previous)},
        {"offer", call.offer ? "1" : "0"},
        {"iap_status", StatusName(status)},
        {"price", PriceText(product.GetReferencePrice())},
        {"trigger", call.offer ? call.offer->triggerType : ""},
        {"trigger_value", call.offer ? std::to_string(call.offer->triggerValue) : ""},
        {"landing_screen", call.landingScreen.empty() ? "ERROR" : call.landingScreen},
        {"server_result", ServerResult(status)},
    };
    // Without an analytics service the event is dropped, but the purchase counter above has
    // already been raised.
    if (Vantu::IAnalyticsService* analytics = Vantu::IAnalyticsService::Of(GetRuntime()))
    {
        analytics->SendAnalyticEvent("iap", std::move(parameters));
    }
}

std::string VosselPayments::GetSystemState() const
{
    return fmt::format("{}{}", static_cast<int>(m_status), static_cast<int>(m_lastPurchaseStatus));
}
