/*
 * Exposes a native wallet voucher as C++ values. Vouchers are copied, built from single fields or
 * wrapped around an existing address, and Proxy then holds the address and the ownership flag. The
 * getters pass the address to native entries and convert what returns: integers to bool or enum,
 * library buffers to strings, and the client data to a separate map.
 */
#include "cloud_sdk/commerce/PaymentVoucher.h"

#include "cloud_sdk/commerce/RecordAccess.h"
#include "cloud_sdk/core/NativeEntries.h"

namespace Zelk
{
namespace
{
constexpr const char* CLASS_NAME = "Voucher";

void DeleteVoucher(void* cPtr)
{
    Native::Zelk_delete_Payment_Voucher(cPtr);
}

// Lets the field constructors test for a native error inside their initializer, between the native
// call and the wrapping. When an error is pending this raises before a proxy exists; otherwise the
// address passes through unchanged.
void* Checked(void* cPtr)
{
    RAVOVID::SWIGPendingException::RaisePending();
    return cPtr;
}
} // namespace

using RecordAccess::Text;

PaymentVoucher::PaymentVoucher(const PaymentVoucher& other)
    : Proxy(Native::Zelk_new_Payment_Voucher_0(getCPtr(&other)), true, CLASS_NAME, &DeleteVoucher)
{
    RAVOVID::SWIGPendingException::RaisePending();
}

// Flags cross the native boundary as integers, so a consumable voucher that does not renew sends 1
// and 0. The texts are only lent for the duration of the call.
PaymentVoucher::PaymentVoucher(const std::string& id, const std::string& productId, bool isConsumable,
                               bool isAutorenewable, const std::string& clientDataString, SourceType sourceType,
                               const std::string& sourceId, std::uint64_t expirationTime)
    : PaymentVoucher(Checked(Native::Zelk_new_Payment_Voucher_1(id.c_str(), productId.c_str(), isConsumable ? 1 : 0,
                                                                isAutorenewable ? 1 : 0, clientDataString.c_str(),
                                                                static_cast<std::int32_t>(sourceType), sourceId.c_str(),
                                                                expirationTime)),
                     true)
{}

// Uses a separate native entry without an expiration argument, so leaving the time out is not the
// same as passing 0 to the longer form.
PaymentVoucher::PaymentVoucher(const std::string& id, const std::string& productId, bool isConsumable,
                               bool isAutorenewable, const std::string& clientDataString, SourceType sourceType,
                               const std::string& sourceId)
    : PaymentVoucher(Checked(Native::Zelk_new_Payment_Voucher_2(
                         id.c_str(), productId.c_str(), isConsumable ? 1 : 0, isAutorenewable ? 1 : 0,
                         clientDataString.c_str(), static_cast<std::int32_t>(sourceType), sourceId.c_str())),
                     true)
{}

PaymentVoucher::PaymentVoucher(void* cPtr, bool cMemoryOwn) : Proxy(cPtr, cMemoryOwn, CLASS_NAME, &DeleteVoucher) {}

bool PaymentVoucher::IsConsumable() const
{
    return Native::Zelk_Payment_Voucher_IsConsumable(Self()) != 0;
}

bool PaymentVoucher::IsAutorenewable() const
{
    return Native::Zelk_Payment_Voucher_IsAutorenewable(UncheckedSelf()) != 0;
}

std::string PaymentVoucher::GetId() const
{
    return Text(Native::Zelk_Payment_Voucher_GetId, Self());
}

std::string PaymentVoucher::GetProductId() const
{
    return Text(Native::Zelk_Payment_Voucher_GetProductId, Self());
}

std::map<std::string, std::string> PaymentVoucher::GetClientData() const
{
    // The voucher keeps the native map; this hands out a copy, and changes to it do not reach the
    // voucher.
    return RecordAccess::MapCopy<StringDict>(Native::Zelk_Payment_Voucher_GetClientData, Self());
}

std::string PaymentVoucher::GetClientDataString() const
{
    return Text(Native::Zelk_Payment_Voucher_GetClientDataString, Self());
}

PaymentVoucher::SourceType PaymentVoucher::GetSourceType() const
{
    return static_cast<SourceType>(Native::Zelk_Payment_Voucher_GetSourceType(Self()));
}

std::string PaymentVoucher::GetSourceId() const
{
    return Text(Native::Zelk_Payment_Voucher_GetSourceId, Self());
}

std::uint64_t PaymentVoucher::GetExpirationTime() const
{
    return Native::Zelk_Payment_Voucher_GetExpirationTime(UncheckedSelf());
}

std::string PaymentVoucher::TypeToString(SourceType type)
{
    // Works from the number alone, without a voucher: Donation is sent as 2.
    return RAVOVID::SWIGStringHelper::Take(Native::Zelk_Payment_Voucher_TypeToString(static_cast<std::int32_t>(type)));
}

} // namespace Zelk
