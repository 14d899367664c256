// The purchase service: starts the store, hands out its catalog, and delivers each purchase's
// outcome through the callbacks of its call, pending ones when the store completes them.

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

#include "CallbackQueue.h"
#include "EntryMacros.h"
#include "Exports.h"
#include "ProductJson.h"
#include "SessionObject.h"
#include "StandInStore.h"

namespace ravovid
{
namespace
{
// Payment.ErrorCode and Payment.Info.PurchaseStatus values the store answers with.
constexpr std::int32_t NO_ERROR = 0;
constexpr std::int32_t ERROR_NOT_INITIALIZED = 1;
constexpr std::int32_t ERROR_OPERATION_RUNNING = 4;
constexpr std::int32_t ERROR_OPERATION_CANCELED = 5;
constexpr std::int32_t ERROR_OPERATION_FAILED = 6;
constexpr std::int32_t STATUS_SUCCEEDED = 0;
constexpr std::int32_t STATUS_FAILED = 1;
constexpr std::int32_t STATUS_CANCELED = 2;
constexpr std::int32_t STATUS_PENDING = 3;
constexpr std::int32_t CAPABILITY_RESTORE = 1;
constexpr std::int32_t CAPABILITY_OFFLINE_CATALOG = 8;

struct PaymentCallbacks
{
    RavovidTextCallback success = nullptr;
    RavovidObjectCallback progress = nullptr;
    RavovidStatusObjectCallback purchaseError = nullptr;
    RavovidObjectTextCallback externalPurchase = nullptr;
    RavovidObjectCallback purchaseSuccess = nullptr;
    RavovidStatusTextCallback error = nullptr;
};

/// The cookies of one purchase call.
struct PurchaseCall
{
    RavovidCookie onSuccess;
    RavovidCookie onError;
    RavovidCookie onProgress;
};

class PaymentObject : public NativeObject
{
public:
    PaymentObject() { LivePayments().push_back(this); }
    PaymentObject(const PaymentObject&) = delete;
    ~PaymentObject() override { std::erase(LivePayments(), this); }
    const char* ClassName() const override { return "Payment"; }

    /// The services alive now, oldest first; only the pump's thread touches them.
    static std::vector<PaymentObject*>& LivePayments()
    {
        static std::vector<PaymentObject*> payments;
        return payments;
    }

