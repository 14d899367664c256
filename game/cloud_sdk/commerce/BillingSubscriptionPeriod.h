/*
 * Declares a copyable and movable wrapper that expresses a billing period as a unit times a count,
 * so two weeks is Week with a count of 2.
 */
#pragma once

#include <cstdint>

#include "cloud_sdk/core/Proxy.h"

namespace Zelk
{

/// `Billing.SubscriptionPeriod`: a product's billing period.
class BillingSubscriptionPeriod : public Proxy
{
public:
    // These values cross to and from the native side by plain cast, so renumbering one here would
    // change its meaning there.
    enum class PeriodUnit : std::int32_t
    {
        Day = 0,
        Week = 1,
        Month = 2,
        Year = 3,
    };

    BillingSubscriptionPeriod();
    /// An owned copy; raises a pending native error.
    BillingSubscriptionPeriod(const BillingSubscriptionPeriod& other);
    BillingSubscriptionPeriod(BillingSubscriptionPeriod&&) noexcept = default;
    BillingSubscriptionPeriod& operator=(BillingSubscriptionPeriod&&) noexcept = default;
    BillingSubscriptionPeriod(void* cPtr, bool cMemoryOwn);

    PeriodUnit GetTimePeriodUnit() const;
    void SetTimePeriodUnit(PeriodUnit unit);
    std::uint32_t GetNumberOfUnits() const;
    void SetNumberOfUnits(std::uint32_t count);
};

} // namespace Zelk
