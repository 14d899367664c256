// The billing service: sells the store's catalog with prices in micros, keeps what the player owns
// (consumables with their item counts, non-consumables, subscriptions), consumes items, and
// answers promoted purchases. Outcomes and pending purchases are the store's.

#include <algorithm>
#include <atomic>
#include <map>

#include "BillingRecords.h"
#include "CallbackQueue.h"
#include "EntryMacros.h"
#include "Exports.h"
#include "LibraryLog.h"
#include "SessionObject.h"
#include "StandInClock.h"
#include "StandInStore.h"

namespace ravovid
{
namespace
{
// Billing.ErrorCode, Billing.PurchaseInfo.PurchaseStatus and Billing.ProductType values.
constexpr std::int32_t NO_ERROR = 0;
constexpr std::int32_t ERROR_NOT_INITIALIZED = 3;
constexpr std::int32_t ERROR_OPERATION_RUNNING = 5;
constexpr std::int32_t ERROR_OPERATION_CANCELED = 6;
constexpr std::int32_t ERROR_OPERATION_FAILED = 8;
constexpr std::int32_t ERROR_INSUFFICIENT_ITEMS = 9;
constexpr std::int32_t STATUS_SUCCEEDED = 0;
constexpr std::int32_t STATUS_FAILED = 1;
constexpr std::int32_t STATUS_CANCELED = 2;
constexpr std::int32_t STATUS_PENDING = 3;
constexpr std::int32_t TYPE_CONSUMABLE = 0;
constexpr std::int32_t TYPE_NONCONSUMABLE = 1;
constexpr std::int32_t PROVIDER_SIMULATOR = 3;

struct BillingCallbacks
{
    RavovidObjectCallback consumeSuccess = nullptr;
    RavovidObjectCallback purchaseSuccess = nullptr;
    RavovidCookieCallback success = nullptr;
    RavovidStatusObjectCallback purchaseError = nullptr;
    RavovidObjectTextCallback promotedPurchase = nullptr;
    RavovidStatusTextCallback error = nullptr;
};

BillingProductObject BillingProductOf(const PaymentProductObject& product)
{
    BillingProductObject billing;
    billing.m_virtualId = product.m_id;
    billing.m_virtualName = product.m_name;
    billing.m_storeId = product.m_providerId.empty() ? product.m_id : product.m_providerId;
    billing.m_storeName = product.m_name;
    billing.m_type = product.m_type;
    billing.m_price.m_currencyCode = product.m_currencyCode;
    billing.m_price.m_priceAmountMicros = product.m_priceMicros;
    billing.m_price.m_countryCode = product.m_countryCode;
    billing.m_price.m_localizedPrice = product.m_price;
    billing.m_subscriptionPeriod.m_unit = product.m_subscriptionPeriod.m_unit;
    billing.m_subscriptionPeriod.m_numberOfUnits = product.m_subscriptionPeriod.m_numberOfUnits;
    billing.m_items.Entries() = product.m_items.Entries();
    billing.m_properties.Entries() = product.m_clientData.Entries();
    return billing;
}

class BillingObject : public NativeObject
{
public:
    const char* ClassName() const override { return "Billing"; }

    std::uint64_t m_serial = NextSerial();
    // The session lives at least as long as the services made from it.
    std::shared_ptr<SessionObject> m_identity;
    std::int32_t m_provider = PROVIDER_SIMULATOR;
    BillingCallbacks m_callbacks;
    AvailableProductsObject m_products;
    PurchasedConsumablesObject m_consumables;
    PurchasedNonConsumablesObject m_nonConsumables;
    PurchasedSubscriptionsObject m_subscriptions;
    bool m_initialized = false;
    bool m_purchaseRunning = false;
    std::optional<bool> m_headlessSucceeds;
    RavovidCookie m_pendingComplete = 0;
    RavovidCookie m_promoted = 0;
    std::map<std::string, std::string> m_promotedOffers;

