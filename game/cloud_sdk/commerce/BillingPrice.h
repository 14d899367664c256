#pragma once

#include <cstdint>
#include <string>

#include "cloud_sdk/core/Proxy.h"

namespace Zelk
{

/// `Billing.Price`: an amount in micros with its currency. The root of the price levels: each
/// derived level keeps its own native pointer and disposed flag, and the one ownership flag here
/// serves all levels, so that an owned price is deleted once, through its most derived class's entry.
class BillingPrice : public Proxy
{
public:
    /// A new, owned, empty price.
    BillingPrice();
    /// An owned copy; raises a pending native error.
    BillingPrice(const BillingPrice& other);
    /// Wraps a native price; owns it when cMemoryOwn.
    BillingPrice(void* cPtr, bool cMemoryOwn);

    static void* getCPtr(const BillingPrice* price) { return Proxy::getCPtr(price); }

    std::string CurrencyCode() const;
    /// Millionths of the currency unit.
    std::uint64_t PriceAmountMicros() const;
    std::string ToString() const;

protected:
    /// The price level of a derived price, with the derived class's name.
    BillingPrice(void* cPtr, bool cMemoryOwn, const char* className);
    /// One level's disposal: once, under the lock, deleting the object through the level's entry
    /// when the shared ownership flag is still set, and forgetting the level's pointer.
    void DisposeLevel(void*& levelCPtr, bool& levelDisposed, Deleter deleter);
    /// The level's pointer for a member; raises ObjectDisposedException once the level is disposed.
    void* LevelSelf(void* levelCPtr, bool levelDisposed) const;
};

} // namespace Zelk
