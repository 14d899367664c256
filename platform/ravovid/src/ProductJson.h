#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "PaymentRecords.h"

namespace ravovid
{

/// The JSON form of catalog products: one product is an object whose members are all optional
/// ("id", "providerId", "type", "token", "name", "referenceName", "price", "unformattedPrice",
/// "currencyCode", "countryCode", "referencePrice", "description", "priceMicros", the text maps
/// "providerData" and "clientData", the count map "items", and "subscriptionPeriod" with
/// "numberOfUnits" and "unit"); a catalog is an array of products with distinct ids. Text that is
/// not such JSON raises an argument error; nothing else escapes.
class ProductJson
{
public:
    static std::unique_ptr<PaymentProductObject> ReadProduct(std::string_view json);
    static std::vector<std::unique_ptr<PaymentProductObject>> ReadCatalog(std::string_view json);
    /// The product in the form ReadProduct reads back to an equal product.
    static std::string Write(const PaymentProductObject& product);
    /// A stored purchase record: an object of the texts "transactionId", "productId", "receiptId",
    /// "purchaseId", "voucherId" and the integer "status"; nothing when it is not one.
    static std::optional<PaymentInfoObject> ReadPurchase(const nlohmann::json& json);
    static nlohmann::json WritePurchase(const PaymentInfoObject& purchase);
    /// A text map as a JSON object text.
    static std::string WriteTexts(const StringDictObject& texts);
};

} // namespace ravovid
