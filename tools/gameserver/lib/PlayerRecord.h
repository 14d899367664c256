#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace gameserver
{

/// One inventory stack, in the client's JSON form {"type", "id", "amount"}.
struct ItemStack
{
    std::string type;
    std::string id;
    int amount = 0;
};

/// A pending reward bundle: {"id", "source", "sourceData", "message", "items"}.
struct ItemBundle
{
    std::string id;
    std::string source;
    std::string sourceData;
    std::string message;
    std::vector<ItemStack> items;
};

/// What the server holds of one player.
struct PlayerRecord
{
    std::string accountId;
    std::int64_t lastOperationId = 0;
    std::vector<ItemStack> items;
    std::vector<ItemBundle> bundles;
    std::map<std::string, std::string> userData;
    std::string nickname;
    std::string emblem;
    int experience = 0;

    /// The stack of that type and id; null without one.
    ItemStack* FindStack(const std::string& type, const std::string& id);
    /// Adds to the stack, making it when missing; nothing for a non-positive amount. The count stops
    /// at the client's 32-bit maximum.
    void AddCount(const std::string& type, const std::string& id, int amount);
    /// Takes the amount when the stack holds it; false (nothing changed) otherwise.
    bool ConsumeCount(const std::string& type, const std::string& id, int amount);

    /// `a` + `b` kept within the client's 32-bit range.
    static int SaturatingAdd(int a, int b);

    nlohmann::json ToJson() const;
    static PlayerRecord FromJson(const nlohmann::json& json);
};

void to_json(nlohmann::json& json, const ItemStack& stack);
void from_json(const nlohmann::json& json, ItemStack& stack);
void to_json(nlohmann::json& json, const ItemBundle& bundle);
void from_json(const nlohmann::json& json, ItemBundle& bundle);

} // namespace gameserver