    const BillingProductObject* Find(const std::string& virtualId) const
    {
        for (const auto& product : m_products.Elements())
        {
            if (product->m_virtualId == virtualId)
            {
                return product.get();
            }
        }
        return nullptr;
    }

private:
    static std::uint64_t NextSerial()
    {
        static std::atomic<std::uint64_t> serial{1};
        return serial++;
    }
};

BillingObject& Billing(void* self)
{
    return ObjectRegistry::Get<BillingObject>(self);
}

/// Runs the delivery during the next update when the service still lives.
template <class Delivery>
void PostTo(const BillingObject& billing, Delivery delivery)
{
    CallbackQueue::Post([self = static_cast<const NativeObject*>(&billing), serial = billing.m_serial,
                         delivery = std::move(delivery)]() mutable {
        BillingObject* alive = ObjectRegistry::TryGet<BillingObject>(const_cast<NativeObject*>(self));
        if (alive != nullptr && alive->m_serial == serial)
        {
            delivery(*alive);
        }
    });
}

void* NewBilling(void* identity, std::int32_t provider)
{
    auto billing = std::make_unique<BillingObject>();
    billing->m_identity = IdentityOf(identity);
    billing->m_provider = provider;
    for (const auto& product : StandInStore::Instance().CatalogCopy())
    {
        billing->m_products.Elements().push_back(std::make_unique<BillingProductObject>(BillingProductOf(*product)));
    }
    return ObjectRegistry::Publish(billing.release());
}

BillingPurchaseDetailsObject DetailsOf(const BillingPurchaseInfoObject& purchase)
{
    BillingPurchaseDetailsObject details;
    details.m_purchaseId = purchase.m_purchaseId;
    details.m_virtualProductId = purchase.m_product.m_virtualId;
    details.m_storeProductId = purchase.m_product.m_storeId;
    details.m_storeId = "stand-in";
    details.m_receiptId = "receipt-" + purchase.m_purchaseId;
    details.m_store = PROVIDER_SIMULATOR;
    details.m_created = static_cast<std::uint64_t>(StandInClock::NowMillis());
    details.m_purchased = details.m_created;
    details.m_price.emplace(purchase.m_product.m_price);
    return details;
}

/// What a succeeded purchase gives the player.
void Own(BillingObject& billing, const BillingPurchaseInfoObject& purchase)
{
    const BillingProductObject& product = purchase.m_product;
    if (product.m_type == TYPE_CONSUMABLE)
    {
        auto consumable = std::make_unique<BillingConsumableObject>();
        consumable->m_virtualName = product.m_virtualName;
        consumable->m_storeName = product.m_storeName;
        consumable->m_details = DetailsOf(purchase);
        for (const auto& [name, count] : product.m_items.Entries())
        {
            auto item = std::make_unique<BillingConsumableItemObject>();
            item->m_name = name;
            item->m_amount = count;
            consumable->m_items.Elements().push_back(std::move(item));
        }
        billing.m_consumables.Elements().push_back(std::move(consumable));
    }
    else if (product.m_type == TYPE_NONCONSUMABLE)
    {
        auto owned = std::make_unique<BillingNonConsumableObject>();
        owned->m_virtualName = product.m_virtualName;
        owned->m_storeName = product.m_storeName;
        owned->m_details = DetailsOf(purchase);
        billing.m_nonConsumables.Elements().push_back(std::move(owned));
    }
    else
    {
        auto subscription = std::make_unique<BillingSubscriptionObject>();
        subscription->m_virtualName = product.m_virtualName;
        subscription->m_storeName = product.m_storeName;
        subscription->m_active = true;
        auto period = std::make_unique<BillingSubscriptionPaidPeriodObject>();
        period->m_start = static_cast<std::uint64_t>(StandInClock::NowMillis());
        period->m_price.emplace(product.m_price);
        subscription->m_periods.Elements().push_back(std::move(period));
        billing.m_subscriptions.Elements().push_back(std::move(subscription));
    }
}

BillingPurchaseInfoObject NewPurchase(const BillingProductObject& product, std::int32_t status)
{
    const PaymentInfoObject record = StandInStore::Instance().NewPurchase(product.m_virtualId, status);
    BillingPurchaseInfoObject purchase(product);
    purchase.m_status = status;
    purchase.m_transactionId = record.m_transactionId;
    purchase.m_purchaseId = record.m_purchaseId;
    purchase.m_receiptData.Entries()["receipt"] = record.m_receiptId;
    return purchase;
}

/// A purchase that completes outside its call reaches Initialize's pending-purchase callback.
void DeliverCompleted(BillingObject& billing, BillingPurchaseInfoObject purchase)
{
    if (purchase.m_status != STATUS_SUCCEEDED)
    {
        LibraryLog::Info("Billing: purchase of " + purchase.m_product.m_virtualId + " did not complete");
        return;
    }
    Own(billing, purchase);
    if (billing.m_callbacks.purchaseSuccess != nullptr && billing.m_pendingComplete != 0)
    {
        billing.m_callbacks.purchaseSuccess(billing.m_pendingComplete, &purchase);
    }
}

std::int32_t StatusOf(RavovidPurchaseOutcome outcome)
{
    constexpr std::int32_t STATUS_OF[] = {STATUS_SUCCEEDED, STATUS_CANCELED, STATUS_FAILED, STATUS_PENDING};
    return STATUS_OF[outcome];
}

void Purchase(void* self, void* productAddress, RavovidCookie onSuccess, RavovidCookie onError)
{
    BillingObject& billing = Billing(self);
    const BillingProductObject& product = ObjectRegistry::Get<BillingProductObject>(productAddress, "product");
    RavovidPurchaseOutcome outcome = StandInStore::Instance().TakeOutcome(product.m_virtualId);
    if (billing.m_headlessSucceeds)
    {
        outcome = *billing.m_headlessSucceeds ? RAVOVID_PURCHASE_SUCCEED : RAVOVID_PURCHASE_FAIL;
    }
    std::int32_t code = NO_ERROR;
    if (!billing.m_initialized)
    {
        code = ERROR_NOT_INITIALIZED;
    }
    else if (billing.m_purchaseRunning)
    {
        code = ERROR_OPERATION_RUNNING;
    }
    BillingPurchaseInfoObject purchase = NewPurchase(product, code == NO_ERROR ? StatusOf(outcome) : STATUS_FAILED);
    billing.m_purchaseRunning = billing.m_purchaseRunning || code == NO_ERROR;
    PostTo(billing, [purchase, code, onSuccess, onError, started = code == NO_ERROR](BillingObject& alive) mutable {
        alive.m_purchaseRunning = alive.m_purchaseRunning && !started;
        const BillingCallbacks& callbacks = alive.m_callbacks;
        if (purchase.m_status == STATUS_SUCCEEDED)
        {
            Own(alive, purchase);
            callbacks.purchaseSuccess(onSuccess, &purchase);
            return;
        }
        if (purchase.m_status == STATUS_PENDING)
        {
            // Not a failure: the store completes it later, for Initialize's pending-purchase callback.
            PaymentInfoObject record;
            record.m_productId = purchase.m_product.m_virtualId;
            record.m_purchaseId = purchase.m_purchaseId;
            record.m_transactionId = purchase.m_transactionId;
            StandInStore::Instance().AddPending(
                record, {},
                [self = static_cast<const NativeObject*>(&alive), serial = alive.m_serial,
                 purchase](const PaymentInfoObject& done) mutable {
                    purchase.m_status = done.m_status;
                    CallbackQueue::Post([self, serial, purchase] {
                        BillingObject* owner = ObjectRegistry::TryGet<BillingObject>(const_cast<NativeObject*>(self));
                        if (owner != nullptr && owner->m_serial == serial)
                        {
                            DeliverCompleted(*owner, purchase);
                        }
                    });
                });
        }
        else if (code == NO_ERROR)
        {
            code = purchase.m_status == STATUS_CANCELED ? ERROR_OPERATION_CANCELED : ERROR_OPERATION_FAILED;
        }
        callbacks.purchaseError(onError, code, &purchase);
    });
}

void PostError(const BillingObject& billing, RavovidCookie onError, std::int32_t code, std::string message)
{
    PostTo(billing,
           [onError, code, message](BillingObject& alive) { alive.m_callbacks.error(onError, code, message.c_str()); });
}

void PostConsumed(const BillingObject& billing, RavovidCookie onSuccess, std::map<std::string, std::uint32_t> items)
{
    PostTo(billing, [onSuccess, items](BillingObject& alive) {
        ItemsDictObject consumed;
        consumed.Entries() = items;
        alive.m_callbacks.consumeSuccess(onSuccess, &consumed);
    });
}

void ConsumeOwned(void* self, void* consumableAddress, RavovidCookie onSuccess, RavovidCookie onError)
{
    BillingObject& billing = Billing(self);
    const auto& given = ObjectRegistry::Get<BillingConsumableObject>(consumableAddress, "product");
    auto& owned = billing.m_consumables.Elements();
    const auto found = std::find_if(owned.begin(), owned.end(), [&](const auto& consumable) {
        return consumable->m_details.m_purchaseId == given.m_details.m_purchaseId;
    });
    if (found == owned.end())
    {
        PostError(billing, onError, ERROR_OPERATION_FAILED, "The consumable is not owned.");
        return;
    }
    std::map<std::string, std::uint32_t> items;
    for (const auto& item : (*found)->m_items.Elements())
    {
        items[item->m_name] += item->m_amount - item->m_used;
    }
    owned.erase(found);
    PostConsumed(billing, onSuccess, std::move(items));
}

void ConsumeItems(void* self, const char* itemText, std::uint32_t count, RavovidCookie onSuccess, RavovidCookie onError)
{
    BillingObject& billing = Billing(self);
    const std::string item = TextCodec::In(itemText, "item");
    std::uint64_t available = 0;
    for (const auto& consumable : billing.m_consumables.Elements())
    {
        for (const auto& owned : consumable->m_items.Elements())
        {
            available += owned->m_name == item ? owned->m_amount - owned->m_used : 0;
        }
    }
    if (available < count)
    {
        PostError(billing, onError, ERROR_INSUFFICIENT_ITEMS, "Not enough " + item + ".");
        return;
    }
    std::uint32_t left = count;
    for (const auto& consumable : billing.m_consumables.Elements())
    {
        for (const auto& owned : consumable->m_items.Elements())
        {
            const std::uint32_t taken = owned->m_name == item ? std::min(left, owned->m_amount - owned->m_used) : 0;
            owned->m_used += taken;
            left -= taken;
        }
    }
    PostConsumed(billing, onSuccess, {{item, count}});
}

void Initialize(void* self, RavovidCookie onSuccess, RavovidCookie onPendingComplete, RavovidCookie onPromoted)
{
    BillingObject& billing = Billing(self);
    billing.m_pendingComplete = onPendingComplete;
    billing.m_promoted = onPromoted;
    PostTo(billing, [onSuccess](BillingObject& alive) {
        alive.m_initialized = true;
        alive.m_callbacks.success(onSuccess);
    });
}

void Promote(void* self, const char* productId)
{
    BillingObject& billing = Billing(self);
    const BillingProductObject* product = billing.Find(TextCodec::In(productId, "productId"));
    if (product == nullptr)
    {
        throw NativeError(RAVOVID_RAISE_ARGUMENT, "Unknown product.", "productId");
    }
    const std::string id = "promoted-" + std::to_string(billing.m_promotedOffers.size() + 1);
    billing.m_promotedOffers[id] = product->m_virtualId;
    PostTo(billing, [id, productId = product->m_virtualId](BillingObject& alive) {
        const BillingProductObject* offered = alive.Find(productId);
        if (offered != nullptr && alive.m_promoted != 0)
        {
            alive.m_callbacks.promotedPurchase(alive.m_promoted, const_cast<BillingProductObject*>(offered),
                                               id.c_str());
        }
    });
}

void CompletePromoted(void* self, const char* promotedPurchaseId, bool shouldContinue)
{
    BillingObject& billing = Billing(self);
    const auto offer = billing.m_promotedOffers.find(TextCodec::In(promotedPurchaseId, "promotedPurchaseId"));
    if (offer == billing.m_promotedOffers.end())
    {
        throw NativeError(RAVOVID_RAISE_ARGUMENT, "Unknown promoted purchase.", "promotedPurchaseId");
    }
    const std::string productId = offer->second;
    billing.m_promotedOffers.erase(offer);
    if (!shouldContinue)
    {
        return;
    }
    PostTo(billing, [productId](BillingObject& alive) {
        if (const BillingProductObject* product = alive.Find(productId))
        {
            DeliverCompleted(alive, NewPurchase(*product, STATUS_SUCCEEDED));
        }
    });
}
} // namespace
} // namespace ravovid

