// The entries of the billing service's records.

#include "BillingRecords.h"
#include "EntryMacros.h"
#include "Exports.h"

namespace ravovid
{
namespace
{
BillingProductObject& Product(void* self)
{
    return Get<BillingProductObject>(self);
}
BillingPriceObject& Price(void* self)
{
    return Get<BillingPriceObject>(self);
}
BillingCatalogPriceObject& CatalogPrice(void* self)
{
    return Get<BillingCatalogPriceObject>(self);
}
BillingIntroductoryPriceObject& IntroductoryPrice(void* self)
{
    return Get<BillingIntroductoryPriceObject>(self);
}
BillingSubscriptionPeriodObject& Period(void* self)
{
    return Get<BillingSubscriptionPeriodObject>(self);
}
BillingPurchaseInfoObject& PurchaseInfo(void* self)
{
    return Get<BillingPurchaseInfoObject>(self);
}
BillingPurchaseDetailsObject& Details(void* self)
{
    return Get<BillingPurchaseDetailsObject>(self);
}
BillingConsumableObject& Consumable(void* self)
{
    return Get<BillingConsumableObject>(self);
}
BillingConsumableItemObject& Item(void* self)
{
    return Get<BillingConsumableItemObject>(self);
}
BillingNonConsumableObject& NonConsumable(void* self)
{
    return Get<BillingNonConsumableObject>(self);
}
BillingSubscriptionObject& Subscription(void* self)
{
    return Get<BillingSubscriptionObject>(self);
}
BillingSubscriptionPaidPeriodObject& PaidPeriod(void* self)
{
    return Get<BillingSubscriptionPaidPeriodObject>(self);
}

char* PriceText(const BillingPriceObject& price)
{
    return Boundary::MakeText(std::to_string(price.m_priceAmountMicros) + " micros " + price.m_currencyCode);
}

char* OwnedText(const char* kind, const BillingOwnedObject& owned)
{
    return Boundary::MakeText(std::string(kind) + " " + owned.m_virtualName + " (" + owned.m_storeName + ")");
}

void* NewPurchaseInfo(std::int32_t status, void* product, const char* transactionId, const char* purchaseId)
{
    auto info =
        std::make_unique<BillingPurchaseInfoObject>(ObjectRegistry::Get<BillingProductObject>(product, "product"));
    info->m_status = status;
    info->m_transactionId = transactionId != nullptr ? TextCodec::In(transactionId, "transactionId") : "";
    info->m_purchaseId = purchaseId != nullptr ? TextCodec::In(purchaseId, "purchaseId") : "";
    return ObjectRegistry::Publish(info.release());
}
} // namespace
} // namespace ravovid

using namespace ravovid;

RAVOVID_FORWARD(void*, Zelk_new_Billing_Product, (void* other), Copy<BillingProductObject>(other))
RAVOVID_FORWARD(void, Zelk_delete_Billing_Product, (void* self), ObjectRegistry::Delete<BillingProductObject>(self))
RAVOVID_TEXT_FIELD(Zelk_Billing_Product_GetVirtualProductName, Product, m_virtualName)
RAVOVID_TEXT_FIELD(Zelk_Billing_Product_GetVirtualProductId, Product, m_virtualId)
RAVOVID_TEXT_FIELD(Zelk_Billing_Product_GetStoreProductName, Product, m_storeName)
RAVOVID_TEXT_FIELD(Zelk_Billing_Product_GetStoreProductId, Product, m_storeId)
RAVOVID_FORWARD(std::int32_t, Zelk_Billing_Product_GetProductType, (void* self), Product(self).m_type)
RAVOVID_FORWARD(void*, Zelk_Billing_Product_GetPrice, (void* self), PartOf(Product(self).m_price))
RAVOVID_FORWARD(void*, Zelk_Billing_Product_GetSubscriptionPeriod, (void* self),
                PartOf(Product(self).m_subscriptionPeriod))
RAVOVID_FORWARD(std::int32_t, Zelk_Billing_Product_IsEligibleForIntroductoryPrice, (void* self),
                Product(self).m_eligibleForIntroductoryPrice ? 1 : 0)
RAVOVID_FORWARD(void*, Zelk_Billing_Product_GetIntroductoryPrice, (void* self),
                PartOf(Product(self).m_introductoryPrice))
