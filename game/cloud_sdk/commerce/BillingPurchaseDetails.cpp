/*
 * Reads the ids, store, times and prices of one purchase from a native details object. Text goes
 * through CheckedText, numbers are returned as the native side gives them, and the two prices are
 * wrapped only when present. The default and copy constructors own the object they create, while
 * the pointer constructor takes the ownership flag from its caller.
 */
#include "cloud_sdk/commerce/BillingPurchaseDetails.h"

#include "cloud_sdk/commerce/RecordAccess.h"
#include "cloud_sdk/core/NativeEntries.h"

namespace Zelk
{
namespace
{
void DeleteDetails(void* cPtr)
{
    Native::Zelk_delete_Billing_PurchaseDetails(cPtr);
}
} // namespace

using RecordAccess::CheckedText;

BillingPurchaseDetails::BillingPurchaseDetails()
    : BillingPurchaseDetails(Native::Zelk_new_Billing_PurchaseDetails_0(), true)
{}

BillingPurchaseDetails::BillingPurchaseDetails(const BillingPurchaseDetails& other)
    : Proxy(Native::Zelk_new_Billing_PurchaseDetails_1(getCPtr(&other)), true, "PurchaseDetails", &DeleteDetails)
{
    // Checked in the body, after Proxy has the new pointer: a throw here still destroys the
    // finished base.
    RAVOVID::SWIGPendingException::RaisePending();
}

BillingPurchaseDetails::BillingPurchaseDetails(void* cPtr, bool cMemoryOwn)
    : Proxy(cPtr, cMemoryOwn, "PurchaseDetails", &DeleteDetails)
{}

std::string BillingPurchaseDetails::PurchaseId() const
{
    return CheckedText(Native::Zelk_Billing_PurchaseDetails_PurchaseId_get, Self());
}

std::string BillingPurchaseDetails::VirtualProductId() const
{
    return CheckedText(Native::Zelk_Billing_PurchaseDetails_VirtualProductId_get, Self());
}

std::string BillingPurchaseDetails::StoreProductId() const
{
    return CheckedText(Native::Zelk_Billing_PurchaseDetails_StoreProductId_get, Self());
}

std::string BillingPurchaseDetails::StoreId() const
{
    return CheckedText(Native::Zelk_Billing_PurchaseDetails_StoreId_get, Self());
}

std::string BillingPurchaseDetails::ReceiptId() const
{
    return CheckedText(Native::Zelk_Billing_PurchaseDetails_ReceiptId_get, Self());
}

BillingPurchaseDetails::Provider BillingPurchaseDetails::Store() const
{
    // A native 2 becomes Itunes, but a value outside 0 to 3, such as 4, passes through unnamed and
    // does not turn into Default.
    return static_cast<Provider>(Native::Zelk_Billing_PurchaseDetails_Store_get(Self()));
}

std::uint64_t BillingPurchaseDetails::Created() const
{
    return Native::Zelk_Billing_PurchaseDetails_Created_get(Self());
}

std::uint64_t BillingPurchaseDetails::Purchased() const
{
    return Native::Zelk_Billing_PurchaseDetails_Purchased_get(Self());
}

std::optional<BillingPrice> BillingPurchaseDetails::Price() const
{
    // Test the optional before use. UsdPrice reads a separate native field, so one price being
    // present says nothing here about the other.
    return RecordAccess::Part<BillingPrice>(Native::Zelk_Billing_PurchaseDetails_Price_get, Self());
}

std::optional<BillingPrice> BillingPurchaseDetails::UsdPrice() const
{
    return RecordAccess::Part<BillingPrice>(Native::Zelk_Billing_PurchaseDetails_UsdPrice_get, Self());
}

} // namespace Zelk
