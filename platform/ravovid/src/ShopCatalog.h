#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ravovid
{

/// The store catalog made from the shop of an app configuration ("GameConfigs"."ShopConfigData".
/// "Products": each `productId` with its `bundleItems`), priced in one of the store's currencies.
class ShopCatalog
{
public:
    /// The catalog in the form ProductJson reads, products in the shop's order; nothing when the text
    /// holds no readable shop with products. `prices` maps product ids to their reference price in US
    /// dollars (a product without one takes the price tier of its place); `currency` is "USD", "EUR",
    /// "GBP" or "JPY" (another is logged and sold in US dollars).
    static std::optional<nlohmann::json> FromAppConfig(std::string_view configText, const nlohmann::json& prices,
                                                       std::string_view currency);
    /// The display text of an amount in the currency, e.g. "$4.99", "4,99 €", "¥750".
    static std::string FormatPrice(double amount, std::string_view currency);
};

} // namespace ravovid
