#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cloud_sdk/commerce/BillingPrice.h"
#include "cloud_sdk/core/Proxy.h"

namespace Zelk
{

/// `Billing.PurchaseDetails`: the details of an owned product's purchase.
class BillingPurchaseDetails : public Proxy
{
public:
    /// The store a purchase was made in.
    enum class Provider : std::int32_t
    {
        Default = 0,
        GooglePlay = 1,
        Itunes = 2,
        Simulator = 3,
    };

    BillingPurchaseDetails();
    /// An owned copy; raises a pending native error.
    BillingPurchaseDetails(const BillingPurchaseDetails& other);
    BillingPurchaseDetails(BillingPurchaseDetails&&) noexcept = default;
    BillingPurchaseDetails& operator=(BillingPurchaseDetails&&) noexcept = default;
    BillingPurchaseDetails(void* cPtr, bool cMemoryOwn);

    std::string PurchaseId() const;
    std::string VirtualProductId() const;
    std::string StoreProductId() const;
    std::string StoreId() const;
    std::string ReceiptId() const;
    Provider Store() const;
    std::uint64_t Created() const;
    std::uint64_t Purchased() const;
    /// Borrowed; absent when the purchase has none.
    std::optional<BillingPrice> Price() const;
    std::optional<BillingPrice> UsdPrice() const;
};

} // namespace Zelk
