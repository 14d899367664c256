#include "OperationRules.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "framework/utilities/GameRandom.h"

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

// The client's bucket grant: the last bucket repeats past the end; the id keeps the index unclamped.
void GrantChest(PlayerRecord& player, const std::vector<std::vector<ItemStack>>& chests, int index, const char* source,
                const std::string& name)
{
    if (chests.empty() || index < 0)
    {
        return;
    }
    const std::vector<ItemStack>& items =
        chests[std::min<std::size_t>(static_cast<std::size_t>(index), chests.size() - 1)];
    if (!items.empty())
    {
        player.bundles.push_back({name + std::to_string(index), source, "", "", items});
    }
}

int& Count(PlayerRecord& player, const char* id)
{
    if (player.FindStack(PROGRESS, id) == nullptr)
    {
        player.items.push_back({PROGRESS, id, 0});
    }
    return player.FindStack(PROGRESS, id)->amount;
}

// At most one player level per completion; the surplus experience stays.
void GrantLevelUp(PlayerRecord& player, const ServerConfig& config)
{
    const ItemStack* level = player.FindStack(PROGRESS, "PlayerLevel");
    const int required = config.XpRequiredForNextLevel(level != nullptr ? level->amount : 0);
    int& experience = Count(player, "PlayerXP");
    if (experience < required)
    {
        return;
    }
    experience -= required;
    const int reached = ++Count(player, "PlayerLevel");
    GrantChest(player, config.levelUpChests, reached, "LevelUp", "LevelUpChestRewards");
}

// The client's seeded draw, so that every application of the same index gives the same item.
const ItemStack* DrawVideoChest(const ServerConfig& config, int seed)
{
    long long total = 0;
    for (const WeightedItem& entry : config.videoChest)
    {
        total += entry.weight;
    }
    if (total <= 0 || total > INT32_MAX)
    {
        return nullptr;
    }
    Vantu::GameRandom random(seed != 0 ? seed : 1);
    long long r = random.NextInt() % total;
    for (const WeightedItem& entry : config.videoChest)
    {
        if (r < entry.weight)
        {
            return &entry.item;
        }
        r -= entry.weight;
    }
    return nullptr;
}

bool VideoReward(PlayerRecord& player, const nlohmann::json& op, const ServerConfig& config)
{
    const int index = op.value("index", 0);
    const ItemStack* drawn = DrawVideoChest(config, index);
    if (drawn == nullptr)
    {
        return false;
    }
    const std::string id = "videoad-" + std::to_string(index);
    if (std::none_of(player.bundles.begin(), player.bundles.end(), [&](const ItemBundle& b) { return b.id == id; }))
    {
        player.bundles.push_back({id, "VideoAdReward", op.value("placement", ""), "", {*drawn}});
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
    Count(player, "SagaLevel") = level == INT32_MAX ? level : level + 1;
    player.AddCount(PROGRESS, "PlayerXP", config.playerXpFromLevelComplete);
    GrantLevelUp(player, config);
    GrantChest(player, config.sagaChests, level, "SagaProgress", "SagaChestRewards");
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
