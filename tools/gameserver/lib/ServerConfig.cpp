#include "ServerConfig.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace gameserver
{

const IngameProduct* ServerConfig::FindProduct(std::string_view id) const
{
    const auto found =
        std::find_if(products.begin(), products.end(), [&](const IngameProduct& p) { return p.productID == id; });
    return found == products.end() ? nullptr : &*found;
}

bool ServerConfig::Read(std::string_view text, std::string* error)
{
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object())
    {
        *error = "the app configuration is not a JSON object";
        return false;
    }
    const nlohmann::json parameters =
        json.value("GameConfigs", nlohmann::json::object()).value("GameParameterData", nlohmann::json::object());
    if (!parameters.is_object())
    {
        return true;
    }
    try
    {
        ServerConfig read;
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
