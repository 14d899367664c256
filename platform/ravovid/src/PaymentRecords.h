#pragma once

// The records of the store: products of the catalog, purchase records, vouchers, and the lists in
// which the store hands them out.

#include <cstdint>
#include <string>

#include "ContainerTypes.h"

namespace ravovid
{

class PaymentSubscriptionPeriodObject : public NativeObject
{
public:
    const char* ClassName() const override { return "SubscriptionPeriod"; }
    bool operator==(const PaymentSubscriptionPeriodObject& other) const
    {
        return m_numberOfUnits == other.m_numberOfUnits && m_unit == other.m_unit;
    }

    std::uint32_t m_numberOfUnits = 0;
    std::int32_t m_unit = 0;
};

/// One product of the catalog. The billing service reads the same product with its price in micros
/// and its virtual items.
class PaymentProductObject : public NativeObject
{
public:
    const char* ClassName() const override { return "Product"; }
    bool operator==(const PaymentProductObject& other) const;

    std::string m_id;
    std::string m_providerId;
    std::int32_t m_type = 0;
    std::string m_token;
    std::string m_name;
    std::string m_referenceName;
    std::string m_price;
    std::string m_unformattedPrice;
    std::string m_currencyCode;
    std::string m_countryCode;
    float m_referencePrice = 0;
    std::string m_description;
    std::uint64_t m_priceMicros = 0;
    StringDictObject m_providerData;
    StringDictObject m_clientData;
    ItemsDictObject m_items;
    PaymentSubscriptionPeriodObject m_subscriptionPeriod;
};

class PaymentInfoObject : public NativeObject
{
public:
    const char* ClassName() const override { return "Info"; }

    std::int32_t m_status = 0;
    std::string m_transactionId;
    std::string m_productId;
    std::string m_receiptId;
    std::string m_purchaseId;
    std::string m_voucherId;
};

class PaymentVoucherObject : public NativeObject
{
public:
    const char* ClassName() const override { return "Voucher"; }

    std::string m_id;
    std::string m_productId;
    bool m_consumable = false;
    bool m_autorenewable = false;
    std::string m_clientDataString;
    StringDictObject m_clientData;
    std::int32_t m_sourceType = 0;
    std::string m_sourceId;
    std::uint64_t m_expirationTime = 0;
};

RAVOVID_CONTAINER_TAG(CatalogProducts)
using CatalogProductsObject = ListObject<CatalogProductsTag, RecordCodec<PaymentProductObject>>;

RAVOVID_CONTAINER_TAG(WalletVouchers)
using WalletVouchersObject = ListObject<WalletVouchersTag, RecordCodec<PaymentVoucherObject>>;
} // namespace ravovid