RAVOVID_FORWARD(void*, Zelk_Billing_Product_GetItems, (void* self), PartOf(Product(self).m_items))
RAVOVID_FORWARD(void*, Zelk_Billing_Product_GetProperties, (void* self), PartOf(Product(self).m_properties))
RAVOVID_FORWARD(char*, Zelk_Billing_Product_ToString, (void* self),
                Boundary::MakeText("Product " + Product(self).m_virtualId + " at " +
                                   std::to_string(Product(self).m_price.m_priceAmountMicros) + " micros"))

RAVOVID_FORWARD(void*, Zelk_new_Billing_Price_0, (), NewEmpty<BillingPriceObject>())
RAVOVID_FORWARD(void*, Zelk_new_Billing_Price_1, (void* other), Copy<BillingPriceObject>(other))
RAVOVID_FORWARD(void, Zelk_delete_Billing_Price, (void* self), ObjectRegistry::Delete<BillingPriceObject>(self))
RAVOVID_TEXT_FIELD(Zelk_Billing_Price_CurrencyCode_get, Price, m_currencyCode)
RAVOVID_FORWARD(std::uint64_t, Zelk_Billing_Price_PriceAmountMicros_get, (void* self), Price(self).m_priceAmountMicros)
RAVOVID_FORWARD(char*, Zelk_Billing_Price_ToString, (void* self), PriceText(Price(self)))
RAVOVID_FORWARD(void*, Zelk_new_Billing_CatalogPrice_0, (), NewEmpty<BillingCatalogPriceObject>())
RAVOVID_FORWARD(void*, Zelk_new_Billing_CatalogPrice_1, (void* other), Copy<BillingCatalogPriceObject>(other))
RAVOVID_FORWARD(void, Zelk_delete_Billing_CatalogPrice, (void* self),
                ObjectRegistry::Delete<BillingCatalogPriceObject>(self))
RAVOVID_TEXT_FIELD(Zelk_Billing_CatalogPrice_CountryCode_get, CatalogPrice, m_countryCode)
RAVOVID_TEXT_FIELD(Zelk_Billing_CatalogPrice_LocalizedPrice_get, CatalogPrice, m_localizedPrice)
// The same object seen as its base level: the library's records share one address for all levels.
RAVOVID_FORWARD(void*, Zelk_Billing_CatalogPrice_Upcast, (void* self),
                PartOf(static_cast<BillingPriceObject&>(CatalogPrice(self))))
RAVOVID_FORWARD(void*, Zelk_new_Billing_IntroductoryPrice_0, (), NewEmpty<BillingIntroductoryPriceObject>())
RAVOVID_FORWARD(void*, Zelk_new_Billing_IntroductoryPrice_1, (void* other), Copy<BillingIntroductoryPriceObject>(other))
RAVOVID_FORWARD(void, Zelk_delete_Billing_IntroductoryPrice, (void* self),
                ObjectRegistry::Delete<BillingIntroductoryPriceObject>(self))
RAVOVID_FORWARD(std::int32_t, Zelk_Billing_IntroductoryPrice_PaymentMode_get, (void* self),
                IntroductoryPrice(self).m_paymentMode)
RAVOVID_FORWARD(void*, Zelk_Billing_IntroductoryPrice_DiscountPeriod_get, (void* self),
                PartOf(IntroductoryPrice(self).m_discountPeriod))
RAVOVID_FORWARD(void*, Zelk_Billing_IntroductoryPrice_Upcast, (void* self),
                PartOf(static_cast<BillingCatalogPriceObject&>(IntroductoryPrice(self))))

RAVOVID_FORWARD(void*, Zelk_new_Billing_SubscriptionPeriod_0, (), NewEmpty<BillingSubscriptionPeriodObject>())
RAVOVID_FORWARD(void*, Zelk_new_Billing_SubscriptionPeriod_1, (void* other),
                Copy<BillingSubscriptionPeriodObject>(other))
RAVOVID_FORWARD(void, Zelk_delete_Billing_SubscriptionPeriod, (void* self),
                ObjectRegistry::Delete<BillingSubscriptionPeriodObject>(self))
RAVOVID_FORWARD(std::int32_t, Zelk_Billing_SubscriptionPeriod_TimePeriodUnit_get, (void* self), Period(self).m_unit)
RAVOVID_FORWARD(void, Zelk_Billing_SubscriptionPeriod_TimePeriodUnit_set, (void* self, std::int32_t unit),
                (void)(Period(self).m_unit = unit))
RAVOVID_FORWARD(std::uint32_t, Zelk_Billing_SubscriptionPeriod_NumberOfUnits_get, (void* self),
                Period(self).m_numberOfUnits)
RAVOVID_FORWARD(void, Zelk_Billing_SubscriptionPeriod_NumberOfUnits_set, (void* self, std::uint32_t count),
                (void)(Period(self).m_numberOfUnits = count))

