#include "PlayerStore.h"

#include <memory>
#include <stdexcept>

#include <sqlite3.h>

#include "BoundedJson.h"

namespace gameserver
{
namespace
{
using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;
constexpr int BUSY_TIMEOUT_MILLIS = 5000;

Statement Prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
    {
        throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db));
    }
    return Statement(statement, &sqlite3_finalize);
}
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
}

PlayerStore::~PlayerStore()
{
    sqlite3_close(m_db);
}

void PlayerStore::Execute(const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK)
    {
        const std::string text = message != nullptr ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error("sqlite: " + text);
    }
}

bool PlayerStore::Load(const std::string& accountId, PlayerRecord& record)
{
    Statement select = Prepare(m_db, "SELECT record FROM players WHERE account = ?");
    // Bound with its length: an account id may hold a NUL, which a C string would cut short.
    sqlite3_bind_text(select.get(), 1, accountId.data(), static_cast<int>(accountId.size()), SQLITE_TRANSIENT);
    const int step = sqlite3_step(select.get());
    if (step == SQLITE_DONE)
    {
        return false;
    }
    if (step != SQLITE_ROW)
    {
        throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(m_db));
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
    const int size = sqlite3_column_bytes(select.get(), 0);
    const nlohmann::json stored =
        BoundedJson::Parse(std::string_view(text != nullptr ? text : "", static_cast<std::size_t>(size)));
    if (!stored.is_object())
    {
        throw std::runtime_error("the stored record of an account is no JSON object");
    }
    record = PlayerRecord::FromJson(stored);
    return true;
}

void PlayerStore::Store(const PlayerRecord& record)
{
    Statement upsert = Prepare(m_db, "INSERT OR REPLACE INTO players (account, record) VALUES (?, ?)");
    const std::string text = record.ToJson().dump();
    sqlite3_bind_text(upsert.get(), 1, record.accountId.data(), static_cast<int>(record.accountId.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_text(upsert.get(), 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(upsert.get()) != SQLITE_DONE)
    {
        throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(m_db));
    }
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
