#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "PlayerRecord.h"

namespace gameserver
{

/// A product paid with inventory items.
struct IngameProduct
{
    std::string productID;
    ItemStack item;
    ItemStack cost;
};

/// Experience per player level from `fromLevel` on, up to the next band.
struct XpBand
{
    int fromLevel = 0;
    int gainPerLevel = 0;
};

/// One weighted entry of the video chest.
struct WeightedItem
{
    int weight = 0;
    ItemStack item;
};

/// What the operations read of the app configuration the backend platform serves.
struct ServerConfig
{
    std::vector<ItemStack> startingInventory;
    std::vector<IngameProduct> products;
    int playerXpFromLevelComplete = 100;
    std::vector<XpBand> xpThresholds;
    /// Entry i: the chest for completing saga level i, or for reaching player level i.
    std::vector<std::vector<ItemStack>> sagaChests;
    std::vector<std::vector<ItemStack>> levelUpChests;
    std::vector<WeightedItem> videoChest;
    /// The shop's store products ("ShopConfigData"): product id to the items a purchase grants.
    std::map<std::string, std::vector<ItemStack>, std::less<>> shopProducts;

    /// The product with that id; null without one.
    const IngameProduct* FindProduct(std::string_view id) const;
    /// The experience a player of that level needs for the next one (the client's sum over the bands).
    int XpRequiredForNextLevel(int level) const;
    /// Reads "GameConfigs"."GameParameterData", "RewardConfigData" and "ShopConfigData" of a configuration text;
    /// members it lacks keep their defaults. False (config unchanged) for a text that is no JSON object.
    bool Read(std::string_view text, std::string* error);
};

} // namespace gameserver
