/*
 * Describes a reward bundle as plain data and how it maps to JSON. A bundle groups item stacks
 * with an id, a source and free text, and it is claimed or left as one unit. The member table and
 * the enum name table at the end are found through their JsonTag argument, so both must stay
 * beside the types they describe.
 */
#pragma once

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "engine/io/JsonRecord.h"
#include "meta/InventoryItemStacked.h"

namespace TamselMeta
{

/// A pending reward the player claims as a whole.
struct InventoryItemBundle
{
    // A new value also needs a row in JsonEnumNames, and a case in ActionsFromBundle unless the
    // "default" analytics pair will do.
    enum class BundleSourceType
    {
        IAP = 0,
        LevelUp = 1,
        SagaProgress = 2,
        Gift = 3,
        Donation = 4,
        SovraPeak = 5,
        CollectionEvent = 6,
        TolberEvent = 7,
        ZippetEvent = 8,
        VideoAdReward = 9,
        SpecialEvent = 10,
        /// The win-streak event's prizes.
        WinStreak = 11,
    };

    std::string Id;
    // Must be set for anything that was not bought: ConsumeBundle books the coins of an IAP bundle
    // as paid coins.
    BundleSourceType Source = BundleSourceType::IAP;
    /// The chest type of a chest, the ad placement of a video reward, an event reference.
    std::string SourceData;
    std::string Message;
    // One stack whose type name ParseItemType does not know blocks the claim of the whole bundle.
    std::vector<InventoryItemStacked> Items;

    friend bool operator==(const InventoryItemBundle&, const InventoryItemBundle&) = default;

    friend constexpr auto JsonFields(engine::JsonTag<InventoryItemBundle>)
    {
        return std::tuple{engine::JsonMember("Id", "id", &InventoryItemBundle::Id),
                          engine::JsonMember("Source", "source", &InventoryItemBundle::Source),
                          engine::JsonMember("SourceData", "sourceData", &InventoryItemBundle::SourceData),
                          engine::JsonMember("Message", "message", &InventoryItemBundle::Message),
                          engine::JsonMember("Items", "items", &InventoryItemBundle::Items)};
    }
};

constexpr auto JsonEnumNames(engine::JsonTag<InventoryItemBundle::BundleSourceType>)
{
    using S = InventoryItemBundle::BundleSourceType;
    using N = engine::JsonEnumName<S>;
    return std::array{N{S::IAP, "IAP"},
                      N{S::LevelUp, "LevelUp"},
                      N{S::SagaProgress, "SagaProgress"},
                      N{S::Gift, "Gift"},
                      N{S::Donation, "Donation"},
                      N{S::SovraPeak, "SovraPeak"},
                      N{S::CollectionEvent, "CollectionEvent"},
                      N{S::TolberEvent, "TolberEvent"},
                      N{S::ZippetEvent, "ZippetEvent"},
                      N{S::VideoAdReward, "VideoAdReward"},
                      N{S::SpecialEvent, "SpecialEvent"},
                      N{S::WinStreak, "WinStreak"}};
}

} // namespace TamselMeta