RAVOVID_FORWARD(void*, Zelk_new_Billing_PurchaseInfo_0, (void* other), Copy<BillingPurchaseInfoObject>(other))
RAVOVID_FORWARD(void*, Zelk_new_Billing_PurchaseInfo_1, (std::int32_t status, void* product),
                NewPurchaseInfo(status, product, nullptr, nullptr))
RAVOVID_FORWARD(void*, Zelk_new_Billing_PurchaseInfo_2,
                (std::int32_t status, void* product, const char* transactionId, const char* purchaseId),
                NewPurchaseInfo(status, product, TextCodec::In(transactionId, "transactionId").c_str(),
                                TextCodec::In(purchaseId, "purchaseId").c_str()))
RAVOVID_FORWARD(void, Zelk_delete_Billing_PurchaseInfo, (void* self),
                ObjectRegistry::Delete<BillingPurchaseInfoObject>(self))
RAVOVID_FORWARD(std::int32_t, Zelk_Billing_PurchaseInfo_GetStatus, (void* self), PurchaseInfo(self).m_status)
RAVOVID_TEXT_FIELD(Zelk_Billing_PurchaseInfo_GetTransactionId, PurchaseInfo, m_transactionId)
RAVOVID_TEXT_FIELD(Zelk_Billing_PurchaseInfo_GetPurchaseId, PurchaseInfo, m_purchaseId)
RAVOVID_FORWARD(void*, Zelk_Billing_PurchaseInfo_GetReceiptData, (void* self), PartOf(PurchaseInfo(self).m_receiptData))
RAVOVID_FORWARD(void*, Zelk_Billing_PurchaseInfo_GetProduct, (void* self), PartOf(PurchaseInfo(self).m_product))

RAVOVID_FORWARD(void*, Zelk_new_Billing_PurchaseDetails_0, (), NewEmpty<BillingPurchaseDetailsObject>())
RAVOVID_FORWARD(void*, Zelk_new_Billing_PurchaseDetails_1, (void* other), Copy<BillingPurchaseDetailsObject>(other))
RAVOVID_FORWARD(void, Zelk_delete_Billing_PurchaseDetails, (void* self),
                ObjectRegistry::Delete<BillingPurchaseDetailsObject>(self))
RAVOVID_TEXT_FIELD(Zelk_Billing_PurchaseDetails_PurchaseId_get, Details, m_purchaseId)
RAVOVID_TEXT_FIELD(Zelk_Billing_PurchaseDetails_VirtualProductId_get, Details, m_virtualProductId)
RAVOVID_TEXT_FIELD(Zelk_Billing_PurchaseDetails_StoreProductId_get, Details, m_storeProductId)
RAVOVID_TEXT_FIELD(Zelk_Billing_PurchaseDetails_StoreId_get, Details, m_storeId)
RAVOVID_TEXT_FIELD(Zelk_Billing_PurchaseDetails_ReceiptId_get, Details, m_receiptId)
RAVOVID_FORWARD(std::int32_t, Zelk_Billing_PurchaseDetails_Store_get, (void* self), Details(self).m_store)
RAVOVID_FORWARD(std::uint64_t, Zelk_Billing_PurchaseDetails_Created_get, (void* self), Details(self).m_created)
RAVOVID_FORWARD(std::uint64_t, Zelk_Billing_PurchaseDetails_Purchased_get, (void* self), Details(self).m_purchased)
RAVOVID_FORWARD(void*, Zelk_Billing_PurchaseDetails_Price_get, (void* self), PartOf(Details(self).m_price))
RAVOVID_FORWARD(void*, Zelk_Billing_PurchaseDetails_UsdPrice_get, (void* self), PartOf(Details(self).m_usdPrice))

RAVOVID_FORWARD(void*, Zelk_new_Billing_Consumable, (void* other), Copy<BillingConsumableObject>(other))
RAVOVID_FORWARD(void, Zelk_delete_Billing_Consumable, (void* self),
                ObjectRegistry::Delete<BillingConsumableObject>(self))
