/*
 * Looks up shop art in lists that content fills, by comparing strings exactly and scanning from
 * the front. The type-only getters share FirstByType and differ just in the list they pass, while
 * item art needs both a type and an id to match. GetTypeIds goes the other way and lists which
 * types a chosen list holds. Nothing here changes the lists, so their order decides which of two
 * matching entries wins.
 */
#include "meta/shop/ShopSpriteMapping.h"

#include <algorithm>

#include "meta/InventoryItemTypes.h"
#include "meta/Reward.h"

namespace TamselMeta
{
namespace
{
using Definitions = std::vector<ShopSpriteMapping::IdSpriteDefinition>;

// Null has two causes a caller cannot tell apart: no entry of that type, or a matching entry whose
// own sprite is unset. With entries "a", "b", "b", asking for "b" answers the second entry and the
// third is never reached.
std::shared_ptr<engine::Sprite> FirstByType(const Definitions& list, std::string_view type)
{
    const auto found = std::find_if(list.begin(), list.end(), [type](const auto& entry) { return entry.type == type; });
    return found != list.end() ? found->sprite : nullptr;
}
} // namespace

std::shared_ptr<engine::Sprite> ShopSpriteMapping::GetBoxSprite(std::string_view type) const
{
    return FirstByType(boxDefinitions, type);
}

std::shared_ptr<engine::Sprite> ShopSpriteMapping::GetItemSprite(std::string_view type, std::string_view itemId) const
{
    // The type is part of the key, so two item types may use the same id without getting each
    // other's art.
    const auto found = std::find_if(itemSprites.begin(), itemSprites.end(), [&](const IdSpriteDefinition& entry) {
        return entry.type == type && entry.id == itemId;
    });
    return found != itemSprites.end() ? found->sprite : nullptr;
}

std::shared_ptr<engine::Sprite> ShopSpriteMapping::GetItemSprite(const RewardItem& item) const
{
    // The item's enum type is turned into its name first, so the `type` strings in itemSprites
    // have to match what ItemName returns.
    return GetItemSprite(ItemName(item.itemType), item.itemID);
}

std::shared_ptr<engine::Sprite> ShopSpriteMapping::GetIAPProductIcon(std::string_view type) const
{
    return FirstByType(iapProductIcons, type);
}

std::shared_ptr<engine::Sprite> ShopSpriteMapping::GetIAPProductBackground(std::string_view type) const
{
    return FirstByType(iapProductBackgrounds, type);
}

std::shared_ptr<engine::Sprite> ShopSpriteMapping::GetIAPProductBanner(std::string_view type) const
{
    return FirstByType(iapProductBanners, type);
}

std::shared_ptr<engine::Sprite> ShopSpriteMapping::GetIAPProductItemBackground(std::string_view type) const
{
    return FirstByType(iapProductItemBackgrounds, type);
}

std::shared_ptr<engine::Sprite> ShopSpriteMapping::GetPowerUpShopSprite(std::string_view type) const
{
    return FirstByType(m_powerUpShopSprites, type);
}

std::optional<std::vector<std::string>> ShopSpriteMapping::GetTypeIds(IdType type) const
{
    // Points at the member list rather than copying it; every case that leaves the switch has set
    // it, so the dereferences below are never null.
    const Definitions* list = nullptr;
    switch (type)
    {
    case IdType::Box: list = &boxDefinitions; break;
    case IdType::ProductIcon: list = &iapProductIcons; break;
    case IdType::ProductBackground: list = &iapProductBackgrounds; break;
    case IdType::ProductBanner: list = &iapProductBanners; break;
    case IdType::ProductItemBackground: list = &iapProductItemBackgrounds; break;
    // Item sprites and power-up sprites have no IdType, so their types cannot be listed through
    // this method. An empty list of a known kind gives an empty vector instead, not nullopt.
    default: return std::nullopt;
    }
    std::vector<std::string> ids;
    ids.reserve(list->size());
    for (const IdSpriteDefinition& entry : *list)
    {
        // Duplicates are kept, so the result has one string per entry and index i matches entry i
        // of the list.
        ids.push_back(entry.type);
    }
    return ids;
}

} // namespace TamselMeta
