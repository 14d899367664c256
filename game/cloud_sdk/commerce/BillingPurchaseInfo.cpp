/*
 * Wraps the native record of one purchase, either built here from a status and product or received
 * as a pointer. Every constructor except the defaulted move ends in the Proxy base with the same
 * name and delete entry. Getters copy text and receipt data out, while the product stays tied to
 * the record.
 */
#include "cloud_sdk/commerce/BillingPurchaseInfo.h"

#include "cloud_sdk/commerce/RecordAccess.h"
#include "cloud_sdk/core/NativeEntries.h"

namespace Zelk
{
namespace
{
constexpr const char* CLASS_NAME = "PurchaseInfo";

void DeletePurchaseInfo(void* cPtr)
{
    Native::Zelk_delete_Billing_PurchaseInfo(cPtr);
}

// Sits between the native constructor and the delegated one, so a pending error throws before a
// proxy takes the pointer.
void* Checked(void* cPtr)
{
    RAVOVID::SWIGPendingException::RaisePending();
    return cPtr;
}
} // namespace

BillingPurchaseInfo::BillingPurchaseInfo(const BillingPurchaseInfo& other)
    : BillingPurchaseInfo(Checked(Native::Zelk_new_Billing_PurchaseInfo_0(getCPtr(&other))), true)
{}

BillingPurchaseInfo::BillingPurchaseInfo(PurchaseStatus status, const BillingProduct* product)
    : BillingPurchaseInfo(
          Checked(Native::Zelk_new_Billing_PurchaseInfo_1(static_cast<std::int32_t>(status), getCPtr(product))), true)
{}

// The ids cross as bare character pointers without lengths, borrowed from arguments that outlive
// the native call.
BillingPurchaseInfo::BillingPurchaseInfo(PurchaseStatus status, const BillingProduct* product,
                                         const std::string& transactionId, const std::string& purchaseId)
    : BillingPurchaseInfo(
          Checked(Native::Zelk_new_Billing_PurchaseInfo_2(static_cast<std::int32_t>(status), getCPtr(product),
                                                          transactionId.c_str(), purchaseId.c_str())),
          true)
{}

BillingPurchaseInfo::BillingPurchaseInfo(void* cPtr, bool cMemoryOwn)
    : Proxy(cPtr, cMemoryOwn, CLASS_NAME, &DeletePurchaseInfo)
{}

BillingPurchaseInfo::PurchaseStatus BillingPurchaseInfo::GetStatus() const
{
    // Unchecked cast: 3 gives Pending, and a native 9, past Unavailable, would match no named
    // status.
    return static_cast<PurchaseStatus>(Native::Zelk_Billing_PurchaseInfo_GetStatus(Self()));
}

std::string BillingPurchaseInfo::GetTransactionId() const
{
    return RecordAccess::Text(Native::Zelk_Billing_PurchaseInfo_GetTransactionId, Self());
}

std::string BillingPurchaseInfo::GetPurchaseId() const
{
    return RecordAccess::Text(Native::Zelk_Billing_PurchaseInfo_GetPurchaseId, Self());
}

std::map<std::string, std::string> BillingPurchaseInfo::GetReceiptData() const
{
    return RecordAccess::MapCopy<StringDict>(Native::Zelk_Billing_PurchaseInfo_GetReceiptData, Self());
}

BillingProduct BillingPurchaseInfo::GetProduct() const
{
    // Prices taken from this product are borrowed in turn, so they also depend on the record
    // staying alive.
    return BillingProduct(Native::Zelk_Billing_PurchaseInfo_GetProduct(Self()), false);
}

} // namespace Zelk
