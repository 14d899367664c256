/*
 * Reads and writes a billing period held by a native object as a unit and a count. Both halves
 * live on the native side, so a setter is visible through every wrapper of the same pointer. The
 * copy constructor gives a separate, owned object to change instead.
 */
#include "cloud_sdk/commerce/BillingSubscriptionPeriod.h"

#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/RAVOVID.h"

namespace Zelk
{
namespace
{
void DeletePeriod(void* cPtr)
{
    Native::Zelk_delete_Billing_SubscriptionPeriod(cPtr);
}
} // namespace

BillingSubscriptionPeriod::BillingSubscriptionPeriod()
    : BillingSubscriptionPeriod(Native::Zelk_new_Billing_SubscriptionPeriod_0(), true)
{}

BillingSubscriptionPeriod::BillingSubscriptionPeriod(const BillingSubscriptionPeriod& other)
    : Proxy(Native::Zelk_new_Billing_SubscriptionPeriod_1(getCPtr(&other)), true, "SubscriptionPeriod", &DeletePeriod)
{
    RAVOVID::SWIGPendingException::RaisePending();
}

BillingSubscriptionPeriod::BillingSubscriptionPeriod(void* cPtr, bool cMemoryOwn)
    : Proxy(cPtr, cMemoryOwn, "SubscriptionPeriod", &DeletePeriod)
{}

BillingSubscriptionPeriod::PeriodUnit BillingSubscriptionPeriod::GetTimePeriodUnit() const
{
    return static_cast<PeriodUnit>(Native::Zelk_Billing_SubscriptionPeriod_TimePeriodUnit_get(Self()));
}

// On a period borrowed from a product this writes to the object the product handed out. Unit and
// count are set by separate calls: three months takes Month, sent as 2, and then a count of 3.
void BillingSubscriptionPeriod::SetTimePeriodUnit(PeriodUnit unit)
{
    Native::Zelk_Billing_SubscriptionPeriod_TimePeriodUnit_set(Self(), static_cast<std::int32_t>(unit));
}

std::uint32_t BillingSubscriptionPeriod::GetNumberOfUnits() const
{
    return Native::Zelk_Billing_SubscriptionPeriod_NumberOfUnits_get(Self());
}

void BillingSubscriptionPeriod::SetNumberOfUnits(std::uint32_t count)
{
    Native::Zelk_Billing_SubscriptionPeriod_NumberOfUnits_set(Self(), count);
}

} // namespace Zelk
