#include "OperationRules.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>

namespace gameserver
{
namespace
{
constexpr const char* PROGRESS = "Progress";

using Rule = std::function<bool(PlayerRecord&, const nlohmann::json&, const ServerConfig&)>;

bool Withdraw(PlayerRecord& player, const nlohmann::json& op, const ServerConfig&)
{
    return player.ConsumeCount(op.value("itemType", ""), op.value("itemId", ""), op.value("amount", 0));
}

bool Deposit(PlayerRecord& player, const nlohmann::json& op, const ServerConfig&)
{
    player.AddCount(op.value("itemType", ""), op.value("itemId", ""), op.value("amount", 0));
    return true;
}

bool Purchase(PlayerRecord& player, const nlohmann::json& op, const ServerConfig& config)
{
    const IngameProduct* product = config.FindProduct(op.value("productId", ""));
    if (product == nullptr || !player.ConsumeCount(product->cost.type, product->cost.id, product->cost.amount))
    {
        return false;
    }
    player.AddCount(product->item.type, product->item.id, product->item.amount);
    return true;
}

bool Claim(PlayerRecord& player, const nlohmann::json& op, const ServerConfig&)
{
    const std::string id = op.value("bundleId", "");
    const auto found = std::find_if(player.bundles.begin(), player.bundles.end(),
                                    [&](const ItemBundle& bundle) { return bundle.id == id; });
    if (found == player.bundles.end())
    {
        return false;
    }
    for (const ItemStack& item : found->items)
    {
        player.AddCount(item.type, item.id, item.amount);
    }
    player.bundles.erase(found);
    return true;
}

bool SetUserValue(PlayerRecord& player, const nlohmann::json& op, const ServerConfig&)
{
    for (const auto& [key, value] : op.value("data", std::map<std::string, std::string>{}))
    {
        player.userData[key] = value;
    }
    return true;
}

// The reward draw belongs to the client's reward tables, which this server does not hold: it keeps
// the bundle's place (same id, so a claim of it is accepted) without its item.
bool VideoReward(PlayerRecord& player, const nlohmann::json& op, const ServerConfig&)
{
    const std::string id = "videoad-" + std::to_string(op.value("index", 0));
    if (std::none_of(player.bundles.begin(), player.bundles.end(), [&](const ItemBundle& b) { return b.id == id; }))
    {
        player.bundles.push_back({id, "VideoAdReward", op.value("placement", ""), "", {}});
    }
    return true;
}

bool SagaLevel(PlayerRecord& player, const nlohmann::json& op, const ServerConfig& config)
{
    const int level = op.value("level", 0);
    const ItemStack* saga = player.FindStack(PROGRESS, "SagaLevel");
    if (level < (saga != nullptr ? std::max(saga->amount, 0) : 0))
    {
        return true;
    }
    if (saga == nullptr)
    {
        player.items.push_back({PROGRESS, "SagaLevel", 0});
    }
    player.FindStack(PROGRESS, "SagaLevel")->amount = level + 1;
    player.AddCount(PROGRESS, "PlayerXP", config.playerXpFromLevelComplete);
    return true;
}

bool Nothing(PlayerRecord&, const nlohmann::json&, const ServerConfig&)
{
    return true;
}

const std::map<std::string, Rule, std::less<>>& Rules()
{
    static const std::map<std::string, Rule, std::less<>> rules = {
        {"InventoryWithdraw", Withdraw}, {"InventoryDeposit", Deposit},
        {"InventoryPurchase", Purchase}, {"ClaimBundle", Claim},
        {"SetUserValue", SetUserValue},  {"VideoAdReward", VideoReward},
        {"SagaLevel", SagaLevel},        {"Level", Nothing},
    };
    return rules;
}
} // namespace

bool OperationRules::Apply(PlayerRecord& player, const nlohmann::json& operation, const ServerConfig& config)
{
    if (!operation.is_object())
    {
        return false;
    }
    const auto rule = Rules().find(operation.value("type", ""));
    if (rule == Rules().end())
    {
        return false;
    }
    // Work on a copy so that a refusal, or a member of the wrong type, changes nothing.
    PlayerRecord changed = player;
    try
    {
        if (!rule->second(changed, operation, config))
        {
            return false;
        }
    }
    catch (const nlohmann::json::exception&)
    {
        return false;
    }
    player = std::move(changed);
    return true;
}

} // namespace gameserver
