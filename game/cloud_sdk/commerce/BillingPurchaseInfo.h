#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "cloud_sdk/commerce/BillingProduct.h"
#include "cloud_sdk/core/Proxy.h"

namespace Zelk
{

/// `Billing.PurchaseInfo`: the record of one purchase. The billing callbacks lend it for their
/// length only; a copy outlives them.
class BillingPurchaseInfo : public Proxy
{
public:
    enum class PurchaseStatus : std::int32_t
    {
        Succeeded = 0,
        Failed = 1,
        Canceled = 2,
        Pending = 3,
        Restored = 4,
        Waiting = 5,
        Expired = 6,
        Refunded = 7,
        Unavailable = 8,
    };

    /// An owned copy; raises a pending native error.
    BillingPurchaseInfo(const BillingPurchaseInfo& other);
    /// An owned record of the product (0 passed for none) with the status; raise a pending native error.
    BillingPurchaseInfo(PurchaseStatus status, const BillingProduct* product);
    BillingPurchaseInfo(PurchaseStatus status, const BillingProduct* product, const std::string& transactionId,
                        const std::string& purchaseId);
    BillingPurchaseInfo(BillingPurchaseInfo&&) noexcept = default;
    BillingPurchaseInfo& operator=(BillingPurchaseInfo&&) noexcept = default;
    BillingPurchaseInfo(void* cPtr, bool cMemoryOwn);

    PurchaseStatus GetStatus() const;
    std::string GetTransactionId() const;
    std::string GetPurchaseId() const;
    std::map<std::string, std::string> GetReceiptData() const;
    /// Borrowed from the record.
    BillingProduct GetProduct() const;
};

} // namespace Zelk
