// The entries of the store's records: purchase records, catalog products, subscription periods and
// vouchers.

#include "EntryMacros.h"
#include "Exports.h"
#include "PaymentRecords.h"
#include "ProductJson.h"

namespace ravovid
{
namespace
{
PaymentInfoObject& Info(void* self)
{
    return Get<PaymentInfoObject>(self);
}
PaymentProductObject& Product(void* self)
{
    return Get<PaymentProductObject>(self);
}
PaymentVoucherObject& Voucher(void* self)
{
    return Get<PaymentVoucherObject>(self);
}

/// The name of an enumeration value, or "Unknown" outside its range.
template <std::size_t N>
char* NameOf(const char* const (&names)[N], std::int32_t value)
{
    const bool known = value >= 0 && static_cast<std::size_t>(value) < N;
    return Boundary::MakeText(known ? names[value] : "Unknown");
}

constexpr const char* PURCHASE_STATUS_NAMES[] = {"PurchaseSucceeded", "PurchaseFailed",   "PurchaseCanceled",
                                                 "PurchasePending",   "PurchaseRestored", "PurchaseWaiting",
                                                 "PurchaseExpired",   "PurchaseRefunded", "PurchaseUnavailable"};
constexpr const char* PRODUCT_TYPE_NAMES[] = {"Consumable", "Nonconsumable", "Autorenewable"};
constexpr const char* VOUCHER_SOURCE_NAMES[] = {"Purchase", "Reward", "Donation", "Codes", "Other"};

void SetProviderInfo(void* self,
                     std::initializer_list<std::pair<std::string PaymentProductObject::*, const char*>> values)
{
    PaymentProductObject& product = Product(self);
    for (const auto& [field, value] : values)
    {
        product.*field = TextCodec::In(value, "value");
    }
}

void* NewVoucher(const char* id, const char* productId, std::int32_t isConsumable, std::int32_t isAutorenewable,
                 const char* clientDataString, std::int32_t sourceType, const char* sourceId,
                 std::uint64_t expirationTime)
{
    auto voucher = std::make_unique<PaymentVoucherObject>();
    voucher->m_id = TextCodec::In(id, "id");
    voucher->m_productId = TextCodec::In(productId, "productId");
    voucher->m_consumable = isConsumable != 0;
    voucher->m_autorenewable = isAutorenewable != 0;
    voucher->m_clientDataString = TextCodec::In(clientDataString, "clientDataString");
    voucher->m_sourceType = sourceType;
    voucher->m_sourceId = TextCodec::In(sourceId, "sourceId");
    voucher->m_expirationTime = expirationTime;
    return ObjectRegistry::Publish(voucher.release());
}
} // namespace
} // namespace ravovid

using namespace ravovid;

RAVOVID_FORWARD(void*, Zelk_new_Payment_Info, (void* other), Copy<PaymentInfoObject>(other))
RAVOVID_FORWARD(void, Zelk_delete_Payment_Info, (void* self), ObjectRegistry::Delete<PaymentInfoObject>(self))
RAVOVID_FORWARD(std::int32_t, Zelk_Payment_Info_GetStatus, (void* self), Info(self).m_status)
RAVOVID_TEXT_FIELD(Zelk_Payment_Info_GetTransactionId, Info, m_transactionId)
RAVOVID_TEXT_FIELD(Zelk_Payment_Info_GetProductId, Info, m_productId)
RAVOVID_TEXT_FIELD(Zelk_Payment_Info_GetReceiptId, Info, m_receiptId)
RAVOVID_TEXT_FIELD(Zelk_Payment_Info_GetPurchaseId, Info, m_purchaseId)
RAVOVID_TEXT_FIELD(Zelk_Payment_Info_GetVoucherId, Info, m_voucherId)
RAVOVID_FORWARD(char*, Zelk_Payment_Info_StatusToString, (std::int32_t status), NameOf(PURCHASE_STATUS_NAMES, status))

RAVOVID_FORWARD(void*, Zelk_new_Payment_Product_0, (void* other), Copy<PaymentProductObject>(other))
RAVOVID_FORWARD(void*, Zelk_new_Payment_Product_1, (const char* productJSON),
                ObjectRegistry::Publish(ProductJson::ReadProduct(TextCodec::In(productJSON, "productJSON")).release()))
