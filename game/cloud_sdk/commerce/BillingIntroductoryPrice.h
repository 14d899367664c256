#pragma once

#include <cstdint>
#include <optional>

#include "cloud_sdk/commerce/BillingCatalogPrice.h"
#include "cloud_sdk/commerce/BillingSubscriptionPeriod.h"

namespace Zelk
{

/// `Billing.IntroductoryPrice`: a catalog price for the first periods of a subscription.
class BillingIntroductoryPrice : public BillingCatalogPrice
{
public:
    enum class PaymentMode : std::int32_t
    {
        PayAsYouGo = 0,
        PayUpFront = 1,
        FreeTrial = 2,
    };

    BillingIntroductoryPrice();
    /// An owned copy; raises a pending native error.
    BillingIntroductoryPrice(const BillingIntroductoryPrice& other);
    /// Wraps a native introductory price; owns it when cMemoryOwn.
    BillingIntroductoryPrice(void* cPtr, bool cMemoryOwn);
    ~BillingIntroductoryPrice() override;
    using Proxy::Dispose;

    static void* getCPtr(const BillingIntroductoryPrice* price)
    {
        return price == nullptr ? nullptr : price->m_introductoryCPtr;
    }

    PaymentMode GetPaymentMode() const;
    /// Borrowed from the price; absent when the price has no discount period.
    std::optional<BillingSubscriptionPeriod> DiscountPeriod() const;

protected:
    void Dispose(bool disposing) override;

private:
    void* m_introductoryCPtr;
    bool m_introductoryDisposed = false;
};

} // namespace Zelk