using namespace ravovid;

RAVOVID_FORWARD(void*, Zelk_new_Billing_0, (void* identity, std::int32_t provider, std::int32_t),
                NewBilling(identity, provider))
RAVOVID_FORWARD(void*, Zelk_new_Billing_1, (void* identity, std::int32_t provider), NewBilling(identity, provider))
RAVOVID_FORWARD(void*, Zelk_new_Billing_2, (void* identity), NewBilling(identity, PROVIDER_SIMULATOR))
RAVOVID_FORWARD(void, Zelk_delete_Billing, (void* self), ObjectRegistry::Delete<BillingObject>(self))
void Zelk_Billing_director_connect(void* self, RavovidObjectCallback consumeSuccess,
                                   RavovidObjectCallback purchaseSuccess, RavovidCookieCallback success,
                                   RavovidStatusObjectCallback purchaseError,
                                   RavovidObjectTextCallback promotedPurchase, RavovidStatusTextCallback error)
{
    Guard(__func__, [&] {
        Billing(self).m_callbacks = {consumeSuccess, purchaseSuccess, success, purchaseError, promotedPurchase, error};
    });
}
RAVOVID_FORWARD(void, Zelk_Billing_Initialize_0,
                (void* self, RavovidCookie onSuccess, RavovidCookie, RavovidCookie onPendingComplete,
                 RavovidCookie onPromoted),
                Initialize(self, onSuccess, onPendingComplete, onPromoted))
