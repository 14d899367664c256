#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/JsonRecord.h"
#include "meta/InventoryItemStacked.h"

namespace TamselMeta::Events
{

/// One row of a group's table.
struct Player
{
    std::string name;
    std::int32_t score = 0;

    friend constexpr auto JsonFields(engine::JsonTag<Player>)
    {
        return std::tuple{engine::JsonMember("name", &Player::name), engine::JsonMember("score", &Player::score)};
    }
};

/// The player's group, best first.
struct Leaderboard
{
    std::vector<Player> players;

    friend constexpr auto JsonFields(engine::JsonTag<Leaderboard>)
    {
        return std::tuple{engine::JsonMember("players", &Leaderboard::players)};
    }
};

/// One server event; the kinds add their members. Times are UTC milliseconds.
struct Event
{
    std::int64_t start = 0;
    /// The first instant after the event.
    std::int64_t end = 0;
    std::string id;
    /// Carried and cached; nothing reads it.
    std::string skin;
    /// The name of the event configuration that gives the event its skin.
    std::string configuration;
    /// Empty while the server has not put the player into a group.
    std::string groupId;
    /// The player's rank in the leaderboard, from 1.
    std::int32_t position = 0;
    std::int32_t score = 0;
    bool rewardsClaimed = false;
    std::optional<Leaderboard> leaderboard;
    /// Entry i: the prize of the leaderboard's row i.
    std::optional<std::vector<std::vector<InventoryItemStacked>>> rewards;

    virtual ~Event() = default;
    /// The record in the server's form, with the kind's members.
    virtual nlohmann::json ToJson() const;
};

/// The base members, for the kinds' declarations.
template <class Record>
constexpr auto EventFields()
{
    return std::tuple{engine::JsonMember("start", &Record::start),
                      engine::JsonMember("end", &Record::end),
                      engine::JsonMember("id", &Record::id),
                      engine::JsonMember("skin", &Record::skin),
                      engine::JsonMember("configuration", &Record::configuration),
                      engine::JsonMember("groupId", &Record::groupId),
                      engine::JsonMember("position", &Record::position),
                      engine::JsonMember("score", &Record::score),
                      engine::JsonMember("rewardsClaimed", &Record::rewardsClaimed),
                      engine::JsonMember("leaderboard", &Record::leaderboard),
                      engine::JsonMember("rewards", &Record::rewards)};
}

constexpr auto JsonFields(engine::JsonTag<Event>)
{
    return EventFields<Event>();
}

} // namespace TamselMeta::Events
