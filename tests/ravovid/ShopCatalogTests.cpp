/*
 * Turns small app configuration texts into store catalogs and compares the resulting JSON: order,
 * names, item totals, price texts and micros. One shared shop of two products serves the ordering
 * and price tests, while the last test passes its own texts for shops that cannot be sold,
 * oversized amounts and repeated ids. An empty result and a catalog with fewer products are
 * different outcomes here.
 */
#include <gtest/gtest.h>

#include "ShopCatalog.h"

namespace
{
using nlohmann::json;
using ravovid::ShopCatalog;

// The first product has no name, so its id is expected as the name. The bundle lists HardCoin
// twice, which gives 5 + 7 = 12.
const char* const SHOP = R"({"GameConfigs": {"ShopConfigData": {"Products": [
    {"productId": "coins_small", "bundleItems": [{"type": "Currency", "itemID": "HardCoin", "amount": 100}]},
    {"productId": "bundle", "name": "Big/Bundle", "bundleItems": [
        {"type": "Currency", "itemID": "HardCoin", "amount": 5}, {"type": "PowerUp", "itemID": "Hammer", "amount": 2},
        {"type": "Currency", "itemID": "HardCoin", "amount": 7}]}]}}})";

TEST(ShopCatalogTests, SellsTheShopsProductsInTheirOrderWithTheirItems)
{
    const std::optional<json> catalog = ShopCatalog::FromAppConfig(SHOP, json(), "USD");
    ASSERT_TRUE(catalog);
    ASSERT_EQ(catalog->size(), 2u);
    EXPECT_EQ((*catalog)[0]["id"], "coins_small");
    EXPECT_EQ((*catalog)[0]["name"], "coins_small");
    EXPECT_EQ((*catalog)[0]["items"], json({{"HardCoin", 100}}));
    EXPECT_EQ((*catalog)[1]["name"], "Big/Bundle");
    // Two entries of one item add up.
    EXPECT_EQ((*catalog)[1]["items"], json({{"HardCoin", 12}, {"Hammer", 2}}));
}

TEST(ShopCatalogTests, PricesInEachCurrency)
{
    struct Case
    {
        const char* currency;
        json prices;
        const char* first;
        const char* second;
        // The price times one million: 0.99 gives 990'000 and 150 yen gives 150'000'000.
        std::int64_t firstMicros;
    };
    // The second argument holds prices by product id that replace the tier price. For GBP it moves
    // the bundle from its tier to 7.49, while coins_small keeps 0.99.
    const Case cases[] = {
        {"USD", json(), "$0.99", "$2.99", 990'000},
        {"EUR", json(), "0,99 \u20ac", "2,99 \u20ac", 990'000},
        {"GBP", {{"bundle", 7.49}}, "\u00a30.99", "\u00a37.49", 990'000},
        {"JPY", json(), "\u00a5150", "\u00a5450", 150'000'000},
        // An unknown currency sells in US dollars; a price out of range keeps the tier.
        {"XXX", {{"coins_small", -1}}, "$0.99", "$2.99", 990'000},
    };
    for (const Case& c : cases)
    {
        const std::optional<json> catalog = ShopCatalog::FromAppConfig(SHOP, c.prices, c.currency);
        ASSERT_TRUE(catalog) << c.currency;
        EXPECT_EQ((*catalog)[0]["price"], c.first) << c.currency;
        EXPECT_EQ((*catalog)[1]["price"], c.second) << c.currency;
        EXPECT_EQ((*catalog)[0]["priceMicros"], c.firstMicros) << c.currency;
        EXPECT_EQ((*catalog)[0]["currencyCode"], std::string(c.currency) == "XXX" ? "USD" : c.currency);
    }
}

TEST(ShopCatalogTests, AConfigurationWithoutASellableShopGivesNoCatalog)
{
    // Each text fails at a different depth: no JSON, no object, no shop, a null shop, products
    // that are no array, and an array whose entries have an empty id, no object or no id.
    for (const char* text :
         {"", "[]", R"({"GameConfigs": {}})", R"({"GameConfigs": {"ShopConfigData": null}})",
          R"({"GameConfigs": {"ShopConfigData": {"Products": {}}}})",
          R"({"GameConfigs": {"ShopConfigData": {"Products": [{"productId": ""}, 3, {"name": 1}]}}})"})
    {
        EXPECT_FALSE(ShopCatalog::FromAppConfig(text, json(), "USD")) << text;
    }
    // Counts stay within 32 bits, however large the configured amounts.
    const std::optional<json> huge = ShopCatalog::FromAppConfig(
        R"({"GameConfigs": {"ShopConfigData": {"Products": [{"productId": "a", "bundleItems": [
            {"itemID": "HardCoin", "amount": 18446744073709551615}, {"itemID": "HardCoin", "amount": 9223372036854775807},
            {"itemID": "Hammer", "amount": -5}]}]}}})",
        json(), "USD");
    ASSERT_TRUE(huge);
    // The HardCoin amounts are 2^64 - 1 and 2^63 - 1, so even one of them passes the limit and the
    // sum must stop at 2^31 - 1. The negative amount becomes 0, and its item stays listed.
    EXPECT_EQ((*huge)[0]["items"], json({{"HardCoin", 2147483647}, {"Hammer", 0}}));
    // A second product of the same id is left out.
    const std::optional<json> catalog = ShopCatalog::FromAppConfig(
        R"({"GameConfigs": {"ShopConfigData": {"Products": [{"productId": "a"}, {"productId": "a"}]}}})", json(),
        "USD");
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->size(), 1u);
}

} // namespace
