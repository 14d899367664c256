/*
 * Reads a subscription's period from native memory as a count and a unit, which belong together: 3
 * with Month means three months. The same wrapping constructor serves new periods, which are
 * owned, and views into a product, which are not.
 */
#include "cloud_sdk/commerce/PaymentSubscriptionPeriod.h"

#include "cloud_sdk/core/NativeEntries.h"

namespace Zelk
{
namespace
{
void DeletePeriod(void* cPtr)
{
    Native::Zelk_delete_Payment_SubscriptionPeriod(cPtr);
}
} // namespace

PaymentSubscriptionPeriod::PaymentSubscriptionPeriod()
    : PaymentSubscriptionPeriod(Native::Zelk_new_Payment_SubscriptionPeriod(), true)
{}

PaymentSubscriptionPeriod::PaymentSubscriptionPeriod(void* cPtr, bool cMemoryOwn)
    : Proxy(cPtr, cMemoryOwn, "SubscriptionPeriod", &DeletePeriod)
{}

std::uint32_t PaymentSubscriptionPeriod::NumberOfUnits() const
{
    return Native::Zelk_Payment_SubscriptionPeriod_NumberOfUnits_get(UncheckedSelf());
}

PaymentSubscriptionPeriod::PeriodUnit PaymentSubscriptionPeriod::TimePeriodUnit() const
{
    // The number is cast as it stands, so 2 reads as Month; the enumerators must keep the native
    // numbering.
    return static_cast<PeriodUnit>(Native::Zelk_Payment_SubscriptionPeriod_TimePeriodUnit_get(UncheckedSelf()));
}

} // namespace Zelk