RAVOVID_FORWARD(void, Zelk_delete_Payment_Product, (void* self), ObjectRegistry::Delete<PaymentProductObject>(self))
RAVOVID_TEXT_FIELD(Zelk_Payment_Product_GetId, Product, m_id)
RAVOVID_TEXT_FIELD(Zelk_Payment_Product_GetProviderId, Product, m_providerId)
RAVOVID_FORWARD(std::int32_t, Zelk_Payment_Product_GetProductType, (void* self), Product(self).m_type)
RAVOVID_TEXT_FIELD(Zelk_Payment_Product_GetToken, Product, m_token)
RAVOVID_TEXT_FIELD(Zelk_Payment_Product_GetName, Product, m_name)
RAVOVID_TEXT_FIELD(Zelk_Payment_Product_GetReferenceName, Product, m_referenceName)
RAVOVID_TEXT_FIELD(Zelk_Payment_Product_GetPrice, Product, m_price)
RAVOVID_TEXT_FIELD(Zelk_Payment_Product_GetUnformattedPrice, Product, m_unformattedPrice)
RAVOVID_TEXT_FIELD(Zelk_Payment_Product_GetCurrencyCode, Product, m_currencyCode)
RAVOVID_TEXT_FIELD(Zelk_Payment_Product_GetCountryCode, Product, m_countryCode)
RAVOVID_FORWARD(float, Zelk_Payment_Product_GetReferencePrice, (void* self), Product(self).m_referencePrice)
RAVOVID_TEXT_FIELD(Zelk_Payment_Product_GetDescription, Product, m_description)
RAVOVID_FORWARD(void*, Zelk_Payment_Product_GetProviderData, (void* self),
                static_cast<NativeObject*>(&Product(self).m_providerData))
RAVOVID_FORWARD(char*, Zelk_Payment_Product_GetProviderDataString, (void* self),
                Boundary::MakeText(ProductJson::WriteTexts(Product(self).m_providerData)))
RAVOVID_FORWARD(void*, Zelk_Payment_Product_GetClientData, (void* self),
                static_cast<NativeObject*>(&Product(self).m_clientData))
RAVOVID_FORWARD(char*, Zelk_Payment_Product_GetClientDataString, (void* self),
                Boundary::MakeText(ProductJson::WriteTexts(Product(self).m_clientData)))
RAVOVID_FORWARD(void*, Zelk_Payment_Product_GetSubscriptionPeriod, (void* self),
                static_cast<NativeObject*>(&Product(self).m_subscriptionPeriod))
RAVOVID_FORWARD(char*, Zelk_Payment_Product_ToJson, (void* self), Boundary::MakeText(ProductJson::Write(Product(self))))
RAVOVID_FORWARD(char*, Zelk_Payment_Product_TypeToString, (std::int32_t type), NameOf(PRODUCT_TYPE_NAMES, type))

void Zelk_Payment_Product_SetProviderInfo_0(void* self, const char* name, const char* localizedPrice,
                                            const char* description, const char* unformattedPrice,
                                            const char* currencyCode, const char* countryCode)
{
    using P = PaymentProductObject;
    Guard(__func__, [&] {
        SetProviderInfo(self, {{&P::m_name, name},
                               {&P::m_price, localizedPrice},
                               {&P::m_description, description},
                               {&P::m_unformattedPrice, unformattedPrice},
                               {&P::m_currencyCode, currencyCode},
                               {&P::m_countryCode, countryCode}});
    });
}
void Zelk_Payment_Product_SetProviderInfo_1(void* self, const char* name, const char* localizedPrice,
                                            const char* description, const char* unformattedPrice,
                                            const char* currencyCode)
{
    using P = PaymentProductObject;
    Guard(__func__, [&] {
        SetProviderInfo(self, {{&P::m_name, name},
                               {&P::m_price, localizedPrice},
                               {&P::m_description, description},
                               {&P::m_unformattedPrice, unformattedPrice},
                               {&P::m_currencyCode, currencyCode}});
    });
}
void Zelk_Payment_Product_SetProviderInfo_2(void* self, const char* name, const char* localizedPrice,
                                            const char* description, const char* unformattedPrice)
{
    using P = PaymentProductObject;
    Guard(__func__, [&] {
        SetProviderInfo(self, {{&P::m_name, name},
                               {&P::m_price, localizedPrice},
                               {&P::m_description, description},
                               {&P::m_unformattedPrice, unformattedPrice}});
    });
}
void Zelk_Payment_Product_SetProviderInfo_3(void* self, const char* name, const char* localizedPrice,
                                            const char* description)
{
    using P = PaymentProductObject;
    Guard(__func__, [&] {
        SetProviderInfo(self, {{&P::m_name, name}, {&P::m_price, localizedPrice}, {&P::m_description, description}});
    });
}

