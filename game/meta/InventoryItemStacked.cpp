/*
 * Converts a stack's type between its stored name and ItemType, and matches stacks by exact name.
 */
#include "meta/InventoryItemStacked.h"

#include <stdexcept>

#include "meta/InventoryItemTypes.h"

namespace TamselMeta
{

// A value without a name leaves itemType empty, and GetItemType then throws for that stack.
InventoryItemStacked::InventoryItemStacked(ItemType type, std::int32_t amount, std::string id)
    : itemType(ItemName(type)), itemID(std::move(id)), count(amount)
{}

bool InventoryItemStacked::Equals(std::string_view type, std::string_view id) const
{
    return itemType == type && itemID == id;
}

ItemType InventoryItemStacked::GetItemType() const
{
    if (std::optional<ItemType> type = ParseItemType(itemType))
    {
        return *type;
    }
    throw std::invalid_argument("Unknown item type \"" + itemType + "\"");
}

} // namespace TamselMeta
