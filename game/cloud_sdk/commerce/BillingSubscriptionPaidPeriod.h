#pragma once

#include <cstdint>
#include <optional>

#include "cloud_sdk/commerce/BillingPrice.h"
#include "cloud_sdk/core/Proxy.h"

namespace Zelk
{

/// `Billing.Subscription.Period`: one paid period of a subscription.
class BillingSubscriptionPaidPeriod : public Proxy
{
public:
    BillingSubscriptionPaidPeriod();
    /// An owned copy; raises a pending native error.
    BillingSubscriptionPaidPeriod(const BillingSubscriptionPaidPeriod& other);
    BillingSubscriptionPaidPeriod(BillingSubscriptionPaidPeriod&&) noexcept = default;
    BillingSubscriptionPaidPeriod& operator=(BillingSubscriptionPaidPeriod&&) noexcept = default;
    BillingSubscriptionPaidPeriod(void* cPtr, bool cMemoryOwn);

    std::uint64_t Start() const;
    std::uint64_t End() const;
    /// Borrowed; absent when the period has none.
    std::optional<BillingPrice> Price() const;
    std::optional<BillingPrice> UsdPrice() const;
};

} // namespace Zelk
