/*
 * Wraps the three kinds of product a player can own, each as a Proxy around one native handle with
 * its own delete entry. Text, states and flags are read from the native object on each call. Items
 * and paid periods come back as copied lists, while purchase details are views into the product
 * they came from. Copying a product makes a new native object that the copy owns.
 */
#include "cloud_sdk/commerce/BillingOwnedProducts.h"

#include "cloud_sdk/commerce/BillingLists.h"
#include "cloud_sdk/commerce/RecordAccess.h"

namespace Zelk
{
namespace
{
// The three delete functions share one signature, so giving a class the wrong one would compile
// and free the handle as another type.
void DeleteConsumable(void* cPtr)
{
    Native::Zelk_delete_Billing_Consumable(cPtr);
}
void DeleteNonConsumable(void* cPtr)
{
    Native::Zelk_delete_Billing_NonConsumable(cPtr);
}
void DeleteSubscription(void* cPtr)
{
    Native::Zelk_delete_Billing_Subscription(cPtr);
}

// Used by the three copy constructors to raise a pending error before the new handle is wrapped,
// so a failed copy never becomes an object.
void* Checked(void* cPtr)
{
    RAVOVID::SWIGPendingException::RaisePending();
    return cPtr;
}
} // namespace

using RecordAccess::Text;

BillingConsumable::BillingConsumable(const BillingConsumable& other)
    : BillingConsumable(Checked(Native::Zelk_new_Billing_Consumable(getCPtr(&other))), true)
{}

BillingConsumable::BillingConsumable(void* cPtr, bool cMemoryOwn)
    : Proxy(cPtr, cMemoryOwn, "Consumable", &DeleteConsumable)
{}

BillingConsumable::PurchaseState BillingConsumable::GetState() const
{
    // Cast without a range check: 3 becomes Cancelled, and a number outside 0 to 3 would arrive
    // without a name.
    return static_cast<PurchaseState>(Native::Zelk_Billing_Consumable_GetState(Self()));
}

std::vector<BillingConsumableItem> BillingConsumable::GetItems() const
{
    // ConsumableItems has to be the list type this entry returns, because the handle carries no
    // type to check against.
    return RecordAccess::ListCopy<ConsumableItems>(Native::Zelk_Billing_Consumable_GetItems, Self());
}

std::string BillingConsumable::GetVirtualProductName() const
{
    return Text(Native::Zelk_Billing_Consumable_GetVirtualProductName, Self());
}

std::string BillingConsumable::GetStoreProductName() const
{
    return Text(Native::Zelk_Billing_Consumable_GetStoreProductName, Self());
}

BillingPurchaseDetails BillingConsumable::GetPurchaseDetails() const
{
    // False leaves the details owned by the consumable. The result must not outlive it, so a call
    // on a temporary consumable has to finish with the details in the same expression.
    return BillingPurchaseDetails(Native::Zelk_Billing_Consumable_GetPurchaseDetails(Self()), false);
}

std::string BillingConsumable::ToString() const
{
    return Text(Native::Zelk_Billing_Consumable_ToString, Self());
}

BillingNonConsumable::BillingNonConsumable(const BillingNonConsumable& other)
    : BillingNonConsumable(Checked(Native::Zelk_new_Billing_NonConsumable(getCPtr(&other))), true)
{}

BillingNonConsumable::BillingNonConsumable(void* cPtr, bool cMemoryOwn)
    : Proxy(cPtr, cMemoryOwn, "NonConsumable", &DeleteNonConsumable)
{}

std::string BillingNonConsumable::GetVirtualProductName() const
{
    return Text(Native::Zelk_Billing_NonConsumable_GetVirtualProductName, Self());
}

std::string BillingNonConsumable::GetStoreProductName() const
{
    return Text(Native::Zelk_Billing_NonConsumable_GetStoreProductName, Self());
}

BillingPurchaseDetails BillingNonConsumable::GetPurchaseDetails() const
{
    // Borrowed as in BillingConsumable: the details are valid only as long as this product's
    // native object.
    return BillingPurchaseDetails(Native::Zelk_Billing_NonConsumable_GetPurchaseDetails(Self()), false);
}

std::string BillingNonConsumable::ToString() const
{
    return Text(Native::Zelk_Billing_NonConsumable_ToString, Self());
}

BillingSubscription::BillingSubscription(const BillingSubscription& other)
    : BillingSubscription(Checked(Native::Zelk_new_Billing_Subscription(getCPtr(&other))), true)
{}

BillingSubscription::BillingSubscription(void* cPtr, bool cMemoryOwn)
    : Proxy(cPtr, cMemoryOwn, "Subscription", &DeleteSubscription)
{}

std::string BillingSubscription::GetVirtualProductName() const
{
    return Text(Native::Zelk_Billing_Subscription_GetVirtualProductName, Self());
}

std::string BillingSubscription::GetStoreProductName() const
{
    return Text(Native::Zelk_Billing_Subscription_GetStoreProductName, Self());
}

std::vector<BillingSubscriptionPaidPeriod> BillingSubscription::GetSubscriptionPeriods() const
{
    // The periods are copied out, so unlike purchase details they can be kept after the
    // subscription is gone.
    return RecordAccess::ListCopy<SubscriptionPeriods>(Native::Zelk_Billing_Subscription_GetSubscriptionPeriods,
                                                       Self());
}

// The native side is asked each time, so two calls may differ; keep the result if one decision
// needs a steady answer.
bool BillingSubscription::IsActive() const
{
    return Native::Zelk_Billing_Subscription_IsActive(Self()) != 0;
}

std::string BillingSubscription::ToString() const
{
    return Text(Native::Zelk_Billing_Subscription_ToString, Self());
}

} // namespace Zelk
