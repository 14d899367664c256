#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EventSchedule.h"
#include "EventStore.h"
#include "PlayerRecord.h"
#include "ServerConfig.h"

namespace gameserver
{

/// One row of a group's table: a player of the database or a rival drawn from the group's seed.
struct LeaderboardRow
{
    std::string name;
    int score = 0;
    /// The player's account; empty for a rival.
    std::string account;
};

/// The events' side of one request, inside the player store's transaction: joining, scoring, the
/// end-of-event prizes and the six event lists of the answer, all at the server clock's `now`.
class EventRules
{
public:
    EventRules(const EventSchedule& schedule, EventStore& store, std::int64_t now)
        : m_schedule(schedule), m_store(store), m_now(now)
    {}

    /// Grants one bundle for every ended event the player took part in and has no bundle of yet:
    /// the event's id as bundle id, the prize of the final rank (none past the prize table).
    void Settle(PlayerRecord& player);
    /// Applies one operation (`OperationRules::Apply`) and scores it in the running events; a peak
    /// level the player cannot have played is refused (false, nothing changed).
    bool Apply(PlayerRecord& player, const nlohmann::json& operation, const ServerConfig& config);
    /// The answer's six lists: running events, ended ones whose prize is not claimed, upcoming ones.
    nlohmann::json Lists(const PlayerRecord& player);

    /// Shows the player's nickname in every group it is in.
    void Rename(const PlayerRecord& player);
    /// The group's table at `time`, best first (a player before a rival of the same score).
    std::vector<LeaderboardRow> Standings(const StoredEvent& event, const std::string& groupId, std::int64_t time);
    /// What the answers and prizes need of an occurrence.
    static StoredEvent Describe(const ScheduledEvent& event, int groupSize);

private:
    void LevelCompleted(PlayerRecord& player, const nlohmann::json& operation);
    /// The running peak event the player takes part in, when its id is `seasonId`.
    std::optional<ScheduledEvent> PeakOf(const PlayerRecord& player, const std::string& seasonId) const;
    EventMember Join(const PlayerRecord& player, const ScheduledEvent& event);
    nlohmann::json Entry(const StoredEvent& event, const std::optional<EventMember>& member);

    const EventSchedule& m_schedule;
    EventStore& m_store;
    std::int64_t m_now;
};

} // namespace gameserver
