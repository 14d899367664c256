#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/io/JsonRecord.h"
#include "meta/InventoryItemStacked.h"
#include "meta/InventoryItemTypes.h"

namespace TamselMeta
{

/// One bucket of a reward list: no items means no chest at that index.
struct RewardBucket
{
    std::vector<InventoryItemStacked> items;

    friend constexpr auto JsonFields(engine::JsonTag<RewardBucket>)
    {
        return std::tuple{engine::JsonMember("items", &RewardBucket::items)};
    }
};

/// One weighted entry of the video chest.
struct RandomReward
{
    int Weight = 0;
    InventoryItemStacked Item;

    friend constexpr auto JsonFields(engine::JsonTag<RandomReward>)
    {
        return std::tuple{engine::JsonMember("Weight", &RandomReward::Weight),
                          engine::JsonMember("Item", &RandomReward::Item)};
    }
};

/// The reward configuration record "RewardConfigData".
struct RewardConfigData
{
    std::string ID;
    /// Entry i is the chest for completing saga level i.
    std::optional<std::vector<RewardBucket>> SagaChestRewards;
    /// Entry i is the chest for reaching player level i.
    std::optional<std::vector<RewardBucket>> LevelUpChestRewards;
    std::optional<std::vector<RandomReward>> VideoAdChestReward;

    void SetID(std::string newID) { ID = std::move(newID); }

    friend constexpr auto JsonFields(engine::JsonTag<RewardConfigData>)
    {
        return std::tuple{engine::JsonMember("ID", &RewardConfigData::ID),
                          engine::JsonMember("SagaChestRewards", &RewardConfigData::SagaChestRewards),
                          engine::JsonMember("LevelUpChestRewards", &RewardConfigData::LevelUpChestRewards),
                          engine::JsonMember("VideoAdChestReward", &RewardConfigData::VideoAdChestReward)};
    }
};

/// One item of a reward to show.
struct RewardItem
{
    ItemType itemType = ItemType::Currency;
    std::string itemID;
    int amount = 1;

    RewardItem() = default;
    RewardItem(ItemType type, int count, std::string id) : itemType(type), itemID(std::move(id)), amount(count) {}

    friend bool operator==(const RewardItem&, const RewardItem&) = default;

    friend constexpr auto JsonFields(engine::JsonTag<RewardItem>)
    {
        return std::tuple{engine::JsonMember("itemType", "type", &RewardItem::itemType),
                          engine::JsonMember("itemID", "id", &RewardItem::itemID),
                          engine::JsonMember("amount", &RewardItem::amount)};
    }
};

/// A reward to show and claim.
struct Reward
{
    /// The bundle's source data: selects the chest picture.
    std::string chestType;
    std::vector<RewardItem> items;
    /// The pending bundle to claim; none for a reward that is only shown.
    std::optional<std::string> bundleId;

    Reward() = default;
    Reward(std::string chest, RewardItem item) : chestType(std::move(chest)), items{std::move(item)} {}
    Reward(std::string chest, std::vector<RewardItem> rewardItems, std::string bundle)
        : chestType(std::move(chest)), items(std::move(rewardItems)), bundleId(std::move(bundle))
    {}
};

} // namespace TamselMeta
