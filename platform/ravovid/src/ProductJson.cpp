#include "ProductJson.h"

#include <cmath>
#include <limits>
#include <set>
#include <tuple>

#include <nlohmann/json.hpp>

namespace ravovid
{
namespace
{
using Json = nlohmann::json;

[[noreturn]] void Refuse(const std::string& what)
{
    throw NativeError(RAVOVID_RAISE_ARGUMENT, "Invalid product JSON: " + what, "json");
}

Json Parse(std::string_view text)
{
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded())
    {
        Refuse("not JSON");
    }
    return json;
}

void ReadText(const Json& object, const char* key, std::string& into)
{
    if (auto found = object.find(key); found != object.end())
    {
        if (!found->is_string())
        {
            Refuse(std::string("\"") + key + "\" is not a text");
        }
        into = found->get<std::string>();
    }
}

template <class Number>
void ReadNumber(const Json& object, const char* key, Number& into)
{
    if (auto found = object.find(key); found != object.end())
    {
        if (!found->is_number())
        {
            Refuse(std::string("\"") + key + "\" is not a number");
        }
        if constexpr (std::is_integral_v<Number>)
        {
            if (!found->is_number_integer() ||
                found->get<double>() < static_cast<double>(std::numeric_limits<Number>::min()) ||
                found->get<double>() > static_cast<double>(std::numeric_limits<Number>::max()))
            {
                Refuse(std::string("\"") + key + "\" is out of range");
            }
            into = found->is_number_unsigned() ? static_cast<Number>(found->get<std::uint64_t>())
                                               : static_cast<Number>(found->get<std::int64_t>());
        }
        else
        {
            into = found->get<Number>();
            if (!std::isfinite(into))
            {
                Refuse(std::string("\"") + key + "\" is out of range");
            }
        }
    }
}

template <class Map, class ReadValue>
void ReadMap(const Json& object, const char* key, Map& into, ReadValue readValue)
{
    auto found = object.find(key);
    if (found == object.end())
    {
        return;
    }
    if (!found->is_object())
    {
        Refuse(std::string("\"") + key + "\" is not an object");
    }
    for (const auto& [name, value] : found->items())
    {
        into.Entries()[name] = readValue(value, name);
    }
}

std::unique_ptr<PaymentProductObject> FromJson(const Json& json)
{
    if (!json.is_object())
    {
        Refuse("a product is not an object");
    }
    auto product = std::make_unique<PaymentProductObject>();
    ReadText(json, "id", product->m_id);
    ReadText(json, "providerId", product->m_providerId);
    ReadNumber(json, "type", product->m_type);
    ReadText(json, "token", product->m_token);
    ReadText(json, "name", product->m_name);
    ReadText(json, "referenceName", product->m_referenceName);
    ReadText(json, "price", product->m_price);
    ReadText(json, "unformattedPrice", product->m_unformattedPrice);
    ReadText(json, "currencyCode", product->m_currencyCode);
    ReadText(json, "countryCode", product->m_countryCode);
    ReadNumber(json, "referencePrice", product->m_referencePrice);
    ReadText(json, "description", product->m_description);
    ReadNumber(json, "priceMicros", product->m_priceMicros);
    const auto text = [](const Json& value, const std::string& name) {
        if (!value.is_string())
        {
            Refuse("\"" + name + "\" is not a text");
        }
        return value.get<std::string>();
    };
    ReadMap(json, "providerData", product->m_providerData, text);
    ReadMap(json, "clientData", product->m_clientData, text);
    ReadMap(json, "items", product->m_items, [](const Json& value, const std::string& name) {
        if (!value.is_number_unsigned() || value.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
        {
            Refuse("\"" + name + "\" is not a count");
        }
        return static_cast<std::uint32_t>(value.get<std::uint64_t>());
    });
    if (auto period = json.find("subscriptionPeriod"); period != json.end())
    {
        if (!period->is_object())
        {
            Refuse("\"subscriptionPeriod\" is not an object");
        }
        ReadNumber(*period, "numberOfUnits", product->m_subscriptionPeriod.m_numberOfUnits);
        ReadNumber(*period, "unit", product->m_subscriptionPeriod.m_unit);
    }
    return product;
}

template <class Map>
Json MapJson(const Map& map)
{
    Json json = Json::object();
    for (const auto& [key, value] : map.Entries())
    {
        json[key] = value;
    }
    return json;
}
} // namespace

bool PaymentProductObject::operator==(const PaymentProductObject& other) const
{
    const auto fields = [](const PaymentProductObject& p) {
        return std::tie(p.m_id, p.m_providerId, p.m_type, p.m_token, p.m_name, p.m_referenceName, p.m_price,
                        p.m_unformattedPrice, p.m_currencyCode, p.m_countryCode, p.m_referencePrice, p.m_description,
                        p.m_priceMicros);
    };
    return fields(*this) == fields(other) && m_providerData.Entries() == other.m_providerData.Entries() &&
           m_clientData.Entries() == other.m_clientData.Entries() && m_items.Entries() == other.m_items.Entries() &&
           m_subscriptionPeriod == other.m_subscriptionPeriod;
}

std::unique_ptr<PaymentProductObject> ProductJson::ReadProduct(std::string_view json)
{
    return FromJson(Parse(json));
}

std::vector<std::unique_ptr<PaymentProductObject>> ProductJson::ReadCatalog(std::string_view json)
{
    const Json catalog = Parse(json);
    if (!catalog.is_array())
    {
        Refuse("a catalog is not an array");
    }
    std::vector<std::unique_ptr<PaymentProductObject>> products;
    std::set<std::string> ids;
    for (const Json& entry : catalog)
    {
        products.push_back(FromJson(entry));
        if (!ids.insert(products.back()->m_id).second)
        {
            Refuse("product id \"" + products.back()->m_id + "\" appears twice");
        }
    }
    return products;
}

std::string ProductJson::Write(const PaymentProductObject& product)
{
    Json json = {
        {"id", product.m_id},
        {"providerId", product.m_providerId},
        {"type", product.m_type},
        {"token", product.m_token},
        {"name", product.m_name},
        {"referenceName", product.m_referenceName},
        {"price", product.m_price},
        {"unformattedPrice", product.m_unformattedPrice},
        {"currencyCode", product.m_currencyCode},
        {"countryCode", product.m_countryCode},
        {"referencePrice", product.m_referencePrice},
        {"description", product.m_description},
        {"priceMicros", product.m_priceMicros},
        {"providerData", MapJson(product.m_providerData)},
        {"clientData", MapJson(product.m_clientData)},
        {"items", MapJson(product.m_items)},
        {"subscriptionPeriod",
         {{"numberOfUnits", product.m_subscriptionPeriod.m_numberOfUnits},
          {"unit", product.m_subscriptionPeriod.m_unit}}},
    };
    // Invalid UTF-8 in a text is replaced rather than refused: a product read from bytes must write.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<PaymentInfoObject> ProductJson::ReadPurchase(const Json& json)
{
    try
    {
        if (!json.is_object())
        {
            Refuse("a purchase is not an object");
        }
        PaymentInfoObject purchase;
        ReadNumber(json, "status", purchase.m_status);
        ReadText(json, "transactionId", purchase.m_transactionId);
        ReadText(json, "productId", purchase.m_productId);
        ReadText(json, "receiptId", purchase.m_receiptId);
        ReadText(json, "purchaseId", purchase.m_purchaseId);
        ReadText(json, "voucherId", purchase.m_voucherId);
        return purchase;
    }
    catch (const NativeError&)
    {
        return std::nullopt;
    }
}

Json ProductJson::WritePurchase(const PaymentInfoObject& purchase)
{
    return {{"status", purchase.m_status},         {"transactionId", purchase.m_transactionId},
            {"productId", purchase.m_productId},   {"receiptId", purchase.m_receiptId},
            {"purchaseId", purchase.m_purchaseId}, {"voucherId", purchase.m_voucherId}};
}

std::string ProductJson::WriteTexts(const StringDictObject& texts)
{
    return MapJson(texts).dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace ravovid
