#include "ShopCatalog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "LibraryLog.h"

namespace ravovid
{
namespace
{
struct Currency
{
    const char* code;
    const char* country;
    /// Local units per US dollar.
    double rate;
    int decimals;
    const char* prefix;
    const char* suffix;
    char decimalMark;
};

constexpr std::array<Currency, 4> CURRENCIES = {{
    {"USD", "US", 1.0, 2, "$", "", '.'},
    {"EUR", "DE", 1.0, 2, "", " \u20ac", ','},
    {"GBP", "GB", 1.0, 2, "\u00a3", "", '.'},
    {"JPY", "JP", 150.0, 0, "\u00a5", "", '.'},
}};

// The store's price tiers in US dollars, by the product's place in the shop.
constexpr std::array<double, 7> TIERS = {0.99, 2.99, 4.99, 9.99, 19.99, 49.99, 99.99};

const Currency& CurrencyOf(std::string_view code)
{
    for (const Currency& currency : CURRENCIES)
    {
        if (code == currency.code)
        {
            return currency;
        }
    }
    LibraryLog::Error("Store: no currency \"" + std::string(code) + "\"; selling in USD");
    return CURRENCIES[0];
}

// The amount in local units, rounded to the currency's smallest step (whole tens for JPY).
double LocalAmount(double dollars, const Currency& currency)
{
    const double local = dollars * currency.rate;
    if (currency.decimals == 0)
    {
        return std::round(local / 10.0) * 10.0;
    }
    return std::round(local * 100.0) / 100.0;
}

std::string Number(double amount, const Currency& currency, char decimalMark)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", currency.decimals, amount);
    std::string number = text;
    std::replace(number.begin(), number.end(), '.', decimalMark);
    return number;
}

std::string Display(double amount, const Currency& currency)
{
    return currency.prefix + Number(amount, currency, currency.decimalMark) + currency.suffix;
}

// The price of the product at that place: its configured one, else the tier.
double DollarsOf(const nlohmann::json& prices, const std::string& id, std::size_t place)
{
    if (prices.is_object())
    {
        const auto found = prices.find(id);
        if (found != prices.end() && found->is_number() && found->get<double>() > 0.0 && found->get<double>() < 1.0e6)
        {
            return found->get<double>();
        }
    }
    return TIERS[std::min(place, TIERS.size() - 1)];
}

// Item name to count; unreadable entries are left out.
nlohmann::json ItemsOf(const nlohmann::json& product)
{
    nlohmann::json items = nlohmann::json::object();
    const auto list = product.find("bundleItems");
    if (list == product.end() || !list->is_array())
    {
        return items;
    }
    for (const nlohmann::json& item : *list)
    {
        const auto name = item.is_object() ? item.find("itemID") : item.end();
        const auto amount = item.is_object() ? item.find("amount") : item.end();
        if (name == item.end() || !name->is_string() || amount == item.end() || !amount->is_number_integer())
        {
            continue;
        }
        // Both terms are kept within 32 bits, so that their sum cannot overflow.
        const std::int64_t add =
            amount->is_number_unsigned()
                ? static_cast<std::int64_t>(std::min<std::uint64_t>(amount->get<std::uint64_t>(), INT32_MAX))
                : std::clamp<std::int64_t>(amount->get<std::int64_t>(), INT32_MIN, INT32_MAX);
        const std::int64_t sum = items.value(name->get<std::string>(), std::int64_t{0}) + add;
        items[name->get<std::string>()] = std::clamp<std::int64_t>(sum, 0, INT32_MAX);
    }
    return items;
}

const nlohmann::json* ShopProducts(const nlohmann::json& config)
{
    const nlohmann::json* node = &config;
    for (const char* name : {"GameConfigs", "ShopConfigData", "Products"})
    {
        if (!node->is_object())
        {
            return nullptr;
        }
        const auto found = node->find(name);
        if (found == node->end())
        {
            return nullptr;
        }
        node = &*found;
    }
    return node->is_array() ? node : nullptr;
}
} // namespace

std::string ShopCatalog::FormatPrice(double amount, std::string_view currency)
{
    return Display(amount, CurrencyOf(currency));
}

std::optional<nlohmann::json> ShopCatalog::FromAppConfig(std::string_view configText, const nlohmann::json& prices,
                                                         std::string_view currency)
{
    const nlohmann::json config = nlohmann::json::parse(configText, nullptr, false);
    const nlohmann::json* products = ShopProducts(config);
    if (products == nullptr)
    {
        return std::nullopt;
    }
    const Currency& local = CurrencyOf(currency);
    nlohmann::json catalog = nlohmann::json::array();
    std::vector<std::string> ids;
    for (const nlohmann::json& product : *products)
    {
        const auto id = product.is_object() ? product.find("productId") : product.end();
        if (id == product.end() || !id->is_string() || id->get_ref<const std::string&>().empty() ||
            std::find(ids.begin(), ids.end(), id->get<std::string>()) != ids.end())
        {
            LibraryLog::Error("Store: a shop product without a distinct id is not sold");
            continue;
        }
        ids.push_back(id->get<std::string>());
        const double dollars = DollarsOf(prices, ids.back(), ids.size() - 1);
        const double amount = LocalAmount(dollars, local);
        const auto name = product.find("name");
        const bool named = name != product.end() && name->is_string() && !name->get_ref<const std::string&>().empty();
        catalog.push_back({{"id", ids.back()},
                           {"name", named ? name->get<std::string>() : ids.back()},
                           {"price", Display(amount, local)},
                           {"unformattedPrice", Number(amount, local, '.')},
                           {"currencyCode", local.code},
                           {"countryCode", local.country},
                           {"referencePrice", dollars},
                           {"priceMicros", static_cast<std::int64_t>(std::llround(amount * 1.0e6))},
                           {"items", ItemsOf(product)}});
    }
    if (catalog.empty())
    {
        return std::nullopt;
    }
    return catalog;
}

} // namespace ravovid
