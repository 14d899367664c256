#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace gameserver
{

/// An event as it was when its first player joined, so that its end and prizes outlive the schedule.
struct StoredEvent
{
    std::string id;
    /// The schedule's kind name.
    std::string kind;
    std::int64_t start = 0;
    std::int64_t end = 0;
    /// The definition's members the answers and the prizes need.
    nlohmann::json record;
};

/// One player's place in an event.
struct EventMember
{
    std::string eventId;
    std::string account;
    std::string groupId;
    std::string name;
    int score = 0;
    int nextLevelIndex = 0;
    /// The end-of-event bundle was granted.
    bool settled = false;
    /// The player claimed it.
    bool claimed = false;
};

/// The event tables beside the players': the events joined, and each player's group, score and
/// prize state. The calls run inside the player store's transaction.
class EventStore
{
public:
    explicit EventStore(sqlite3* db);

    /// Stores the event unless it is stored already.
    void SaveEvent(const StoredEvent& event);
    std::optional<StoredEvent> FindEvent(const std::string& id);

    std::optional<EventMember> FindMember(const std::string& eventId, const std::string& account);
    /// Puts the account into the event's first group with fewer than `groupSize` players (a new
    /// group when all are full) and answers its row.
    EventMember Join(const std::string& eventId, const std::string& account, const std::string& name, int groupSize);
    /// Writes the row's score, level index, prize state and name.
    void Update(const EventMember& member);
    /// The group's players, in the order they joined.
    std::vector<EventMember> Group(const std::string& eventId, const std::string& groupId);
    /// The account's rows, in the order it joined.
    std::vector<EventMember> OfAccount(const std::string& account);
    /// The name the account's rows show others.
    void Rename(const std::string& account, const std::string& name);

private:
    std::vector<EventMember> Members(const std::string& sql, const std::string& first, const std::string* second);

    sqlite3* m_db;
};

} // namespace gameserver