RAVOVID_FORWARD(std::int32_t, Zelk_Billing_Consumable_GetState, (void* self), Consumable(self).m_state)
RAVOVID_FORWARD(void*, Zelk_Billing_Consumable_GetItems, (void* self), PartOf(Consumable(self).m_items))
RAVOVID_TEXT_FIELD(Zelk_Billing_Consumable_GetVirtualProductName, Consumable, m_virtualName)
RAVOVID_TEXT_FIELD(Zelk_Billing_Consumable_GetStoreProductName, Consumable, m_storeName)
RAVOVID_FORWARD(void*, Zelk_Billing_Consumable_GetPurchaseDetails, (void* self), PartOf(Consumable(self).m_details))
RAVOVID_FORWARD(char*, Zelk_Billing_Consumable_ToString, (void* self), OwnedText("Consumable", Consumable(self)))
RAVOVID_FORWARD(void*, Zelk_new_Billing_Consumable_Item_0, (), NewEmpty<BillingConsumableItemObject>())
RAVOVID_FORWARD(void*, Zelk_new_Billing_Consumable_Item_1, (void* other), Copy<BillingConsumableItemObject>(other))
RAVOVID_FORWARD(void, Zelk_delete_Billing_Consumable_Item, (void* self),
                ObjectRegistry::Delete<BillingConsumableItemObject>(self))
RAVOVID_TEXT_FIELD(Zelk_Billing_Consumable_Item_Name_get, Item, m_name)
RAVOVID_FORWARD(std::uint32_t, Zelk_Billing_Consumable_Item_Amount_get, (void* self), Item(self).m_amount)
RAVOVID_FORWARD(std::uint32_t, Zelk_Billing_Consumable_Item_Used_get, (void* self), Item(self).m_used)

RAVOVID_FORWARD(void*, Zelk_new_Billing_NonConsumable, (void* other), Copy<BillingNonConsumableObject>(other))
RAVOVID_FORWARD(void, Zelk_delete_Billing_NonConsumable, (void* self),
                ObjectRegistry::Delete<BillingNonConsumableObject>(self))
RAVOVID_TEXT_FIELD(Zelk_Billing_NonConsumable_GetVirtualProductName, NonConsumable, m_virtualName)
RAVOVID_TEXT_FIELD(Zelk_Billing_NonConsumable_GetStoreProductName, NonConsumable, m_storeName)
RAVOVID_FORWARD(void*, Zelk_Billing_NonConsumable_GetPurchaseDetails, (void* self),
                PartOf(NonConsumable(self).m_details))
RAVOVID_FORWARD(char*, Zelk_Billing_NonConsumable_ToString, (void* self),
                OwnedText("NonConsumable", NonConsumable(self)))

RAVOVID_FORWARD(void*, Zelk_new_Billing_Subscription, (void* other), Copy<BillingSubscriptionObject>(other))
RAVOVID_FORWARD(void, Zelk_delete_Billing_Subscription, (void* self),
                ObjectRegistry::Delete<BillingSubscriptionObject>(self))
RAVOVID_TEXT_FIELD(Zelk_Billing_Subscription_GetVirtualProductName, Subscription, m_virtualName)
RAVOVID_TEXT_FIELD(Zelk_Billing_Subscription_GetStoreProductName, Subscription, m_storeName)
RAVOVID_FORWARD(void*, Zelk_Billing_Subscription_GetSubscriptionPeriods, (void* self),
                PartOf(Subscription(self).m_periods))
RAVOVID_FORWARD(std::int32_t, Zelk_Billing_Subscription_IsActive, (void* self), Subscription(self).m_active ? 1 : 0)
RAVOVID_FORWARD(char*, Zelk_Billing_Subscription_ToString, (void* self), OwnedText("Subscription", Subscription(self)))
RAVOVID_FORWARD(void*, Zelk_new_Billing_Subscription_Period_0, (), NewEmpty<BillingSubscriptionPaidPeriodObject>())
RAVOVID_FORWARD(void*, Zelk_new_Billing_Subscription_Period_1, (void* other),
                Copy<BillingSubscriptionPaidPeriodObject>(other))
RAVOVID_FORWARD(void, Zelk_delete_Billing_Subscription_Period, (void* self),
                ObjectRegistry::Delete<BillingSubscriptionPaidPeriodObject>(self))
RAVOVID_FORWARD(std::uint64_t, Zelk_Billing_Subscription_Period_Start_get, (void* self), PaidPeriod(self).m_start)
RAVOVID_FORWARD(std::uint64_t, Zelk_Billing_Subscription_Period_End_get, (void* self), PaidPeriod(self).m_end)
RAVOVID_FORWARD(void*, Zelk_Billing_Subscription_Period_Price_get, (void* self), PartOf(PaidPeriod(self).m_price))
RAVOVID_FORWARD(void*, Zelk_Billing_Subscription_Period_UsdPrice_get, (void* self), PartOf(PaidPeriod(self).m_usdPrice))
