#pragma once

// The player's owned products of the billing service: consumables with their virtual items,
// non-consumables and subscriptions with their paid periods.

#include <cstdint>
#include <string>
#include <vector>

#include "cloud_sdk/commerce/BillingConsumableItem.h"
#include "cloud_sdk/commerce/BillingPurchaseDetails.h"
#include "cloud_sdk/commerce/BillingSubscriptionPaidPeriod.h"
#include "cloud_sdk/core/Proxy.h"

namespace Zelk
{

/// `Billing.Consumable`.
class BillingConsumable : public Proxy
{
public:
    using Item = BillingConsumableItem;

    /// Spelled with two l's, unlike the purchase status.
    enum class PurchaseState : std::int32_t
    {
        Available = 0,
        Consumed = 1,
        Expired = 2,
        Cancelled = 3,
    };

    /// An owned copy; raises a pending native error.
    BillingConsumable(const BillingConsumable& other);
    BillingConsumable(BillingConsumable&&) noexcept = default;
    BillingConsumable& operator=(BillingConsumable&&) noexcept = default;
    BillingConsumable(void* cPtr, bool cMemoryOwn);

    PurchaseState GetState() const;
    /// Owned copies of the items, in order; they outlive the consumable.
    std::vector<Item> GetItems() const;
    std::string GetVirtualProductName() const;
    std::string GetStoreProductName() const;
    /// Borrowed from the consumable.
    BillingPurchaseDetails GetPurchaseDetails() const;
    std::string ToString() const;
};

/// `Billing.NonConsumable`.
class BillingNonConsumable : public Proxy
{
public:
    /// An owned copy; raises a pending native error.
    BillingNonConsumable(const BillingNonConsumable& other);
    BillingNonConsumable(BillingNonConsumable&&) noexcept = default;
    BillingNonConsumable& operator=(BillingNonConsumable&&) noexcept = default;
    BillingNonConsumable(void* cPtr, bool cMemoryOwn);

    std::string GetVirtualProductName() const;
    std::string GetStoreProductName() const;
    BillingPurchaseDetails GetPurchaseDetails() const;
    std::string ToString() const;
};

/// `Billing.Subscription`.
class BillingSubscription : public Proxy
{
public:
    using Period = BillingSubscriptionPaidPeriod;

    /// An owned copy; raises a pending native error.
    BillingSubscription(const BillingSubscription& other);
    BillingSubscription(BillingSubscription&&) noexcept = default;
    BillingSubscription& operator=(BillingSubscription&&) noexcept = default;
    BillingSubscription(void* cPtr, bool cMemoryOwn);

    std::string GetVirtualProductName() const;
    std::string GetStoreProductName() const;
    /// Owned copies of the paid periods.
    std::vector<Period> GetSubscriptionPeriods() const;
    bool IsActive() const;
    std::string ToString() const;
};

} // namespace Zelk
