/*
 * Applies one client operation, given as JSON, to a player's record. Apply looks up the "type"
 * member in the table of Rules and runs the function found there, which reads its members through
 * Text and Number, checks them and then changes the record, or returns false to refuse. Progress
 * counts are ordinary stacks in player.items, so the level rules and the inventory rules work on
 * the same list. SagaLevel and ApplyPeakLevel both add experience first and then call
 * GrantLevelUp, which can leave a bundle for a later ClaimBundle. Nothing here locks, saves or
 * advances lastOperationId.
 */
#include "OperationRules.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "BoundedJson.h"
#include "framework/utilities/GameRandom.h"

namespace gameserver
{
namespace
{
// Item type of the stacks that hold "PlayerXP", "PlayerLevel" and "SagaLevel".
constexpr const char* PROGRESS = "Progress";
/// Distinct stacks and user-data keys a player may hold: far more than the game has kinds.
constexpr std::size_t MAX_ENTRIES = 256;

using Rule = std::function<bool(PlayerRecord&, const nlohmann::json&, const ServerConfig&)>;

// Members are read without exceptions, all before anything changes, so that a refused operation
// leaves the record as it was without a copy of it.
std::optional<std::string> Text(const nlohmann::json& op, const char* name)
{
    const auto member = op.find(name);
    // A missing member reads as empty text and a present non-string gives no value, so callers can
    // accept an omitted member and still refuse a malformed one.
    if (member == op.end())
    {
        return std::string();
    }
    return member->is_string() ? std::optional(member->get<std::string>()) : std::nullopt;
}

std::optional<int> Number(const nlohmann::json& op, const char* name)
{
    const auto member = op.find(name);
    // Missing reads as 0, which the inventory rules treat as an amount that changes nothing.
    return member == op.end() ? std::optional(0) : BoundedJson::Int32(*member);
}

struct Stack
{
    std::string type;
    std::string id;
    int amount = 0;
};

// Reads the stack an operation names; no value when a member cannot be read. The entry limit
// matters only where a new stack would be made: with 256 stacks held, a deposit onto one of them
// passes, while a positive amount of an unknown item is refused.
std::optional<Stack> ReadStack(PlayerRecord& player, const nlohmann::json& op)
{
    const std::optional<std::string> type = Text(op, "itemType");
    const std::optional<std::string> id = Text(op, "itemId");
    const std::optional<int> amount = Number(op, "amount");
    if (!type || !id || !amount ||
        (player.FindStack(*type, *id) == nullptr && *amount > 0 && player.items.size() >= MAX_ENTRIES))
    {
        return std::nullopt;
    }
    return Stack{*type, *id, *amount};
}

// An amount of zero or less succeeds and takes nothing, because ConsumeCount accepts it.
bool Withdraw(PlayerRecord& player, const nlohmann::json& op, const ServerConfig&)
{
    const std::optional<Stack> stack = ReadStack(player, op);
    return stack && player.ConsumeCount(stack->type, stack->id, stack->amount);
}

bool Deposit(PlayerRecord& player, const nlohmann::json& op, const ServerConfig&)
{
    const std::optional<Stack> stack = ReadStack(player, op);
    if (!stack)
    {
        return false;
    }
    player.AddCount(stack->type, stack->id, stack->amount);
    return true;
}

bool Purchase(PlayerRecord& player, const nlohmann::json& op, const ServerConfig& config)
{
    const std::optional<std::string> productId = Text(op, "productId");
    const IngameProduct* product = productId ? config.FindProduct(*productId) : nullptr;
    // ConsumeCount stands last in the condition because it changes the record: an unknown product
    // is refused before anything is taken, and a cost the player cannot pay takes nothing.
    if (product == nullptr || !player.ConsumeCount(product->cost.type, product->cost.id, product->cost.amount))
    {
        return false;
    }
    player.AddCount(product->item.type, product->item.id, product->item.amount);
    return true;
}

bool Claim(PlayerRecord& player, const nlohmann::json& op, const ServerConfig&)
{
    const std::optional<std::string> id = Text(op, "bundleId");
    const auto found = std::find_if(player.bundles.begin(), player.bundles.end(),
                                    [&](const ItemBundle& bundle) { return id && bundle.id == *id; });
    if (found == player.bundles.end())
    {
        return false;
    }
    // AddCount may grow player.items, but the loop walks the bundle's own list, so its iterators
    // stay valid. The erase has to come after the loop, since it destroys that list.
    for (const ItemStack& item : found->items)
    {
        player.AddCount(item.type, item.id, item.amount);
    }
    player.bundles.erase(found);
    return true;
}

bool SetUserValue(PlayerRecord& player, const nlohmann::json& op, const ServerConfig&)
{
    const auto data = op.find("data");
    // An operation without "data" succeeds and changes nothing; only data of the wrong shape is
    // refused.
    if (data == op.end())
    {
        return true;
    }
    if (!data->is_object() ||
        !std::all_of(data->begin(), data->end(), [](const nlohmann::json& value) { return value.is_string(); }))
    {
        return false;
    }
    // Keys the player already holds are overwritten and take no room, so just the new ones count.
    // With 250 held, 10 sent and 4 of those known, 6 are added and 256 passes; one more new key
    // would refuse the whole operation. This is settled before the first write, so no part of the
    // data is stored on refusal.
    std::size_t added = 0;
    for (auto entry = data->begin(); entry != data->end(); ++entry)
    {
        added += player.userData.contains(entry.key()) ? 0 : 1;
    }
    if (player.userData.size() + added > MAX_ENTRIES)
    {
        return false;
    }
    for (auto entry = data->begin(); entry != data->end(); ++entry)
    {
        player.userData[entry.key()] = entry.value().get<std::string>();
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
    // With 3 chests, index 5 takes the items of chest 2 but the bundle id still ends in "5", so
    // repeats of the last chest keep distinct ids.
    const std::vector<ItemStack>& items =
        chests[std::min<std::size_t>(static_cast<std::size_t>(index), chests.size() - 1)];
    if (!items.empty())
    {
        player.bundles.push_back({name + std::to_string(index), source, "", "", items});
    }
}

// Finds a progress count, making it at 0 when missing. The reference points into player.items, so
// it must not be used after a call that may add a stack.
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
    // A missing level counts as 0. The pointer is read before Count below, which may grow the list
    // and leave it dangling.
    const ItemStack* level = player.FindStack(PROGRESS, "PlayerLevel");
    const int required = config.XpRequiredForNextLevel(level != nullptr ? level->amount : 0);
    int& experience = Count(player, "PlayerXP");
    if (experience < required)
    {
        return;
    }
    // The subtraction must precede the next Count: making the "PlayerLevel" stack may move the
    // list and invalidate `experience`. With 250 held and 100 required, 150 stay, and a further
    // level waits for the next call.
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
    // A total of 0 would make the remainder below divide by zero.
    if (total <= 0 || total > INT32_MAX)
    {
        return nullptr;
    }
    // Seed 0 is replaced by 1, so both give the same draw.
    Vantu::GameRandom random(seed != 0 ? seed : 1);
    long long r = random.NextInt() % total;
    for (const WeightedItem& entry : config.videoChest)
    {
        // Walks the weights, taking off those passed. With weights 5, 3 and 2 and r = 6, the first
        // entry is passed and leaves 1, which is below 3, so the second is drawn.
        if (r < entry.weight)
        {
            return &entry.item;
        }
        r -= entry.weight;
    }
    return nullptr;
}

// The client uses the operation's own id as the index, so an index is drawn once: one that is not the
// id, or that an applied id or a pending bundle already took, is no honest client's.
bool VideoReward(PlayerRecord& player, const nlohmann::json& op, const ServerConfig& config)
{
    const std::optional<int> index = Number(op, "index");
    const std::optional<int> id = Number(op, "id");
    const std::optional<std::string> placement = Text(op, "placement");
    // The fallback 0 just lets the id be built; an unreadable index is refused by the first test
    // below, before it is dereferenced.
    const std::string bundleId = "videoad-" + std::to_string(index.value_or(0));
    if (!index || !placement || index != id || *index <= player.lastOperationId ||
        std::any_of(player.bundles.begin(), player.bundles.end(),
                    [&](const ItemBundle& bundle) { return bundle.id == bundleId; }))
    {
        return false;
    }
    const ItemStack* drawn = DrawVideoChest(config, *index);
    if (drawn == nullptr)
    {
        return false;
    }
    // The reward waits as a bundle, not as a stack. Its id is what blocks a second draw of this
    // index while the bundle is pending; after a claim, the comparison with lastOperationId has to
    // do so.
    player.bundles.push_back({bundleId, "VideoAdReward", *placement, "", {*drawn}});
    return true;
}

// The client completes the level it plays next; a completion more than one level past the player's
// saga level is no honest client's.
bool SagaLevel(PlayerRecord& player, const nlohmann::json& op, const ServerConfig& config)
{
    const std::optional<int> level = Number(op, "level");
    const ItemStack* saga = player.FindStack(PROGRESS, "SagaLevel");
    const int current = saga != nullptr ? std::max(saga->amount, 0) : 0;
    // Widened so that adding 1 to a saga level at the 32-bit maximum cannot overflow.
    if (!level || static_cast<long long>(*level) > static_cast<long long>(current) + 1)
    {
        return false;
    }
    // Replaying an earlier level succeeds without experience or chest, so it is not reported as a
    // failure.
    if (*level < current)
    {
        return true;
    }
    // The stack holds the level after the completed one. From 5, completing 5 stores 6, and
    // completing 6, the furthest allowed, stores 7.
    Count(player, "SagaLevel") = PlayerRecord::SaturatingAdd(*level, 1);
    player.AddCount(PROGRESS, "PlayerXP", config.playerXpFromLevelComplete);
    GrantLevelUp(player, config);
    // The chest goes by the completed level, not by the new saga level stored above.
    GrantChest(player, config.sagaChests, *level, "SagaProgress", "SagaChestRewards");
    return true;
}

bool Nothing(PlayerRecord&, const nlohmann::json&, const ServerConfig&)
{
    return true;
}

// Built once on first use and then only read. A kind absent from the table is refused by Apply,
// whereas "Level" is listed with Nothing so that it is accepted without effect.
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
    // The string check must come first, because get_ref throws on a member of another type.
    const auto type = operation.find("type");
    const auto rule = type != operation.end() && type->is_string() ? Rules().find(type->get_ref<const std::string&>())
                                                                   : Rules().end();
    return rule != Rules().end() && rule->second(player, operation, config);
}

void OperationRules::ApplyPeakLevel(PlayerRecord& player, const ServerConfig& config)
{
    // Experience goes in before the level check, so this completion can itself bring the level-up.
    player.AddCount(PROGRESS, "PlayerXP", config.playerXpFromLevelComplete);
    GrantLevelUp(player, config);
}

} // namespace gameserver
