#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/io/JsonRecord.h"
#include "meta/AppConfigData.h"
#include "meta/InventoryItemTypes.h"

namespace TamselMeta
{

/// The shop's products, from the configuration record "ShopConfigData"; the asset's own record is
/// in force until a configuration brings one, and is what the built-in configuration is made from.
class ShopConfig : public engine::Asset, public IConfigContainer
{
public:
    static constexpr std::string_view CONFIG_NAME = "ShopConfigData";

    /// One inventory item a product grants.
    struct BundleItem
    {
        ItemType type = ItemType::Currency;
        std::string itemID;
        std::int32_t amount = 0;

        friend constexpr auto JsonFields(engine::JsonTag<BundleItem>)
        {
            return std::tuple{engine::JsonMember("type", &BundleItem::type),
                              engine::JsonMember("itemID", &BundleItem::itemID),
                              engine::JsonMember("amount", &BundleItem::amount)};
        }
    };

    /// A store product with its art ids (in the shop sprite mapping) and what it grants.
    struct ShopProduct
    {
        std::string productId;
        /// Localisation key of the title; empty keeps the card's default title.
        std::string name;
        std::string iconId;
        std::string backgroundId;
        std::string bannerId;
        std::string itemBackgroundId;
        std::vector<BundleItem> bundleItems;

        friend constexpr auto JsonFields(engine::JsonTag<ShopProduct>)
        {
            return std::tuple{engine::JsonMember("productId", &ShopProduct::productId),
                              engine::JsonMember("name", &ShopProduct::name),
                              engine::JsonMember("iconId", &ShopProduct::iconId),
                              engine::JsonMember("backgroundId", &ShopProduct::backgroundId),
                              engine::JsonMember("bannerId", &ShopProduct::bannerId),
                              engine::JsonMember("itemBackgroundId", &ShopProduct::itemBackgroundId),
                              engine::JsonMember("bundleItems", &ShopProduct::bundleItems)};
        }
    };

    struct ShopConfigData
    {
        std::string ID;
        std::vector<ShopProduct> Products;

        void SetID(std::string newID) { ID = std::move(newID); }

        friend constexpr auto JsonFields(engine::JsonTag<ShopConfigData>)
        {
            return std::tuple{engine::JsonMember("ID", &ShopConfigData::ID),
                              engine::JsonMember("Products", &ShopConfigData::Products)};
        }
    };

    const ShopConfigData& Data() const { return m_data; }
    void SetData(ShopConfigData data) { m_data = std::move(data); }
    const std::vector<ShopProduct>& Products() const { return m_data.Products; }

    std::string_view ConfigRecordName() const override { return CONFIG_NAME; }
    nlohmann::json ConfigurableToJson() const override;

private:
    ShopConfigData m_data;
};

} // namespace TamselMeta
