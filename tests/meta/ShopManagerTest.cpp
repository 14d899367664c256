/*
 * Checks the lookups of the shop manager over two config objects owned by the fixture, without a
 * runtime. One config holds the products, the other names which of them are listed, in what order
 * and under which label. A test fills the order record and then compares what the manager returns,
 * mostly by product id.
 */
#include <gtest/gtest.h>

#include "meta/shop/ShopManager.h"
#include "meta/shop/ShopOrderConfig.h"

namespace TamselMeta::test
{
namespace
{

ShopConfig::BundleItem Coins(int amount)
{
    return {ItemType::Currency, "HardCoin", amount};
}

class ShopManagerTest : public ::testing::Test
{
protected:
    ShopManagerTest()
    {
        m_manager.shopConfig = &m_shop;
        m_manager.shopOrderConfig = &m_order;
        ShopConfig::ShopConfigData shop;
        // A and C hold one item and B holds two. C is three hammers, so its category shows that
        // the number of entries counts, not their amount or type.
        shop.Products = {{"A", "", "", "", "", "", {Coins(500)}},
                         {"B", "", "", "", "", "", {Coins(5), {ItemType::PowerUp, "Hammer", 1}}},
                         {"C", "", "", "", "", "", {{ItemType::PowerUp, "Hammer", 3}}}};
        m_shop.SetData(shop);
    }

    // Both configs are declared before the manager that points to them, so they are destroyed
    // after it.
    ShopConfig m_shop;
    ShopOrderConfig m_order;
    ShopManager m_manager;
};

std::vector<std::string> Ids(const std::vector<ShopConfig::ShopProduct>& products)
{
    std::vector<std::string> ids;
    for (const ShopConfig::ShopProduct& product : products)
    {
        ids.push_back(product.productId);
    }
    return ids;
}

TEST_F(ShopManagerTest, ListsFollowTheOrderRecord)
{
    ShopOrderConfig::ShopOrderConfigData order;
    order.highlightedBundles = {"B", "A"};
    order.visibleBundles = {"C", "missing", "C"};
    m_order.SetData(order);
    EXPECT_EQ(Ids(m_manager.GetShopProductsHighlight()), (std::vector<std::string>{"B", "A"}));
    // An id without a product is skipped, while a repeated id is listed twice.
    EXPECT_EQ(Ids(m_manager.GetShopProductsVisible()), (std::vector<std::string>{"C", "C"}));
}

TEST_F(ShopManagerTest, LabelsOnlyWhenSwitchedOn)
{
    ShopOrderConfig::ShopOrderConfigData order;
    order.popular = "A";
    order.mostValuable = "B";
    order.showMostValuable = true;
    m_order.SetData(order);
    // A popular product is named, but only the switch for the most valuable one was turned on.
    EXPECT_EQ(m_manager.GetPopularProductName(), std::nullopt);
    EXPECT_EQ(m_manager.GetBestValueProductName(), std::optional<std::string>("B"));
}

TEST_F(ShopManagerTest, CategoriesByTheNumberOfItems)
{
    const std::pair<const char*, const char*> cases[] = {
        {"A", "coins"}, {"B", "bundle"}, {"C", "coins"}, {"missing", "unknown"}};
    for (const auto& [id, category] : cases)
    {
        EXPECT_EQ(m_manager.GetProductCategory(id), category) << id;
    }
    ShopManager unconfigured;
    EXPECT_EQ(unconfigured.GetAllProducts(), nullptr);
    EXPECT_EQ(unconfigured.GetProductCategory("A"), "unknown");
}

TEST_F(ShopManagerTest, TheRecordsReadBackFromTheirJson)
{
    const auto read = engine::NamedJson::FromJson<ShopConfig::ShopConfigData>(m_shop.ConfigurableToJson());
    ASSERT_TRUE(read);
    ASSERT_EQ(read->Products.size(), 3u);
    EXPECT_EQ(read->Products[1].bundleItems[1].type, ItemType::PowerUp);
    // The item type is written as its name and not as a number, so the stored text does not depend
    // on the order of the enum.
    EXPECT_EQ(m_shop.ConfigurableToJson()["Products"][1]["bundleItems"][1]["type"], "PowerUp");
}

} // namespace
} // namespace TamselMeta::test
