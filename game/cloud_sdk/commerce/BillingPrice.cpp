/*
 * Reads a currency code, an amount and a text form from a native price through the pointer held by
 * the Proxy base. The constructors all end in the one that hands Proxy the class name and the
 * delete entry. Derived levels go through DisposeLevel and LevelSelf instead, passing in their own
 * pointer and disposed flag.
 */
#include "cloud_sdk/commerce/BillingPrice.h"

#include "cloud_sdk/commerce/RecordAccess.h"
#include "cloud_sdk/core/Exceptions.h"
#include "cloud_sdk/core/NativeEntries.h"

namespace Zelk
{
namespace
{
void DeletePrice(void* cPtr)
{
    Native::Zelk_delete_Billing_Price(cPtr);
}

// Runs as an argument of the delegating constructor, so a pending error throws before any proxy
// holds the pointer.
void* Checked(void* cPtr)
{
    RAVOVID::SWIGPendingException::RaisePending();
    return cPtr;
}
} // namespace

BillingPrice::BillingPrice() : BillingPrice(Native::Zelk_new_Billing_Price_0(), true) {}

BillingPrice::BillingPrice(const BillingPrice& other)
    : BillingPrice(Checked(Native::Zelk_new_Billing_Price_1(getCPtr(&other))), true)
{}

BillingPrice::BillingPrice(void* cPtr, bool cMemoryOwn) : BillingPrice(cPtr, cMemoryOwn, "Price") {}

BillingPrice::BillingPrice(void* cPtr, bool cMemoryOwn, const char* className)
    : Proxy(cPtr, cMemoryOwn, className, &DeletePrice)
{}

void BillingPrice::DisposeLevel(void*& levelCPtr, bool& levelDisposed, Deleter deleter)
{
    if (levelDisposed)
    {
        return;
    }
    {
        std::lock_guard lock(Lock());
        // ReleaseOwnership is asked only for a non-null pointer, so a null level leaves the shared
        // flag for another level to claim.
        if (levelCPtr != nullptr && ReleaseOwnership())
        {
            deleter(levelCPtr);
        }
        levelCPtr = nullptr;
    }
    levelDisposed = true;
}

void* BillingPrice::LevelSelf(void* levelCPtr, bool levelDisposed) const
{
    if (levelDisposed)
    {
        throw ObjectDisposedException(ClassName());
    }
    return levelCPtr;
}

std::string BillingPrice::CurrencyCode() const
{
    return RecordAccess::CheckedText(Native::Zelk_Billing_Price_CurrencyCode_get, Self());
}

std::uint64_t BillingPrice::PriceAmountMicros() const
{
    return Native::Zelk_Billing_Price_PriceAmountMicros_get(Self());
}

std::string BillingPrice::ToString() const
{
    return RecordAccess::Text(Native::Zelk_Billing_Price_ToString, Self());
}

} // namespace Zelk
