#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "meta/shop/ShopConfig.h"
#include "screens/shop/ShopViewBase.h"

namespace TamselMeta
{
class ShopSpriteMapping;
}
class ShopObject;
class ShopPopup;

/// The shop's product lists inside the shop popup: the highlighted products, then the visible
/// ones, each a card (small for one item, big for more) with its art, price and tag.
class ShopView : public ShopViewBase
{
public:
    /// A store catalog product as the cards show it.
    struct CatalogEntry
    {
        std::string id;
        std::string name;
        std::string price;
    };

    // Wiring, set by content; may be null.
    TamselMeta::ShopSpriteMapping* mapping = nullptr;
    engine::Ref<engine::RectTransform> highlightBundleArea;
    engine::Ref<engine::RectTransform> allBundleArea;
    const engine::Template* bigProductExample = nullptr;
    const engine::Template* smallProductExample = nullptr;
    float startOffset = 0.0f;
    float spaceBetweenProducts = 0.0f;
    std::string m_popularLocalizationKey = "SHOP/popular";
    std::string m_bestValueLocalizationKey = "SHOP/bestValue";

    void SetParentPopup(ShopPopup& popup);
    void CloseShop() override;
    /// Both lists anew from the shop configuration and the store catalog.
    void BuildProductItems();
    /// The card of the product at the offset below the parent's top; answers the next offset. A
    /// product without items or missing from the catalog takes no room.
    float CreateBundleItem(engine::RectTransform& parent, const TamselMeta::ShopConfig::ShopProduct& product,
                           float offset, const std::optional<std::string>& tagLocalizationKey);
    /// The catalog the cards are priced from; by default the payments' at BuildProductItems.
    void SetCatalog(std::vector<CatalogEntry> catalog) { m_catalog = std::move(catalog); }
    /// The cards made, in order.
    const std::vector<engine::Ref<ShopObject>>& Cards() const { return m_cards; }

protected:
    void OnStart() override;

private:
    void Buy(const std::string& productId, const std::vector<TamselMeta::ShopConfig::BundleItem>& items);

    engine::Ref<ShopPopup> m_shopPopup;
    std::optional<std::vector<CatalogEntry>> m_catalog;
    std::vector<engine::Ref<ShopObject>> m_cards;
};
