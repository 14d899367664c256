#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/JsonRecord.h"
#include "meta/InventoryItemBundle.h"
#include "meta/InventoryItemStacked.h"
#include "meta/events/EventLists.h"

struct PlayerProfileResponse
{
    std::string Id;
    /// Empty means the player has no name yet.
    std::string Nickname;
    std::string Emblem;
    std::int32_t Experience = 0;

    friend constexpr auto JsonFields(engine::JsonTag<PlayerProfileResponse>)
    {
        using R = PlayerProfileResponse;
        return std::tuple{engine::JsonMember("Id", "id", &R::Id),
                          engine::JsonMember("Nickname", "nickname", &R::Nickname),
                          engine::JsonMember("Emblem", "emblem", &R::Emblem),
                          engine::JsonMember("Experience", "experience", &R::Experience)};
    }
};

struct PlayerStatisticData
{
    std::string StatID;
    std::int32_t Amount = 0;

    friend constexpr auto JsonFields(engine::JsonTag<PlayerStatisticData>)
    {
        return std::tuple{engine::JsonMember("StatID", "type", &PlayerStatisticData::StatID),
                          engine::JsonMember("Amount", "count", &PlayerStatisticData::Amount)};
    }
};

struct PlayerStatisticsResponse
{
    std::optional<std::vector<PlayerStatisticData>> Stats;

    friend constexpr auto JsonFields(engine::JsonTag<PlayerStatisticsResponse>)
    {
        return std::tuple{engine::JsonMember("Stats", "stats", &PlayerStatisticsResponse::Stats)};
    }
};

struct InventoryResponse
{
    /// None when the answer left the list out: the local stacks stay.
    std::optional<std::vector<TamselMeta::InventoryItemStacked>> Items;
    std::optional<std::vector<TamselMeta::InventoryItemBundle>> Bundles;

    friend constexpr auto JsonFields(engine::JsonTag<InventoryResponse>)
    {
        return std::tuple{engine::JsonMember("Items", "items", &InventoryResponse::Items),
                          engine::JsonMember("Bundles", "itemBundles", &InventoryResponse::Bundles)};
    }
};

/// The game server's answer to every request of the game: the player's whole server-owned state.
/// The event lists (the base) stay JSON for the event managers that read them.
struct PlayerStateResponse : TamselMeta::EventLists
{
    /// "lastOperationId": the highest client operation id the server has applied.
    std::int32_t Operation = 0;
    std::optional<PlayerProfileResponse> PlayerProfile;
    std::optional<PlayerStatisticsResponse> PlayerStatistics;
    std::optional<InventoryResponse> Inventory;
    std::optional<std::map<std::string, std::string>> UserData;
    /// The server's clock, UTC milliseconds; 0 means no clock correction.
    std::int64_t serverTime = 0;

    /// A non-negative "lastOperationId" and a profile, statistics and inventory.
    bool IsValid() const;
    /// The answer in a text; none for anything that is no player-state object.
    static std::optional<PlayerStateResponse> Read(std::string_view text);

    friend constexpr auto JsonFields(engine::JsonTag<PlayerStateResponse>)
    {
        using R = PlayerStateResponse;
        return std::tuple{
            engine::JsonMember("Operation", "lastOperationId", &R::Operation),
            engine::JsonMember("PlayerProfile", "profile", &R::PlayerProfile),
            engine::JsonMember("PlayerStatistics", "statistics", &R::PlayerStatistics),
            engine::JsonMember("Inventory", "inventory", &R::Inventory),
            engine::JsonMember("UserData", "userData", &R::UserData),
            engine::JsonMember("SovraPeakEvents", "sovraPeakEvents", &R::SovraPeakEvents),
            engine::JsonMember("LevelCollectionEvents", "levelCollectionEvents", &R::LevelCollectionEvents),
            engine::JsonMember("TolberEvents", "tolberEvents", &R::TolberEvents),
            engine::JsonMember("ZippetEvents", "zippetEvents", &R::ZippetEvents),
            engine::JsonMember("SpecialEvents", "specialEvents", &R::SpecialEvents),
            engine::JsonMember("WinStreakEvents", "winStreakEvents", &R::WinStreakEvents),
            engine::JsonMember("serverTime", &R::serverTime)};
    }
};
