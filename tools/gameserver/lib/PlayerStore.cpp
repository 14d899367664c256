#include "PlayerStore.h"

#include <stdexcept>

#include "BoundedJson.h"
#include "Sqlite.h"

namespace gameserver
{
namespace
{
constexpr int BUSY_TIMEOUT_MILLIS = 5000;
} // namespace

PlayerStore::PlayerStore(const std::string& path)
{
    if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK)
    {
        const std::string message = sqlite3_errmsg(m_db);
        sqlite3_close(m_db);
        throw std::runtime_error("cannot open " + path + ": " + message);
    }
    // A second server on the same database waits for the other's write instead of failing at once.
    sqlite3_busy_timeout(m_db, BUSY_TIMEOUT_MILLIS);
    Execute("PRAGMA journal_mode=WAL");
    Execute("PRAGMA synchronous=FULL");
    Execute("CREATE TABLE IF NOT EXISTS players (account TEXT PRIMARY KEY, record TEXT NOT NULL)");
    m_events = std::make_unique<EventStore>(m_db);
}

PlayerStore::~PlayerStore()
{
    m_events.reset();
    sqlite3_close(m_db);
}

void PlayerStore::Execute(const char* sql)
{
    SqlExecute(m_db, sql);
}

bool PlayerStore::Load(const std::string& accountId, PlayerRecord& record)
{
    SqlStatement select(m_db, "SELECT record FROM players WHERE account = ?");
    // Bound with its length: an account id may hold a NUL, which a C string would cut short.
    if (!select.Bind(1, accountId).Step())
    {
        return false;
    }
    const nlohmann::json stored = BoundedJson::Parse(select.Text(0));
    if (!stored.is_object())
    {
        throw std::runtime_error("the stored record of an account is no JSON object");
    }
    record = PlayerRecord::FromJson(stored);
    return true;
}

void PlayerStore::Store(const PlayerRecord& record)
{
    SqlStatement(m_db, "INSERT OR REPLACE INTO players (account, record) VALUES (?, ?)")
        .Bind(1, record.accountId)
        .Bind(2, record.ToJson().dump())
        .Run();
}

PlayerRecord PlayerStore::Change(const std::string& accountId,
                                 const std::function<void(PlayerRecord&, bool isNew)>& change)
{
    std::lock_guard lock(m_mutex);
    Execute("BEGIN IMMEDIATE");
    try
    {
        PlayerRecord record;
        const bool isNew = !Load(accountId, record);
        record.accountId = accountId;
        change(record, isNew);
        Store(record);
        Execute("COMMIT");
        return record;
    }
    catch (...)
    {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

bool PlayerStore::Find(const std::string& accountId, PlayerRecord& record)
{
    std::lock_guard lock(m_mutex);
    return Load(accountId, record);
}

} // namespace gameserver
