#pragma once

#include <cstdint>

#include "cloud_sdk/core/Proxy.h"

namespace Zelk
{

/// `Payment.SubscriptionPeriod`: the renewal period of a subscription product.
/// Warning: its two properties do not check for disposal; a view over no native period must not be read.
class PaymentSubscriptionPeriod : public Proxy
{
public:
    enum class PeriodUnit : std::int32_t
    {
        Day = 0,
        Week = 1,
        Month = 2,
        Year = 3,
    };

    /// A new, owned, empty period.
    PaymentSubscriptionPeriod();
    PaymentSubscriptionPeriod(PaymentSubscriptionPeriod&&) noexcept = default;
    PaymentSubscriptionPeriod& operator=(PaymentSubscriptionPeriod&&) noexcept = default;
    /// Wraps a native period; owns it when cMemoryOwn.
    PaymentSubscriptionPeriod(void* cPtr, bool cMemoryOwn);

    std::uint32_t NumberOfUnits() const;
    PeriodUnit TimePeriodUnit() const;
};

} // namespace Zelk
