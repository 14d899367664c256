/*
 * Holds the record that decides which product ids the shop lists and which carry a label. SetData
 * swaps in a complete record, and the getters read straight from it. The asset stores ids only;
 * whether a product exists for them is left to the code that resolves them.
 */
#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/io/JsonRecord.h"
#include "meta/AppConfigData.h"

namespace TamselMeta
{

/// Which products the shop shows and labels, from the configuration record "ShopOrderConfigData".
class ShopOrderConfig : public engine::Asset, public IConfigContainer
{
public:
    // The key under which the record is looked up in a configuration; ConfigRecordName returns the
    // same text.
    static constexpr std::string_view CONFIG_NAME = "ShopOrderConfigData";

    struct ShopOrderConfigData
    {
        std::string ID;
        // The two flags switch the labels independently of the ids, so an id can stay configured
        // while its label is off.
        bool showPopular = false;
        bool showMostValuable = false;
        /// Product ids.
        std::string popular;
        std::string mostValuable;
        // The order of the ids is the order in which the products are returned.
        std::vector<std::string> highlightedBundles;
        std::vector<std::string> visibleBundles;

        void SetID(std::string newID) { ID = std::move(newID); }

        // Ties each member to its JSON key. A new field has to be added here to be part of the
        // JSON, and renaming a member does not change the key as long as the text stays.
        friend constexpr auto JsonFields(engine::JsonTag<ShopOrderConfigData>)
        {
            using D = ShopOrderConfigData;
            return std::tuple{engine::JsonMember("ID", &D::ID),
                              engine::JsonMember("showPopular", &D::showPopular),
                              engine::JsonMember("showMostValuable", &D::showMostValuable),
                              engine::JsonMember("popular", &D::popular),
                              engine::JsonMember("mostValuable", &D::mostValuable),
                              engine::JsonMember("highlightedBundles", &D::highlightedBundles),
                              engine::JsonMember("visibleBundles", &D::visibleBundles)};
        }
    };

    const ShopOrderConfigData& Data() const { return m_data; }
    // Replaces the whole record; nothing of the previous one is merged in.
    void SetData(ShopOrderConfigData data) { m_data = std::move(data); }
    // This and the other reference getters show the current record, so their contents change with
    // SetData.
    const std::vector<std::string>& HighlightedBundles() const { return m_data.highlightedBundles; }
    const std::vector<std::string>& VisibleBundles() const { return m_data.visibleBundles; }
    bool ShowMostValuable() const { return m_data.showMostValuable; }
    const std::string& MostValuable() const { return m_data.mostValuable; }
    bool ShowPopular() const { return m_data.showPopular; }
    const std::string& Popular() const { return m_data.popular; }

    std::string_view ConfigRecordName() const override { return CONFIG_NAME; }
    nlohmann::json ConfigurableToJson() const override;

private:
    // Starts with both labels off and no ids until data is set.
    ShopOrderConfigData m_data;
};

} // namespace TamselMeta
