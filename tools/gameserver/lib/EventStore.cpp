/*
 * Keeps the joined events and their members in two SQLite tables, on a connection handed in by the
 * caller. `SaveEvent` freezes an event's description, `Join` gives an account its group and row,
 * and `Update` writes back a row the caller has changed. The reading calls share `Members`, which
 * runs a query and turns its rows into `EventMember` values. `Join` reads and then inserts in
 * separate statements, so it counts on the surrounding transaction to keep other writers out
 * between them.
 */
#include "EventStore.h"

#include <stdexcept>

#include "BoundedJson.h"
#include "Sqlite.h"

namespace gameserver
{
namespace
{
// `ReadMember` takes the columns by position, so this order and its indexes must change together.
constexpr const char* MEMBER_COLUMNS = "event, account, grp, name, score, next_level, settled, claimed";

EventMember ReadMember(const SqlStatement& row)
{
    EventMember member;
    member.eventId = row.Text(0);
    member.account = row.Text(1);
    member.groupId = row.Text(2);
    member.name = row.Text(3);
    member.score = static_cast<int>(row.Int(4));
    member.nextLevelIndex = static_cast<int>(row.Int(5));
    member.settled = row.Int(6) != 0;
    member.claimed = row.Int(7) != 0;
    return member;
}
} // namespace

EventStore::EventStore(sqlite3* db) : m_db(db)
{
    // Creates only what is absent, so opening an existing database keeps its rows. It also means
    // that a column added to this text does not reach a table that already exists.
    SqlExecute(m_db, "CREATE TABLE IF NOT EXISTS events (id TEXT PRIMARY KEY, kind TEXT NOT NULL, "
                     "start INTEGER NOT NULL, end INTEGER NOT NULL, record TEXT NOT NULL)");
    SqlExecute(m_db, "CREATE TABLE IF NOT EXISTS event_members (event TEXT NOT NULL, account TEXT NOT NULL, "
                     "grp TEXT NOT NULL, name TEXT NOT NULL, score INTEGER NOT NULL, next_level INTEGER NOT NULL, "
                     "settled INTEGER NOT NULL, claimed INTEGER NOT NULL, PRIMARY KEY (event, account))");
    // The primary key begins with the event, so it cannot serve a search by account alone, as
    // `OfAccount` and `Rename` do.
    SqlExecute(m_db, "CREATE INDEX IF NOT EXISTS event_members_account ON event_members (account)");
}

void EventStore::SaveEvent(const StoredEvent& event)
{
    // The first description of an id wins: when the schedule changes while the event runs, a later
    // save under that id is ignored and its members keep the end and prizes they joined under.
    SqlStatement(m_db, "INSERT OR IGNORE INTO events (id, kind, start, end, record) VALUES (?, ?, ?, ?, ?)")
        .Bind(1, event.id)
        .Bind(2, event.kind)
        .Bind(3, event.start)
        .Bind(4, event.end)
        .Bind(5, event.record.dump())
        .Run();
}

std::optional<StoredEvent> EventStore::FindEvent(const std::string& id)
{
    SqlStatement select(m_db, "SELECT id, kind, start, end, record FROM events WHERE id = ?");
    if (!select.Bind(1, id).Step())
    {
        return std::nullopt;
    }
    // An unknown id answers nothing, but a stored record that cannot be read throws: treating it
    // as unknown would hide damaged data from the caller.
    nlohmann::json record = BoundedJson::Parse(select.Text(4));
    if (!record.is_object())
    {
        throw std::runtime_error("the stored record of an event is no JSON object");
    }
    return StoredEvent{select.Text(0), select.Text(1), select.Int(2), select.Int(3), std::move(record)};
}

std::vector<EventMember> EventStore::Members(const std::string& sql, const std::string& first,
                                             const std::string* second)
{
    SqlStatement select(m_db, sql.c_str());
    // Bound parameters count from 1, result columns from 0. `second` is null for a query with a
    // single placeholder.
    select.Bind(1, first);
    if (second != nullptr)
    {
        select.Bind(2, *second);
    }
    std::vector<EventMember> members;
    while (select.Step())
    {
        members.push_back(ReadMember(select));
    }
    return members;
}

std::optional<EventMember> EventStore::FindMember(const std::string& eventId, const std::string& account)
{
    const std::string sql =
        std::string("SELECT ") + MEMBER_COLUMNS + " FROM event_members WHERE event = ? AND account = ?";
    std::vector<EventMember> found = Members(sql, eventId, &account);
    // Event and account form the primary key, so there is one row at most.
    return found.empty() ? std::nullopt : std::optional<EventMember>(std::move(found.front()));
}

EventMember EventStore::Join(const std::string& eventId, const std::string& account, const std::string& name,
                             int groupSize)
{
    // Joining again returns the existing row with its group and score; the name and group size
    // passed in then play no part.
    if (std::optional<EventMember> member = FindMember(eventId, account))
    {
        return *member;
    }
    // Groups fill in the order they were opened, as the lowest `rowid` marks a group's first
    // member. The size is compared at each join, so raising it opens older groups to new players
    // again.
    SqlStatement open(m_db, "SELECT grp FROM event_members WHERE event = ? GROUP BY grp HAVING COUNT(*) < ? "
                            "ORDER BY MIN(rowid) LIMIT 1");
    std::string groupId;
    if (open.Bind(1, eventId).Bind(2, static_cast<std::int64_t>(groupSize)).Step())
    {
        groupId = open.Text(0);
    }
    else
    {
        // Reached when no group has room, or none exists. With one full group the count is 1 and
        // the new id ends in "-g2"; for an event without members it is 0, giving "-g1". The
        // numbering needs groups never to lose all their rows, or an id could be reused.
        SqlStatement groups(m_db, "SELECT COUNT(DISTINCT grp) FROM event_members WHERE event = ?");
        groups.Bind(1, eventId).Step();
        groupId = eventId + "-g" + std::to_string(groups.Int(0) + 1);
    }
    // The members left out take their defaults, which match the zeros inserted below, so the
    // returned value equals the stored row.
    EventMember member{eventId, account, groupId, name};
    SqlStatement(m_db, "INSERT INTO event_members (event, account, grp, name, score, next_level, settled, claimed) "
                       "VALUES (?, ?, ?, ?, 0, 0, 0, 0)")
        .Bind(1, eventId)
        .Bind(2, account)
        .Bind(3, groupId)
        .Bind(4, name)
        .Run();
    return member;
}

void EventStore::Update(const EventMember& member)
{
    // Event and account select the row and the group is not written, so a changed `groupId` is not
    // saved. Without a matching row nothing happens; `Update` never inserts.
    SqlStatement(m_db, "UPDATE event_members SET name = ?, score = ?, next_level = ?, settled = ?, claimed = ? "
                       "WHERE event = ? AND account = ?")
        .Bind(1, member.name)
        .Bind(2, static_cast<std::int64_t>(member.score))
        .Bind(3, static_cast<std::int64_t>(member.nextLevelIndex))
        .Bind(4, static_cast<std::int64_t>(member.settled))
        .Bind(5, static_cast<std::int64_t>(member.claimed))
        .Bind(6, member.eventId)
        .Bind(7, member.account)
        .Run();
}

std::vector<EventMember> EventStore::Group(const std::string& eventId, const std::string& groupId)
{
    const std::string sql =
        std::string("SELECT ") + MEMBER_COLUMNS + " FROM event_members WHERE event = ? AND grp = ? ORDER BY rowid";
    return Members(sql, eventId, &groupId);
}

std::vector<EventMember> EventStore::OfAccount(const std::string& account)
{
    const std::string sql =
        std::string("SELECT ") + MEMBER_COLUMNS + " FROM event_members WHERE account = ? ORDER BY rowid";
    return Members(sql, account, nullptr);
}

void EventStore::Rename(const std::string& account, const std::string& name)
{
    // Covers the account's rows in ended events too, and leaves alone those that already show the
    // name.
    SqlStatement(m_db, "UPDATE event_members SET name = ? WHERE account = ? AND name <> ?")
        .Bind(1, name)
        .Bind(2, account)
        .Bind(3, name)
        .Run();
}

} // namespace gameserver
