/*
 * Reads the bounds and prices of one paid subscription period from a native object. The default
 * and copy constructors own what they create, while the pointer constructor follows its flag. The
 * optional prices let a caller tell a missing price from one whose amount is zero.
 */
#include "cloud_sdk/commerce/BillingSubscriptionPaidPeriod.h"

#include "cloud_sdk/commerce/RecordAccess.h"
#include "cloud_sdk/core/NativeEntries.h"

namespace Zelk
{
namespace
{
void DeletePeriod(void* cPtr)
{
    Native::Zelk_delete_Billing_Subscription_Period(cPtr);
}
} // namespace

BillingSubscriptionPaidPeriod::BillingSubscriptionPaidPeriod()
    : BillingSubscriptionPaidPeriod(Native::Zelk_new_Billing_Subscription_Period_0(), true)
{}

BillingSubscriptionPaidPeriod::BillingSubscriptionPaidPeriod(const BillingSubscriptionPaidPeriod& other)
    : Proxy(Native::Zelk_new_Billing_Subscription_Period_1(getCPtr(&other)), true, "Period", &DeletePeriod)
{
    // A throw here unwinds through the Proxy base, which already holds the copy as its owner.
    RAVOVID::SWIGPendingException::RaisePending();
}

BillingSubscriptionPaidPeriod::BillingSubscriptionPaidPeriod(void* cPtr, bool cMemoryOwn)
    : Proxy(cPtr, cMemoryOwn, "Period", &DeletePeriod)
{}

std::uint64_t BillingSubscriptionPaidPeriod::Start() const
{
    // The native number is handed on without conversion, as in End, and the two are not compared
    // here.
    return Native::Zelk_Billing_Subscription_Period_Start_get(Self());
}

std::uint64_t BillingSubscriptionPaidPeriod::End() const
{
    return Native::Zelk_Billing_Subscription_Period_End_get(Self());
}

std::optional<BillingPrice> BillingSubscriptionPaidPeriod::Price() const
{
    return RecordAccess::Part<BillingPrice>(Native::Zelk_Billing_Subscription_Period_Price_get, Self());
}

std::optional<BillingPrice> BillingSubscriptionPaidPeriod::UsdPrice() const
{
    return RecordAccess::Part<BillingPrice>(Native::Zelk_Billing_Subscription_Period_UsdPrice_get, Self());
}

} // namespace Zelk
