#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/render/Sprite.h"

namespace TamselMeta
{

struct RewardItem;

/// The configured table of art by id for chests, items, shop products and power-ups. Every lookup
/// answers the sprite of the first matching entry, or null.
class ShopSpriteMapping : public engine::Asset
{
public:
    enum class IdType
    {
        Box = 0,
        ProductIcon = 1,
        ProductBackground = 2,
        ProductBanner = 3,
        ProductItemBackground = 4,
    };

    struct IdSpriteDefinition
    {
        std::string type;
        std::string id;
        std::shared_ptr<engine::Sprite> sprite;
    };

    std::vector<IdSpriteDefinition> boxDefinitions;
    std::vector<IdSpriteDefinition> itemSprites;
    std::vector<IdSpriteDefinition> iapProductIcons;
    std::vector<IdSpriteDefinition> iapProductBackgrounds;
    std::vector<IdSpriteDefinition> iapProductBanners;
    std::vector<IdSpriteDefinition> iapProductItemBackgrounds;
    std::vector<IdSpriteDefinition> m_powerUpShopSprites;

    std::shared_ptr<engine::Sprite> GetBoxSprite(std::string_view type) const;
    std::shared_ptr<engine::Sprite> GetItemSprite(std::string_view type, std::string_view itemId) const;
    std::shared_ptr<engine::Sprite> GetItemSprite(const RewardItem& item) const;
    std::shared_ptr<engine::Sprite> GetIAPProductIcon(std::string_view type) const;
    std::shared_ptr<engine::Sprite> GetIAPProductBackground(std::string_view type) const;
    std::shared_ptr<engine::Sprite> GetIAPProductBanner(std::string_view type) const;
    std::shared_ptr<engine::Sprite> GetIAPProductItemBackground(std::string_view type) const;
    std::shared_ptr<engine::Sprite> GetPowerUpShopSprite(std::string_view type) const;
    /// The type strings of the list of that kind in order; nothing for another value.
    std::optional<std::vector<std::string>> GetTypeIds(IdType type) const;
};

} // namespace TamselMeta
