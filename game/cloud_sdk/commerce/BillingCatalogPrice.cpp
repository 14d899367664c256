/*
 * Wraps a native catalog price as the middle level of a three-level price hierarchy. Each level
 * keeps its own native handle and disposed flag, and the getters here use this level's pair.
 * Teardown runs from the derived level to the base, both in Dispose and through the destructors.
 */
#include "cloud_sdk/commerce/BillingCatalogPrice.h"

#include "cloud_sdk/commerce/RecordAccess.h"
#include "cloud_sdk/core/NativeEntries.h"

namespace Zelk
{
namespace
{
void DeleteCatalogPrice(void* cPtr)
{
    Native::Zelk_delete_Billing_CatalogPrice(cPtr);
}

// Sits between the native copy and the delegated constructor, so a pending error throws before any
// wrapper is built around the result.
void* Checked(void* cPtr)
{
    RAVOVID::SWIGPendingException::RaisePending();
    return cPtr;
}

/// The same native object seen as a price.
void* AsPrice(void* cPtr)
{
    // Null skips the native upcast and stays null, so an empty wrapper can still be built.
    return cPtr == nullptr ? nullptr : Native::Zelk_Billing_CatalogPrice_Upcast(cPtr);
}
} // namespace

BillingCatalogPrice::BillingCatalogPrice() : BillingCatalogPrice(Native::Zelk_new_Billing_CatalogPrice_0(), true) {}

BillingCatalogPrice::BillingCatalogPrice(const BillingCatalogPrice& other)
    : BillingCatalogPrice(Checked(Native::Zelk_new_Billing_CatalogPrice_1(getCPtr(&other))), true)
{}

BillingCatalogPrice::BillingCatalogPrice(void* cPtr, bool cMemoryOwn)
    : BillingCatalogPrice(cPtr, cMemoryOwn, "CatalogPrice")
{}

// Lets a derived class pass its own name down to the base.
BillingCatalogPrice::BillingCatalogPrice(void* cPtr, bool cMemoryOwn, const char* className)
    : BillingPrice(AsPrice(cPtr), cMemoryOwn, className), m_catalogCPtr(cPtr)
{}

BillingCatalogPrice::~BillingCatalogPrice()
{
    // Handles this level only; the BillingPrice destructor follows by itself, whereas Dispose
    // below has to call its base explicitly.
    DisposeLevel(m_catalogCPtr, m_catalogDisposed, &DeleteCatalogPrice);
}

void BillingCatalogPrice::Dispose(bool disposing)
{
    DisposeLevel(m_catalogCPtr, m_catalogDisposed, &DeleteCatalogPrice);
    BillingPrice::Dispose(disposing);
}

std::string BillingCatalogPrice::CountryCode() const
{
    return RecordAccess::CheckedText(Native::Zelk_Billing_CatalogPrice_CountryCode_get,
                                     LevelSelf(m_catalogCPtr, m_catalogDisposed));
}

std::string BillingCatalogPrice::LocalizedPrice() const
{
    return RecordAccess::CheckedText(Native::Zelk_Billing_CatalogPrice_LocalizedPrice_get,
                                     LevelSelf(m_catalogCPtr, m_catalogDisposed));
}

} // namespace Zelk
