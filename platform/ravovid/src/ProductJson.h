#pragma once

#include "PaymentRecords.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
    /// A text map as a JSON object text.
    static std::string WriteTexts(const StringDictObject& texts);
};

} // namespace ravovid
