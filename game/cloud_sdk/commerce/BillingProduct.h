#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "cloud_sdk/commerce/BillingCatalogPrice.h"
#include "cloud_sdk/commerce/BillingIntroductoryPrice.h"
#include "cloud_sdk/commerce/BillingSubscriptionPeriod.h"
#include "cloud_sdk/core/Proxy.h"

namespace Zelk
{

/// `Billing.Product`: one store product with its virtual product, prices and period. The parts it
/// hands out are borrowed: valid while the product lives and is not disposed.
class BillingProduct : public Proxy
{
public:
    enum class ProductType : std::int32_t
    {
        Consumable = 0,
        Nonconsumable = 1,
        Subscription = 2,
    };

    /// An owned copy; raises a pending native error.
    BillingProduct(const BillingProduct& other);
    BillingProduct(BillingProduct&&) noexcept = default;
    BillingProduct& operator=(BillingProduct&&) noexcept = default;
    BillingProduct(void* cPtr, bool cMemoryOwn);

    std::string GetVirtualProductName() const;
    std::string GetVirtualProductId() const;
    std::string GetStoreProductName() const;
    std::string GetStoreProductId() const;
    ProductType GetProductType() const;
    BillingCatalogPrice GetPrice() const;
    BillingSubscriptionPeriod GetSubscriptionPeriod() const;
    bool IsEligibleForIntroductoryPrice() const;
    BillingIntroductoryPrice GetIntroductoryPrice() const;
    /// The virtual items with their counts, copied.
    std::map<std::string, std::uint32_t> GetItems() const;
    std::map<std::string, std::string> GetProperties() const;
    std::string ToString() const;
};

} // namespace Zelk
