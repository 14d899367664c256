/*
 * Turns the app configuration's JSON text into the settings the server's operations use, and
 * answers two questions on them: which product has an id, and how much experience a level needs.
 * Read fills a fresh ServerConfig, with ReadChests and ReadShop for the nested lists, and moves it
 * into place at the end, so a JSON error during that build leaves the old settings standing.
 * FindProduct and XpRequiredForNextLevel work on the members as they are at the time of the call.
 */
#include "ServerConfig.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "BoundedJson.h"

namespace gameserver
{

const IngameProduct* ServerConfig::FindProduct(std::string_view id) const
{
    // The first product with the id wins. The pointer leads into `products`, so it is invalid once
    // Read replaces the list.
    const auto found =
        std::find_if(products.begin(), products.end(), [&](const IngameProduct& p) { return p.productID == id; });
    return found == products.end() ? nullptr : &*found;
}

int ServerConfig::XpRequiredForNextLevel(int level) const
{
    long long sum = 0;
    for (std::size_t i = 0; i < xpThresholds.size(); ++i)
    {
        // A band ends one level before the next one starts, and the last band ends at the asked
        // level. With bands {1, 100} and {5, 200}, level 6 takes 4 levels of 100 and 2 of 200,
        // which makes 800. `1LL` keeps the sum from overflowing at INT_MAX.
        const long long upper = i + 1 < xpThresholds.size() ? xpThresholds[i + 1].fromLevel : level + 1LL;
        const long long levels = std::min<long long>(upper - 1, level) - xpThresholds[i].fromLevel + 1;
        // A band that starts above the level gives zero or less here and adds nothing.
        if (levels > 0)
        {
            sum = std::clamp<long long>(sum + levels * xpThresholds[i].gainPerLevel, INT32_MIN, INT32_MAX);
        }
    }
    return static_cast<int>(sum);
}

namespace
{
std::vector<std::vector<ItemStack>> ReadChests(const nlohmann::json& rewards, const char* name)
{
    std::vector<std::vector<ItemStack>> chests;
    for (const nlohmann::json& bucket : rewards.value(name, nlohmann::json::array()))
    {
        // A bucket without items still takes its place, since a chest's index is its level.
        chests.push_back(bucket.value("items", std::vector<ItemStack>{}));
    }
    return chests;
}

// A shop product's bundle items ({"type", "itemID", "amount"}) as stacks.
std::map<std::string, std::vector<ItemStack>, std::less<>> ReadShop(const nlohmann::json& shop)
{
    std::map<std::string, std::vector<ItemStack>, std::less<>> products;
    if (!shop.is_object())
    {
        return products;
    }
    for (const nlohmann::json& product : shop.value("Products", nlohmann::json::array()))
    {
        std::vector<ItemStack> items;
        for (const nlohmann::json& item : product.value("bundleItems", nlohmann::json::array()))
        {
            items.push_back({item.value("type", ""), item.value("itemID", ""), item.value("amount", 0)});
        }
        // emplace keeps the first entry when a product id occurs twice.
        products.emplace(product.value("productId", ""), std::move(items));
    }
    return products;
}
} // namespace

bool ServerConfig::Read(std::string_view text, std::string* error)
{
    const nlohmann::json json = BoundedJson::Parse(text);
    if (!json.is_object())
    {
        *error = "the app configuration is not a JSON object";
        return false;
    }
    const nlohmann::json configs = json.value("GameConfigs", nlohmann::json::object());
    const nlohmann::json parameters = configs.value("GameParameterData", nlohmann::json::object());
    nlohmann::json rewards = configs.value("RewardConfigData", nlohmann::json::object());
    if (!parameters.is_object())
    {
        return true;
    }
    if (!rewards.is_object())
    {
        // `value` throws on anything but an object or null-free default, so a wrong type is
        // swapped for an empty object.
        rewards = nlohmann::json::object();
    }
    try
    {
        ServerConfig read;
        for (const nlohmann::json& band : parameters.value("playerXpThresholds", nlohmann::json::array()))
        {
            read.xpThresholds.push_back({band.value("fromLevel", 0), band.value("gainPerLevel", 0)});
        }
        read.sagaChests = ReadChests(rewards, "SagaChestRewards");
        read.levelUpChests = ReadChests(rewards, "LevelUpChestRewards");
        for (const nlohmann::json& entry : rewards.value("VideoAdChestReward", nlohmann::json::array()))
        {
            read.videoChest.push_back({entry.value("Weight", 0), entry.value("Item", ItemStack{})});
        }
        read.shopProducts = ReadShop(configs.value("ShopConfigData", nlohmann::json::object()));
        // A missing value falls back to what this object holds now.
        read.playerXpFromLevelComplete = parameters.value("playerXpFromLevelComplete", playerXpFromLevelComplete);
        const nlohmann::json starting = parameters.value("startingInventoryItems", nlohmann::json::array());
        read.startingInventory =
            starting.is_array() ? starting.get<std::vector<ItemStack>>() : std::vector<ItemStack>{};
        for (const nlohmann::json& product : parameters.value("ingameProducts", nlohmann::json::array()))
        {
            read.products.push_back(
                {product.value("productID", ""),
                 {product.value("itemType", ""), product.value("itemID", ""), product.value("amount", 0)},
                 {product.value("costItemType", ""), product.value("costItemID", ""), product.value("costAmount", 0)}});
        }
        *this = std::move(read);
        return true;
    }
    catch (const nlohmann::json::exception& failure)
    {
        *error = failure.what();
        return false;
    }
}

} // namespace gameserver
