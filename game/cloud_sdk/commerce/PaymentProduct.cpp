/*
 * Exposes a native catalog product as C++ values. The constructors copy, parse or wrap a native
 * address and leave its lifetime to Proxy; the getters then pass that address to one native entry
 * each and convert the answer to a string, map, number or enum. Calls that create or change a
 * product check for a pending native error straight afterwards, while the getters here do not. The
 * subscription period is the exception among the results: it stays a view into the product instead
 * of becoming a copy.
 */
#include "cloud_sdk/commerce/PaymentProduct.h"

#include "cloud_sdk/commerce/RecordAccess.h"
#include "cloud_sdk/core/NativeEntries.h"

namespace Zelk
{
namespace
{
constexpr const char* CLASS_NAME = "Product";

// Its address goes to Proxy from each constructor, even for a borrowed wrap, where cMemoryOwn
// decides whether the product is this proxy's to delete.
void DeleteProduct(void* cPtr)
{
    Native::Zelk_delete_Payment_Product(cPtr);
}
} // namespace

using RecordAccess::Text;

PaymentProduct::PaymentProduct(const PaymentProduct& other)
    : Proxy(Native::Zelk_new_Payment_Product_0(getCPtr(&other)), true, CLASS_NAME, &DeleteProduct)
{
    // The check has to follow the native call directly, so that an error is reported for this copy
    // and not by some later call. The Proxy base is complete by now, so its destructor runs if
    // this raises.
    RAVOVID::SWIGPendingException::RaisePending();
}

// A string_view need not end in a zero byte, so the text is first copied into a std::string to
// give the native side a terminated one. That temporary lives until the native call has returned.
PaymentProduct::PaymentProduct(std::string_view productJSON)
    : Proxy(Native::Zelk_new_Payment_Product_1(std::string(productJSON).c_str()), true, CLASS_NAME, &DeleteProduct)
{
    RAVOVID::SWIGPendingException::RaisePending();
}

PaymentProduct::PaymentProduct(void* cPtr, bool cMemoryOwn) : Proxy(cPtr, cMemoryOwn, CLASS_NAME, &DeleteProduct) {}

std::string PaymentProduct::GetId() const
{
    return Text(Native::Zelk_Payment_Product_GetId, Self());
}

std::string PaymentProduct::GetProviderId() const
{
    return Text(Native::Zelk_Payment_Product_GetProviderId, Self());
}

PaymentProduct::ProductType PaymentProduct::GetProductType() const
{
    return static_cast<ProductType>(Native::Zelk_Payment_Product_GetProductType(Self()));
}

std::string PaymentProduct::GetToken() const
{
    return Text(Native::Zelk_Payment_Product_GetToken, Self());
}

std::string PaymentProduct::GetName() const
{
    return Text(Native::Zelk_Payment_Product_GetName, Self());
}

std::string PaymentProduct::GetReferenceName() const
{
    return Text(Native::Zelk_Payment_Product_GetReferenceName, Self());
}

std::string PaymentProduct::GetPrice() const
{
    return Text(Native::Zelk_Payment_Product_GetPrice, Self());
}

std::string PaymentProduct::GetUnformattedPrice() const
{
    return Text(Native::Zelk_Payment_Product_GetUnformattedPrice, Self());
}

std::string PaymentProduct::GetCurrencyCode() const
{
    return Text(Native::Zelk_Payment_Product_GetCurrencyCode, Self());
}

std::string PaymentProduct::GetCountryCode() const
{
    return Text(Native::Zelk_Payment_Product_GetCountryCode, Self());
}

float PaymentProduct::GetReferencePrice() const
{
    return Native::Zelk_Payment_Product_GetReferencePrice(Self());
}

std::string PaymentProduct::GetDescription() const
{
    return Text(Native::Zelk_Payment_Product_GetDescription, Self());
}

std::map<std::string, std::string> PaymentProduct::GetProviderData() const
{
    // The map belongs to the product, so MapCopy wraps it without owning it and copies the entries
    // out. The result therefore stays valid after the product is gone.
    return RecordAccess::MapCopy<StringDict>(Native::Zelk_Payment_Product_GetProviderData, Self());
}

std::string PaymentProduct::GetProviderDataString() const
{
    return Text(Native::Zelk_Payment_Product_GetProviderDataString, Self());
}

std::map<std::string, std::string> PaymentProduct::GetClientData() const
{
    return RecordAccess::MapCopy<StringDict>(Native::Zelk_Payment_Product_GetClientData, Self());
}

std::string PaymentProduct::GetClientDataString() const
{
    return Text(Native::Zelk_Payment_Product_GetClientDataString, Self());
}

PaymentSubscriptionPeriod PaymentProduct::GetSubscriptionPeriod() const
{
    // Passing false leaves the period with the product: destroying the returned view must not
    // delete it. Keep the product alive for as long as the view is read.
    return PaymentSubscriptionPeriod(Native::Zelk_Payment_Product_GetSubscriptionPeriod(UncheckedSelf()), false);
}

std::string PaymentProduct::ToJson() const
{
    return Text(Native::Zelk_Payment_Product_ToJson, Self());
}

std::string PaymentProduct::TypeToString(ProductType type)
{
    // Needs no product, only the number of the type: Autorenewable is sent as 2. The answer is a
    // library buffer, hence Take.
    return RAVOVID::SWIGStringHelper::Take(Native::Zelk_Payment_Product_TypeToString(static_cast<std::int32_t>(type)));
}

// Each overload has its own native entry, from _0 with six texts down to _3 with three. A shorter
// one does not fill the gaps with empty strings; the omitted values are simply not sent. Keep the
// argument order the same in all four, because every parameter is a text and the compiler cannot
// notice a swap.
void PaymentProduct::SetProviderInfo(const std::string& name, const std::string& localizedPrice,
                                     const std::string& description, const std::string& unformattedPrice,
                                     const std::string& currencyCode, const std::string& countryCode)
{
    Native::Zelk_Payment_Product_SetProviderInfo_0(Self(), name.c_str(), localizedPrice.c_str(), description.c_str(),
                                                   unformattedPrice.c_str(), currencyCode.c_str(), countryCode.c_str());
    RAVOVID::SWIGPendingException::RaisePending();
}

void PaymentProduct::SetProviderInfo(const std::string& name, const std::string& localizedPrice,
                                     const std::string& description, const std::string& unformattedPrice,
                                     const std::string& currencyCode)
{
    Native::Zelk_Payment_Product_SetProviderInfo_1(Self(), name.c_str(), localizedPrice.c_str(), description.c_str(),
                                                   unformattedPrice.c_str(), currencyCode.c_str());
    RAVOVID::SWIGPendingException::RaisePending();
}

void PaymentProduct::SetProviderInfo(const std::string& name, const std::string& localizedPrice,
                                     const std::string& description, const std::string& unformattedPrice)
{
    Native::Zelk_Payment_Product_SetProviderInfo_2(Self(), name.c_str(), localizedPrice.c_str(), description.c_str(),
                                                   unformattedPrice.c_str());
    RAVOVID::SWIGPendingException::RaisePending();
}

void PaymentProduct::SetProviderInfo(const std::string& name, const std::string& localizedPrice,
                                     const std::string& description)
{
    Native::Zelk_Payment_Product_SetProviderInfo_3(Self(), name.c_str(), localizedPrice.c_str(), description.c_str());
    RAVOVID::SWIGPendingException::RaisePending();
}

} // namespace Zelk
