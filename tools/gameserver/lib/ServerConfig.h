#pragma once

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

/// What the operations read of the app configuration the backend platform serves.
struct ServerConfig
{
    std::vector<ItemStack> startingInventory;
    std::vector<IngameProduct> products;
    int playerXpFromLevelComplete = 100;

    /// The product with that id; null without one.
    const IngameProduct* FindProduct(std::string_view id) const;
    /// Reads "GameConfigs"."GameParameterData" of a configuration text; members it lacks keep their
    /// defaults. False (config unchanged) for a text that is no JSON object.
    bool Read(std::string_view text, std::string* error);
};

} // namespace gameserver
