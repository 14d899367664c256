/*
 * Exposes one native store product as C++ values. Text, items and properties come back as standard
 * strings and maps, while the price, period and introductory price come back as non-owning
 * wrappers. Each getter passes Self() to one native entry and keeps no result, so a repeated call
 * asks the native side again.
 */
#include "cloud_sdk/commerce/BillingProduct.h"

#include "cloud_sdk/commerce/RecordAccess.h"
#include "cloud_sdk/core/NativeEntries.h"

namespace Zelk
{
namespace
{
void DeleteProduct(void* cPtr)
{
    Native::Zelk_delete_Billing_Product(cPtr);
}
} // namespace

using RecordAccess::Text;

BillingProduct::BillingProduct(const BillingProduct& other)
    : Proxy(Native::Zelk_new_Billing_Product(getCPtr(&other)), true, "Product", &DeleteProduct)
{
    // The Proxy base is already complete and marked as owner here, so a throw runs its destructor
    // during unwinding.
    RAVOVID::SWIGPendingException::RaisePending();
}

BillingProduct::BillingProduct(void* cPtr, bool cMemoryOwn) : Proxy(cPtr, cMemoryOwn, "Product", &DeleteProduct) {}

std::string BillingProduct::GetVirtualProductName() const
{
    return Text(Native::Zelk_Billing_Product_GetVirtualProductName, Self());
}

std::string BillingProduct::GetVirtualProductId() const
{
    return Text(Native::Zelk_Billing_Product_GetVirtualProductId, Self());
}

std::string BillingProduct::GetStoreProductName() const
{
    return Text(Native::Zelk_Billing_Product_GetStoreProductName, Self());
}

std::string BillingProduct::GetStoreProductId() const
{
    return Text(Native::Zelk_Billing_Product_GetStoreProductId, Self());
}

BillingProduct::ProductType BillingProduct::GetProductType() const
{
    // The number is cast without a range check: 2 becomes Subscription, while a native 3 would
    // come back as a ProductType with no name.
    return static_cast<ProductType>(Native::Zelk_Billing_Product_GetProductType(Self()));
}

BillingCatalogPrice BillingProduct::GetPrice() const
{
    // The false leaves ownership with the product. Initialising a variable straight from the
    // result makes no copy, so that variable is borrowed too; an owned price needs an explicit
    // copy of a named one.
    return BillingCatalogPrice(Native::Zelk_Billing_Product_GetPrice(Self()), false);
}

BillingSubscriptionPeriod BillingProduct::GetSubscriptionPeriod() const
{
    return BillingSubscriptionPeriod(Native::Zelk_Billing_Product_GetSubscriptionPeriod(Self()), false);
}

bool BillingProduct::IsEligibleForIntroductoryPrice() const
{
    return Native::Zelk_Billing_Product_IsEligibleForIntroductoryPrice(Self()) != 0;
}

BillingIntroductoryPrice BillingProduct::GetIntroductoryPrice() const
{
    return BillingIntroductoryPrice(Native::Zelk_Billing_Product_GetIntroductoryPrice(Self()), false);
}

std::map<std::string, std::uint32_t> BillingProduct::GetItems() const
{
    return RecordAccess::MapCopy<ItemsDict>(Native::Zelk_Billing_Product_GetItems, Self());
}

std::map<std::string, std::string> BillingProduct::GetProperties() const
{
    return RecordAccess::MapCopy<StringDict>(Native::Zelk_Billing_Product_GetProperties, Self());
}

std::string BillingProduct::ToString() const
{
    return Text(Native::Zelk_Billing_Product_ToString, Self());
}

} // namespace Zelk