    // Deliveries find their service again by address and serial, so that a deleted service (or a new
    // one at the same address) receives nothing meant for it.
    std::uint64_t m_serial = NextSerial();
    // The session lives at least as long as the services made from it.
    std::shared_ptr<SessionObject> m_identity;
    std::string m_bundleId;
    std::string m_providerName;
    bool m_walletEnabled = false;
    PaymentCallbacks m_callbacks;
    CatalogProductsObject m_catalog;
    WalletVouchersObject m_vouchers;
    bool m_initialized = false;
    bool m_purchaseRunning = false;
    RavovidCookie m_progressCookie = 0;
    RavovidCookie m_externalPurchaseCookie = 0;

private:
    static std::uint64_t NextSerial()
    {
        static std::atomic<std::uint64_t> serial{1};
        return serial++;
    }
};

PaymentObject& Payment(void* self)
{
    return ObjectRegistry::Get<PaymentObject>(self);
}

/// Runs the delivery during the next update when the service still lives.
template <class Delivery>
void PostTo(const PaymentObject& payment, Delivery delivery)
{
    CallbackQueue::Post([self = static_cast<const NativeObject*>(&payment), serial = payment.m_serial,
                         delivery = std::move(delivery)]() mutable {
        PaymentObject* alive = ObjectRegistry::TryGet<PaymentObject>(const_cast<NativeObject*>(self));
        if (alive != nullptr && alive->m_serial == serial)
        {
            delivery(*alive);
        }
    });
}

void FillCatalog(CatalogProductsObject& catalog, std::vector<std::unique_ptr<PaymentProductObject>> products)
{
    for (auto& product : products)
    {
        catalog.Elements().push_back(std::move(product));
    }
}

void PostOrphan(const PaymentInfoObject& done);

void* NewPayment(void* identity, const char* bundleId, const char* providerName, bool walletEnabled)
{
    StandInStore::Instance().SetOrphanHandler(&PostOrphan);
    auto payment = std::make_unique<PaymentObject>();
    payment->m_identity = IdentityOf(identity);
    payment->m_bundleId = TextCodec::In(bundleId, "bundleId");
    payment->m_providerName = providerName != nullptr ? TextCodec::In(providerName, "providerName") : "stand-in";
    payment->m_walletEnabled = walletEnabled;
    FillCatalog(payment->m_catalog, StandInStore::Instance().CatalogCopy());
    return ObjectRegistry::Publish(payment.release());
}

void* NewOfflinePayment(const char* jsonCatalog, const char* providerName)
{
    StandInStore::Instance().SetOrphanHandler(&PostOrphan);
    auto payment = std::make_unique<PaymentObject>();
    payment->m_providerName = providerName != nullptr ? TextCodec::In(providerName, "providerName") : "stand-in";
    FillCatalog(payment->m_catalog, ProductJson::ReadCatalog(TextCodec::In(jsonCatalog, "jsonCatalog")));
    return ObjectRegistry::Publish(payment.release());
}

/// The final callbacks of a purchase call: its own progress with the final status, then success or error.
void DeliverFinal(const PaymentObject& payment, const PurchaseCall& call, const PaymentInfoObject& purchase)
{
    const PaymentCallbacks& callbacks = payment.m_callbacks;
    if (callbacks.progress != nullptr)
    {
        callbacks.progress(call.onProgress, const_cast<PaymentInfoObject*>(&purchase));
    }
    if (purchase.m_status == STATUS_SUCCEEDED)
    {
        if (callbacks.purchaseSuccess != nullptr)
        {
            callbacks.purchaseSuccess(call.onSuccess, const_cast<PaymentInfoObject*>(&purchase));
        }
        return;
    }
    if (callbacks.purchaseError != nullptr)
    {
        const std::int32_t code =
            purchase.m_status == STATUS_CANCELED ? ERROR_OPERATION_CANCELED : ERROR_OPERATION_FAILED;
        callbacks.purchaseError(call.onError, code, const_cast<PaymentInfoObject*>(&purchase));
    }
}

/// A completed purchase whose call is gone goes to the object-wide progress callback of a started
/// service; without one the store keeps it for the next Initialize.
void DeliverOrphan(const PaymentInfoObject& done)
{
    for (PaymentObject* payment : PaymentObject::LivePayments())
    {
        if (payment->m_initialized && payment->m_progressCookie != 0 && payment->m_callbacks.progress != nullptr)
        {
            payment->m_callbacks.progress(payment->m_progressCookie, const_cast<PaymentInfoObject*>(&done));
            return;
        }
    }
    StandInStore::Instance().KeepCompleted(done);
}

void PostOrphan(const PaymentInfoObject& done)
{
    CallbackQueue::Post([done] { DeliverOrphan(done); });
}

/// Once a pending purchase completes, its call hears of it, or another started service when the
/// call's service is gone.
void AwaitCompletion(const PaymentObject& payment, const PurchaseCall& call, const PaymentInfoObject& purchase)
{
    const std::string account = payment.m_identity ? payment.m_identity->m_accountId : std::string();
    StandInStore::Instance().AddPending(purchase, account,
                                        [self = static_cast<const NativeObject*>(&payment), serial = payment.m_serial,
                                         call](const PaymentInfoObject& done) {
                                            CallbackQueue::Post([self, serial, call, done] {
                                                PaymentObject* alive = ObjectRegistry::TryGet<PaymentObject>(
                                                    const_cast<NativeObject*>(self));
                                                if (alive == nullptr || alive->m_serial != serial)
                                                {
                                                    DeliverOrphan(done);
                                                    return;
                                                }
                                                DeliverFinal(*alive, call, done);
                                            });
                                        });
}

std::int32_t Purchase(void* self, void* productAddress, const PurchaseCall& call, const char* transactionId)
{
    PaymentObject& payment = Payment(self);
    const PaymentProductObject& product = ObjectRegistry::Get<PaymentProductObject>(productAddress, "product");
    if (!payment.m_initialized)
    {
        return ERROR_NOT_INITIALIZED;
    }
    if (payment.m_purchaseRunning)
    {
        return ERROR_OPERATION_RUNNING;
    }
    StandInStore& store = StandInStore::Instance();
    const RavovidPurchaseOutcome outcome = store.TakeOutcome(product.m_id);
    constexpr std::int32_t STATUS_OF[] = {STATUS_SUCCEEDED, STATUS_CANCELED, STATUS_FAILED, STATUS_PENDING};
    PaymentInfoObject purchase = store.NewPurchase(product.m_id, STATUS_OF[outcome]);
    if (transactionId != nullptr)
    {
        purchase.m_transactionId = TextCodec::In(transactionId, "transactionId");
    }
    payment.m_purchaseRunning = true;
    if (purchase.m_status != STATUS_SUCCEEDED)
    {
        PostTo(payment, [call, purchase](PaymentObject& alive) {
            alive.m_purchaseRunning = false;
            if (purchase.m_status != STATUS_PENDING)
            {
                DeliverFinal(alive, call, purchase);
                return;
            }
            if (alive.m_callbacks.progress != nullptr)
            {
                alive.m_callbacks.progress(call.onProgress, const_cast<PaymentInfoObject*>(&purchase));
            }
            AwaitCompletion(alive, call, purchase);
        });
        return NO_ERROR;
    }
    // The app hears of a succeeded purchase once its server was told.
    store.NotifySucceeded(
        purchase, payment.m_identity ? payment.m_identity->m_accountId : std::string(),
        [self = static_cast<const NativeObject*>(&payment), serial = payment.m_serial, call, purchase] {
            PaymentObject* alive = ObjectRegistry::TryGet<PaymentObject>(const_cast<NativeObject*>(self));
            if (alive == nullptr || alive->m_serial != serial)
            {
                DeliverOrphan(purchase);
                return;
            }
            alive->m_purchaseRunning = false;
            DeliverFinal(*alive, call, purchase);
        });
    return NO_ERROR;
}

std::int32_t Initialize(void* self, RavovidCookie onSuccess, RavovidCookie onError, RavovidCookie onProgress,
                        std::optional<RavovidCookie> onExternalPurchase)
{
    PaymentObject& payment = Payment(self);
    payment.m_progressCookie = onProgress;
    if (onExternalPurchase)
    {
        payment.m_externalPurchaseCookie = *onExternalPurchase;
    }
    (void)onError;
    PostTo(payment, [onSuccess](PaymentObject& alive) {
        alive.m_initialized = true;
        if (alive.m_callbacks.success != nullptr)
        {
            alive.m_callbacks.success(onSuccess, alive.m_providerName.c_str());
        }
        // Purchases that completed while no call could take them, from this process or an earlier one.
        for (const PaymentInfoObject& purchase : StandInStore::Instance().TakeCompleted())
        {
            if (alive.m_callbacks.progress != nullptr && alive.m_progressCookie != 0)
            {
                alive.m_callbacks.progress(alive.m_progressCookie, const_cast<PaymentInfoObject*>(&purchase));
            }
        }
    });
    return NO_ERROR;
}

/// An operation the store finishes at once: success with the text when started, else not initialised.
std::int32_t SucceedLater(void* self, RavovidCookie onSuccess, std::string text)
{
    PaymentObject& payment = Payment(self);
    if (!payment.m_initialized)
    {
        return ERROR_NOT_INITIALIZED;
    }
    PostTo(payment, [onSuccess, text](PaymentObject& alive) {
        if (alive.m_callbacks.success != nullptr)
        {
            alive.m_callbacks.success(onSuccess, text.c_str());
        }
    });
    return NO_ERROR;
}

std::int32_t ConsumeVoucher(void* self, void* voucher, RavovidCookie onSuccess)
{
    PaymentObject& payment = Payment(self);
    const PaymentVoucherObject& consumed = ObjectRegistry::Get<PaymentVoucherObject>(voucher, "voucher");
    auto& vouchers = payment.m_vouchers.Elements();
    const auto found =
        std::find_if(vouchers.begin(), vouchers.end(), [&](const auto& held) { return held->m_id == consumed.m_id; });
    if (found == vouchers.end())
    {
        throw NativeError(RAVOVID_RAISE_ARGUMENT, "The voucher is not in the wallet.", "voucher");
    }
    const std::string id = consumed.m_id;
    vouchers.erase(found);
    return SucceedLater(self, onSuccess, id);
}

void* CachedCatalog(const char* bundleId)
{
    TextCodec::In(bundleId, "bundleId");
    auto catalog = std::make_unique<CatalogProductsObject>();
    FillCatalog(*catalog, StandInStore::Instance().CatalogCopy());
    return ObjectRegistry::Publish(catalog.release());
}
} // namespace
} // namespace ravovid

