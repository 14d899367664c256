/*
 * Reads a native purchase record through a proxy: the constructors give Proxy an address and a
 * delete function, and the getters pass that address to native entries. Texts come back as library
 * buffers that Take turns into strings, and the status comes back as an integer that is cast.
 */
#include "cloud_sdk/commerce/PaymentInfo.h"

#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/RAVOVID.h"

namespace Zelk
{
namespace
{
void DeleteInfo(void* cPtr)
{
    Native::Zelk_delete_Payment_Info(cPtr);
}

std::string Take(char* text)
{
    return RAVOVID::SWIGStringHelper::Take(text);
}
} // namespace

PaymentInfo::PaymentInfo(const PaymentInfo& other)
    : Proxy(Native::Zelk_new_Payment_Info(getCPtr(&other)), true, "Info", &DeleteInfo)
{
    RAVOVID::SWIGPendingException::RaisePending();
}

PaymentInfo::PaymentInfo(void* cPtr, bool cMemoryOwn) : Proxy(cPtr, cMemoryOwn, "Info", &DeleteInfo) {}

PaymentInfo PaymentInfo::CopyOf(void* cPtr)
{
    // Not owning matters: when borrowed goes out of scope the caller's record must survive, and
    // the copy made from it is the one that owns its memory.
    const PaymentInfo borrowed(cPtr, false);
    return PaymentInfo(borrowed);
}

PaymentInfo::PurchaseStatus PaymentInfo::GetStatus() const
{
    // The cast keeps the number, so the enumerators must match the native numbering: 3 reads as
    // PurchasePending.
    return static_cast<PurchaseStatus>(Native::Zelk_Payment_Info_GetStatus(Self()));
}

std::string PaymentInfo::GetTransactionId() const
{
    return Take(Native::Zelk_Payment_Info_GetTransactionId(Self()));
}

std::string PaymentInfo::GetProductId() const
{
    return Take(Native::Zelk_Payment_Info_GetProductId(Self()));
}

std::string PaymentInfo::GetReceiptId() const
{
    return Take(Native::Zelk_Payment_Info_GetReceiptId(Self()));
}

std::string PaymentInfo::GetPurchaseId() const
{
    return Take(Native::Zelk_Payment_Info_GetPurchaseId(Self()));
}

std::string PaymentInfo::GetVoucherId() const
{
    return Take(Native::Zelk_Payment_Info_GetVoucherId(Self()));
}

std::string PaymentInfo::StatusToString(PurchaseStatus status)
{
    return Take(Native::Zelk_Payment_Info_StatusToString(static_cast<std::int32_t>(status)));
}

} // namespace Zelk
