#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "EventStore.h"
#include "PlayerRecord.h"

struct sqlite3;

namespace gameserver
{

/// Player records in SQLite (WAL, synchronous FULL): one row per account. Every change runs in one
/// transaction, and callers from several threads take turns.
class PlayerStore
{
public:
    /// Opens or creates the database; ":memory:" keeps it in memory. Throws std::runtime_error
    /// when it cannot be opened.
    explicit PlayerStore(const std::string& path);
    ~PlayerStore();
    PlayerStore(const PlayerStore&) = delete;
    PlayerStore& operator=(const PlayerStore&) = delete;

    /// Reads the account's record (a new one when absent, `isNew` true), lets `change` edit it and
    /// commits the result. Returns the committed record.
    PlayerRecord Change(const std::string& accountId, const std::function<void(PlayerRecord&, bool isNew)>& change);
    /// The account's record, when it exists.
    bool Find(const std::string& accountId, PlayerRecord& record);
    /// The event tables of the same database: used inside `change`, their writes join its transaction.
    EventStore& Events() { return *m_events; }

private:
    void Execute(const char* sql);
    bool Load(const std::string& accountId, PlayerRecord& record);
    void Store(const PlayerRecord& record);

    sqlite3* m_db = nullptr;
    std::unique_ptr<EventStore> m_events;
    std::mutex m_mutex;
};

} // namespace gameserver