using namespace ravovid;

RAVOVID_FORWARD(void*, Zelk_new_Payment_0, (const char* jsonCatalog, const char* providerName),
                NewOfflinePayment(jsonCatalog, TextCodec::In(providerName, "providerName").c_str()))
RAVOVID_FORWARD(void*, Zelk_new_Payment_1, (const char* jsonCatalog), NewOfflinePayment(jsonCatalog, nullptr))
RAVOVID_FORWARD(void*, Zelk_new_Payment_2,
                (void* identity, const char* bundleId, const char* providerName, std::int32_t isWalletEnabled),
                NewPayment(identity, bundleId, TextCodec::In(providerName, "providerName").c_str(),
                           isWalletEnabled != 0))
RAVOVID_FORWARD(void*, Zelk_new_Payment_3, (void* identity, const char* bundleId, const char* providerName),
                NewPayment(identity, bundleId, TextCodec::In(providerName, "providerName").c_str(), false))
RAVOVID_FORWARD(void*, Zelk_new_Payment_4, (void* identity, const char* bundleId),
                NewPayment(identity, bundleId, nullptr, false))
RAVOVID_FORWARD(void, Zelk_delete_Payment, (void* self), ObjectRegistry::Delete<PaymentObject>(self))

void Zelk_Payment_director_connect(void* self, RavovidTextCallback success, RavovidObjectCallback progress,
                                   RavovidStatusObjectCallback purchaseError,
                                   RavovidObjectTextCallback externalPurchase, RavovidObjectCallback purchaseSuccess,
                                   RavovidStatusTextCallback error)
{
    Guard(__func__, [&] {
        Payment(self).m_callbacks = {success, progress, purchaseError, externalPurchase, purchaseSuccess, error};
    });
}

