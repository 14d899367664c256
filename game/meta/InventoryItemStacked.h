#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/io/JsonRecord.h"

namespace TamselMeta
{

enum class ItemType;

/// One stack of one item, named by its type and id names. The saved form names the members
/// "itemType", "itemID", "count"; the library form "type", "id", "amount".
struct InventoryItemStacked
{
    std::string itemType;
    std::string itemID;
    std::int32_t count = 0;

    InventoryItemStacked() = default;
    InventoryItemStacked(std::string type, std::string id, std::int32_t amount = 0)
        : itemType(std::move(type)), itemID(std::move(id)), count(amount)
    {}
    /// The type stored as its value's name.
    InventoryItemStacked(ItemType type, std::int32_t amount, std::string id);

    /// Same type name, and the same id (two empty ids match).
    bool Equals(std::string_view type, std::string_view id) const;
    /// The type name parsed back; throws std::invalid_argument for a name that is no ItemType.
    ItemType GetItemType() const;

    friend bool operator==(const InventoryItemStacked&, const InventoryItemStacked&) = default;

    friend constexpr auto JsonFields(engine::JsonTag<InventoryItemStacked>)
    {
        return std::tuple{engine::JsonMember("itemType", "type", &InventoryItemStacked::itemType),
                          engine::JsonMember("itemID", "id", &InventoryItemStacked::itemID),
                          engine::JsonMember("count", "amount", &InventoryItemStacked::count)};
    }
};

} // namespace TamselMeta
