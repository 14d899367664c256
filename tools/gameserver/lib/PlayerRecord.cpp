/*
 * Keeps one player's inventory counts and converts the whole record to and from JSON. AddCount and
 * ConsumeCount both go through FindStack, and additions are clamped by SaturatingAdd. ToJson and
 * FromJson rely on the to_json and from_json functions for stacks and bundles, which the JSON
 * library finds by argument type, so the member names in each pair must stay the same.
 */
#include "PlayerRecord.h"

#include <algorithm>
#include <limits>

namespace gameserver
{

// Linear search that returns the first match. The pointer refers into `items` and is invalid once
// a stack is added or removed.
ItemStack* PlayerRecord::FindStack(const std::string& type, const std::string& id)
{
    const auto found =
        std::find_if(items.begin(), items.end(), [&](const ItemStack& s) { return s.type == type && s.id == id; });
    return found == items.end() ? nullptr : &*found;
}

void PlayerRecord::AddCount(const std::string& type, const std::string& id, int amount)
{
    if (amount <= 0)
    {
        return;
    }
    if (ItemStack* stack = FindStack(type, id))
    {
        stack->amount = SaturatingAdd(stack->amount, amount);
        return;
    }
    items.push_back({type, id, amount});
}

bool PlayerRecord::ConsumeCount(const std::string& type, const std::string& id, int amount)
{
    // Nothing to take counts as success, even when the player has no such stack.
    if (amount <= 0)
    {
        return true;
    }
    ItemStack* stack = FindStack(type, id);
    if (stack == nullptr || stack->amount < amount)
    {
        return false;
    }
    // A stack emptied to 0 stays in the list, so it still counts towards a limit on the number of
    // stacks.
    stack->amount -= amount;
    return true;
}

int PlayerRecord::SaturatingAdd(int a, int b)
{
    // Summed in 64 bits because int overflow is undefined: 2147483640 + 10 gives 2147483650, which
    // is clamped to 2147483647.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void to_json(nlohmann::json& json, const ItemStack& stack)
{
    json = {{"type", stack.type}, {"id", stack.id}, {"amount", stack.amount}};
}

void from_json(const nlohmann::json& json, ItemStack& stack)
{
    // A missing member takes the default, but one of a type that cannot be converted makes value()
    // throw.
    stack.type = json.value("type", "");
    stack.id = json.value("id", "");
    stack.amount = json.value("amount", 0);
}

void to_json(nlohmann::json& json, const ItemBundle& bundle)
{
    json = {{"id", bundle.id},
            {"source", bundle.source},
            {"sourceData", bundle.sourceData},
            {"message", bundle.message},
            {"items", bundle.items}};
}

void from_json(const nlohmann::json& json, ItemBundle& bundle)
{
    bundle.id = json.value("id", "");
    bundle.source = json.value("source", "");
    bundle.sourceData = json.value("sourceData", "");
    bundle.message = json.value("message", "");
    bundle.items = json.value("items", std::vector<ItemStack>{});
}

nlohmann::json PlayerRecord::ToJson() const
{
    return {{"accountId", accountId}, {"lastOperationId", lastOperationId},
            {"items", items},         {"bundles", bundles},
            {"userData", userData},   {"nickname", nickname},
            {"emblem", emblem},       {"experience", experience}};
}

PlayerRecord PlayerRecord::FromJson(const nlohmann::json& json)
{
    // Members missing from the stored JSON get the defaults given here, so a field added to the
    // record needs one too. A malformed member throws and no partial record is returned.
    PlayerRecord record;
    record.accountId = json.value("accountId", "");
    record.lastOperationId = json.value("lastOperationId", std::int64_t{0});
    record.items = json.value("items", std::vector<ItemStack>{});
    record.bundles = json.value("bundles", std::vector<ItemBundle>{});
    record.userData = json.value("userData", std::map<std::string, std::string>{});
    record.nickname = json.value("nickname", "");
    record.emblem = json.value("emblem", "");
    record.experience = json.value("experience", 0);
    return record;
}

} // namespace gameserver