RAVOVID_FORWARD(std::int32_t, Zelk_Payment_Initialize,
                (void* self, RavovidCookie onSuccess, RavovidCookie onError, RavovidCookie onProgress),
                Initialize(self, onSuccess, onError, onProgress, std::nullopt))
RAVOVID_FORWARD(std::int32_t, Zelk_Payment_InitializeWithExternalPurchaseCallback,
                (void* self, RavovidCookie onSuccess, RavovidCookie onError, RavovidCookie onProgress,
                 RavovidCookie onExternalPurchase),
                Initialize(self, onSuccess, onError, onProgress, onExternalPurchase))
RAVOVID_FORWARD(std::int32_t, Zelk_Payment_IsInitialized, (void* self), Payment(self).m_initialized ? 1 : 0)
RAVOVID_FORWARD(void*, Zelk_Payment_GetCatalog, (void* self), static_cast<NativeObject*>(&Payment(self).m_catalog))
RAVOVID_FORWARD(std::int32_t, Zelk_Payment_PurchaseProduct_0,
                (void* self, void* product, RavovidCookie onSuccess, RavovidCookie onError, RavovidCookie onProgress),
                Purchase(self, product, {onSuccess, onError, onProgress}, nullptr))
RAVOVID_FORWARD(std::int32_t, Zelk_Payment_PurchaseProduct_2,
                (void* self, void* product, RavovidCookie onSuccess, RavovidCookie onError, const char* transactionId,
                 RavovidCookie onProgress),
                Purchase(self, product, {onSuccess, onError, onProgress},
                         TextCodec::In(transactionId, "transactionId").c_str()))
void Zelk_Payment_CompleteExternalPurchase(void* self, const char* externalPurchaseId, std::int32_t)
{
    Guard(__func__, [&] {
        Payment(self);
        TextCodec::In(externalPurchaseId, "externalPurchaseId");
    });
}
RAVOVID_FORWARD(std::int32_t, Zelk_Payment_IsEnabled, (void* self), (Payment(self), 1))
RAVOVID_FORWARD(std::int32_t, Zelk_Payment_GetCapabilities, (void* self),
                (Payment(self), CAPABILITY_RESTORE | CAPABILITY_OFFLINE_CATALOG))
RAVOVID_FORWARD(char*, Zelk_Payment_GetProviderName, (void* self), Boundary::MakeText(Payment(self).m_providerName))
RAVOVID_FORWARD(std::int32_t, Zelk_Payment_FetchCatalog_0, (void* self, RavovidCookie onSuccess, RavovidCookie),
                SucceedLater(self, onSuccess, "catalog"))
RAVOVID_FORWARD(std::int32_t, Zelk_Payment_RestorePurchases_0,
                (void* self, RavovidCookie onSuccess, RavovidCookie, RavovidCookie),
                SucceedLater(self, onSuccess, "restored"))
RAVOVID_FORWARD(std::int32_t, Zelk_Payment_FetchWallet_0, (void* self, RavovidCookie onSuccess, RavovidCookie),
                SucceedLater(self, onSuccess, "wallet"))
RAVOVID_FORWARD(void*, Zelk_Payment_GetVouchers, (void* self), static_cast<NativeObject*>(&Payment(self).m_vouchers))
RAVOVID_FORWARD(std::int32_t, Zelk_Payment_ConsumeVoucher_0,
                (void* self, void* voucher, RavovidCookie onSuccess, RavovidCookie),
                ConsumeVoucher(self, voucher, onSuccess))
RAVOVID_FORWARD(void, Zelk_Payment_SetStealthMode, (void* self), (void)Payment(self))
RAVOVID_FORWARD(std::int32_t, Zelk_Payment_IsSupported, (), 1)
RAVOVID_FORWARD(void, Zelk_Payment_PreInitProvider, (), (void)0)
void* Zelk_Payment_GetProviders()
{
    return Guard(__func__, [] {
        auto providers = std::make_unique<StringListObject>();
        providers->Elements().push_back("stand-in");
        return ObjectRegistry::Publish(providers.release());
    });
}
RAVOVID_FORWARD(void*, Zelk_Payment_GetCachedCatalog_0, (const char* bundleId, const char* providerId),
                (TextCodec::In(providerId, "providerId"), CachedCatalog(bundleId)))
RAVOVID_FORWARD(void*, Zelk_Payment_GetCachedCatalog_1, (const char* bundleId), CachedCatalog(bundleId))