RAVOVID_FORWARD(void*, Zelk_new_Payment_SubscriptionPeriod, (),
                ObjectRegistry::Publish(new PaymentSubscriptionPeriodObject()))
RAVOVID_FORWARD(void, Zelk_delete_Payment_SubscriptionPeriod, (void* self),
                ObjectRegistry::Delete<PaymentSubscriptionPeriodObject>(self))
RAVOVID_FORWARD(std::uint32_t, Zelk_Payment_SubscriptionPeriod_NumberOfUnits_get, (void* self),
                Get<PaymentSubscriptionPeriodObject>(self).m_numberOfUnits)
RAVOVID_FORWARD(std::int32_t, Zelk_Payment_SubscriptionPeriod_TimePeriodUnit_get, (void* self),
                Get<PaymentSubscriptionPeriodObject>(self).m_unit)

RAVOVID_FORWARD(void*, Zelk_new_Payment_Voucher_0, (void* other), Copy<PaymentVoucherObject>(other))
RAVOVID_FORWARD(void*, Zelk_new_Payment_Voucher_1,
                (const char* id, const char* productId, std::int32_t isConsumable, std::int32_t isAutorenewable,
                 const char* clientDataString, std::int32_t sourceType, const char* sourceId,
                 std::uint64_t expirationTime),
                NewVoucher(id, productId, isConsumable, isAutorenewable, clientDataString, sourceType, sourceId,
                           expirationTime))
RAVOVID_FORWARD(void*, Zelk_new_Payment_Voucher_2,
                (const char* id, const char* productId, std::int32_t isConsumable, std::int32_t isAutorenewable,
                 const char* clientDataString, std::int32_t sourceType, const char* sourceId),
                NewVoucher(id, productId, isConsumable, isAutorenewable, clientDataString, sourceType, sourceId, 0))
RAVOVID_FORWARD(void, Zelk_delete_Payment_Voucher, (void* self), ObjectRegistry::Delete<PaymentVoucherObject>(self))
RAVOVID_FORWARD(std::int32_t, Zelk_Payment_Voucher_IsConsumable, (void* self), Voucher(self).m_consumable ? 1 : 0)
RAVOVID_FORWARD(std::int32_t, Zelk_Payment_Voucher_IsAutorenewable, (void* self), Voucher(self).m_autorenewable ? 1 : 0)
RAVOVID_TEXT_FIELD(Zelk_Payment_Voucher_GetId, Voucher, m_id)
RAVOVID_TEXT_FIELD(Zelk_Payment_Voucher_GetProductId, Voucher, m_productId)
RAVOVID_FORWARD(void*, Zelk_Payment_Voucher_GetClientData, (void* self),
                static_cast<NativeObject*>(&Voucher(self).m_clientData))
RAVOVID_TEXT_FIELD(Zelk_Payment_Voucher_GetClientDataString, Voucher, m_clientDataString)
RAVOVID_FORWARD(std::int32_t, Zelk_Payment_Voucher_GetSourceType, (void* self), Voucher(self).m_sourceType)
RAVOVID_TEXT_FIELD(Zelk_Payment_Voucher_GetSourceId, Voucher, m_sourceId)
RAVOVID_FORWARD(std::uint64_t, Zelk_Payment_Voucher_GetExpirationTime, (void* self), Voucher(self).m_expirationTime)
RAVOVID_FORWARD(char*, Zelk_Payment_Voucher_TypeToString, (std::int32_t type), NameOf(VOUCHER_SOURCE_NAMES, type))
