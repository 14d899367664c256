/*
 * Models what the store offers and what the player owns as plain records with public fields, each
 * of them a NativeObject. Products carry their prices and periods by value, a purchase carries a
 * whole product, and the owned kinds carry purchase details or paid periods. The list types pair a
 * tag with RecordCodec, which stores its own copy of a record, so a record used in a list must
 * stay copyable. Records and lists that others embed by value have to be declared before them.
 */
#pragma once

// The records of the billing service: store products with prices in micros, purchases, and the
// player's consumables, non-consumables and subscriptions, with the lists they come in.

#include <cstdint>
#include <optional>
#include <string>

#include "ContainerTypes.h"

namespace ravovid
{

class BillingPriceObject : public NativeObject
{
public:
    const char* ClassName() const override { return "Price"; }

    std::string m_currencyCode;
    // One million micros make one unit of the currency, so a price of 4.99 is held as 4990000 and
    // needs no floating point.
    std::uint64_t m_priceAmountMicros = 0;
};

class BillingCatalogPriceObject : public BillingPriceObject
{
public:
    const char* ClassName() const override { return "CatalogPrice"; }

    std::string m_countryCode;
    // Text held beside the number; nothing here derives one from the other, so whoever fills the
    // record sets both.
    std::string m_localizedPrice;
};

class BillingSubscriptionPeriodObject : public NativeObject
{
public:
    const char* ClassName() const override { return "SubscriptionPeriod"; }

    std::int32_t m_unit = 0;
    std::uint32_t m_numberOfUnits = 0;
};

class BillingIntroductoryPriceObject : public BillingCatalogPriceObject
{
public:
    const char* ClassName() const override { return "IntroductoryPrice"; }

    std::int32_t m_paymentMode = 0;
    // Empty when there is no discount period, which stays distinct from a period of zero units.
    std::optional<BillingSubscriptionPeriodObject> m_discountPeriod;
};

class BillingProductObject : public NativeObject
{
public:
    const char* ClassName() const override { return "Product"; }

    std::string m_virtualName;
    std::string m_virtualId;
    std::string m_storeName;
    std::string m_storeId;
    std::int32_t m_type = 0;
    BillingCatalogPriceObject m_price;
    BillingSubscriptionPeriodObject m_subscriptionPeriod;
    // The introductory price is held by value and so exists even while this is false; its mere
    // presence tells a reader nothing.
    bool m_eligibleForIntroductoryPrice = false;
    BillingIntroductoryPriceObject m_introductoryPrice;
    ItemsDictObject m_items;
    StringDictObject m_properties;
};

class BillingPurchaseInfoObject : public NativeObject
{
public:
    BillingPurchaseInfoObject() = default;
    // Copies the product, so the purchase keeps its values even if the source is changed or
    // deleted later. The status stays 0 and the texts empty until they are set. Being explicit, it
    // keeps a product from turning silently into a purchase.
    explicit BillingPurchaseInfoObject(const BillingProductObject& product) : m_product(product) {}
    const char* ClassName() const override { return "PurchaseInfo"; }

    std::int32_t m_status = 0;
    std::string m_transactionId;
    std::string m_purchaseId;
    StringDictObject m_receiptData;
    BillingProductObject m_product;
};

class BillingPurchaseDetailsObject : public NativeObject
{
public:
    const char* ClassName() const override { return "PurchaseDetails"; }

    std::string m_purchaseId;
    std::string m_virtualProductId;
    std::string m_storeProductId;
    std::string m_storeId;
    std::string m_receiptId;
    std::int32_t m_store = 0;
    std::uint64_t m_created = 0;
    std::uint64_t m_purchased = 0;
    // Empty means no price is known, unlike a price of 0 micros. Storing a catalog price here
    // keeps only the currency and the amount; its country and localized text are cut off.
    std::optional<BillingPriceObject> m_price;
    std::optional<BillingPriceObject> m_usdPrice;
};

class BillingConsumableItemObject : public NativeObject
{
public:
    const char* ClassName() const override { return "Item"; }

    std::string m_name;
    // Both counts are unsigned, so take care when subtracting: an amount of 2 less 3 used wraps to
    // 4294967295.
    std::uint32_t m_amount = 0;
    std::uint32_t m_used = 0;
};

// The list is completed here because BillingConsumableObject embeds it by value. The alias has to
// be the family name plus "Object", since the container entry macros build that name by pasting.
RAVOVID_CONTAINER_TAG(ConsumableItems)
using ConsumableItemsObject = ListObject<ConsumableItemsTag, RecordCodec<BillingConsumableItemObject>>;

/// What the owned products have in common.
class BillingOwnedObject : public NativeObject
{
public:
    std::string m_virtualName;
    std::string m_storeName;
};

class BillingConsumableObject : public BillingOwnedObject
{
public:
    const char* ClassName() const override { return "Consumable"; }

    std::int32_t m_state = 0;
    ConsumableItemsObject m_items;
    BillingPurchaseDetailsObject m_details;
};

class BillingNonConsumableObject : public BillingOwnedObject
{
public:
    const char* ClassName() const override { return "NonConsumable"; }

    BillingPurchaseDetailsObject m_details;
};

class BillingSubscriptionPaidPeriodObject : public NativeObject
{
public:
    const char* ClassName() const override { return "Period"; }

    std::uint64_t m_start = 0;
    std::uint64_t m_end = 0;
    std::optional<BillingPriceObject> m_price;
    std::optional<BillingPriceObject> m_usdPrice;
};

RAVOVID_CONTAINER_TAG(SubscriptionPeriods)
using SubscriptionPeriodsObject = ListObject<SubscriptionPeriodsTag, RecordCodec<BillingSubscriptionPaidPeriodObject>>;

class BillingSubscriptionObject : public BillingOwnedObject
{
public:
    const char* ClassName() const override { return "Subscription"; }

    SubscriptionPeriodsObject m_periods;
    // Stored on its own and not computed from m_periods, so a change to the periods leaves it as
    // it was.
    bool m_active = false;
};

RAVOVID_CONTAINER_TAG(PurchasedConsumables)
using PurchasedConsumablesObject = ListObject<PurchasedConsumablesTag, RecordCodec<BillingConsumableObject>>;

RAVOVID_CONTAINER_TAG(PurchasedNonConsumables)
using PurchasedNonConsumablesObject = ListObject<PurchasedNonConsumablesTag, RecordCodec<BillingNonConsumableObject>>;

RAVOVID_CONTAINER_TAG(PurchasedSubscriptions)
using PurchasedSubscriptionsObject = ListObject<PurchasedSubscriptionsTag, RecordCodec<BillingSubscriptionObject>>;

RAVOVID_CONTAINER_TAG(AvailableProducts)
using AvailableProductsObject = ListObject<AvailableProductsTag, RecordCodec<BillingProductObject>>;
} // namespace ravovid