RAVOVID_FORWARD(void, Zelk_Billing_Initialize_1,
                (void* self, RavovidCookie onSuccess, RavovidCookie, RavovidCookie onPendingComplete),
                Initialize(self, onSuccess, onPendingComplete, 0))
RAVOVID_FORWARD(void, Zelk_Billing_Purchase,
                (void* self, void* product, RavovidCookie onSuccess, RavovidCookie onError),
                Purchase(self, product, onSuccess, onError))
void Zelk_Billing_RestorePurchases(void* self, RavovidCookie onSuccess, RavovidCookie)
{
    Guard(__func__,
          [&] { PostTo(Billing(self), [onSuccess](BillingObject& alive) { alive.m_callbacks.success(onSuccess); }); });
}
RAVOVID_FORWARD(void, Zelk_Billing_Consume_0,
                (void* self, void* product, RavovidCookie onSuccess, RavovidCookie onError),
                ConsumeOwned(self, product, onSuccess, onError))
RAVOVID_FORWARD(void, Zelk_Billing_Consume_1,
                (void* self, const char* item, std::uint32_t count, RavovidCookie onSuccess, RavovidCookie onError),
                ConsumeItems(self, item, count, onSuccess, onError))
RAVOVID_FORWARD(std::int32_t, Zelk_Billing_IsInitialized, (void* self), Billing(self).m_initialized ? 1 : 0)
RAVOVID_FORWARD(std::int32_t, Zelk_Billing_IsEnabled, (void* self), (Billing(self), 1))
RAVOVID_FORWARD(std::int32_t, Zelk_Billing_PurchasesRestoredAutomatically, (void* self), (Billing(self), 1))
RAVOVID_FORWARD(void*, Zelk_Billing_GetProducts, (void* self), PartOf(Billing(self).m_products))
RAVOVID_FORWARD(void*, Zelk_Billing_GetConsumables, (void* self), PartOf(Billing(self).m_consumables))
RAVOVID_FORWARD(void*, Zelk_Billing_GetNonConsumables, (void* self), PartOf(Billing(self).m_nonConsumables))
RAVOVID_FORWARD(void*, Zelk_Billing_GetSubscriptions, (void* self), PartOf(Billing(self).m_subscriptions))
RAVOVID_FORWARD(void, Zelk_Billing_SetHeadlessMode_0, (void* self, std::int32_t makePurchaseAndRestoreSuccessful),
                (void)(Billing(self).m_headlessSucceeds = makePurchaseAndRestoreSuccessful != 0))
RAVOVID_FORWARD(void, Zelk_Billing_SetHeadlessMode_1, (void* self), (void)(Billing(self).m_headlessSucceeds = true))
RAVOVID_FORWARD(void, Zelk_Billing_CompletePromotedPurchase,
                (void* self, const char* promotedPurchaseId, std::int32_t shouldContinue),
                CompletePromoted(self, promotedPurchaseId, shouldContinue != 0))
RAVOVID_FORWARD(std::int32_t, Zelk_Billing_IsSupported, (), 1)
RAVOVID_FORWARD(void, Zelk_Billing_PreInitProvider, (), (void)0)

RAVOVID_FORWARD(void, ravovid_test_Billing_PromotePurchase, (void* self, const char* productId),
                Promote(self, productId))
