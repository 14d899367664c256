#pragma once

#include <cstdint>
#include <string>

#include "cloud_sdk/core/Proxy.h"

namespace Zelk
{

/// `Billing.Consumable.Item`: one virtual item of a consumable with its two counts.
class BillingConsumableItem : public Proxy
{
public:
    BillingConsumableItem();
    /// An owned copy; raises a pending native error.
    BillingConsumableItem(const BillingConsumableItem& other);
    BillingConsumableItem(BillingConsumableItem&&) noexcept = default;
    BillingConsumableItem& operator=(BillingConsumableItem&&) noexcept = default;
    BillingConsumableItem(void* cPtr, bool cMemoryOwn);

    std::string Name() const;
    std::uint32_t Amount() const;
    std::uint32_t Used() const;
};

} // namespace Zelk
