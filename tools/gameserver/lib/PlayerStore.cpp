/*
 * Stores player records as JSON text in SQLite and changes them in transactions. Change and
 * ChangeForReceipt both run through Transact, which locks the mutex, loads the record, lets the
 * callback edit it, writes it back and commits. With a receipt, the receipt row and the record are
 * committed together or not at all. Load, Store and InsertReceipt take no lock themselves and
 * count on the caller holding it, as the one connection is shared.
 */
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
        // The message is copied before the close, since its memory belongs to the handle. A handle
        // from a failed open still has to be closed.
        const std::string message = sqlite3_errmsg(m_db);
        sqlite3_close(m_db);
        throw std::runtime_error("cannot open " + path + ": " + message);
    }
    // A second server on the same database waits for the other's write instead of failing at once.
    sqlite3_busy_timeout(m_db, BUSY_TIMEOUT_MILLIS);
    Execute("PRAGMA journal_mode=WAL");
    // In WAL mode this syncs the log at each commit, so a committed change survives a power loss.
    Execute("PRAGMA synchronous=FULL");
    Execute("CREATE TABLE IF NOT EXISTS players (account TEXT PRIMARY KEY, record TEXT NOT NULL)");
    Execute("CREATE TABLE IF NOT EXISTS receipts (receipt TEXT PRIMARY KEY, account TEXT NOT NULL, "
            "product TEXT NOT NULL, time INTEGER NOT NULL)");
    m_events = std::make_unique<EventStore>(m_db);
}

PlayerStore::~PlayerStore()
{
    // The event store was given this connection, so it must go before the connection is closed.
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
        // Throwing keeps a damaged record from passing for a missing one, which Transact would
        // replace with a new record.
        throw std::runtime_error("the stored record of an account is no JSON object");
    }
    record = PlayerRecord::FromJson(stored);
    return true;
}

void PlayerStore::Store(const PlayerRecord& record)
{
    // dump() throws on text that is not valid UTF-8; within Transact that rolls the whole change
    // back.
    SqlStatement(m_db, "INSERT OR REPLACE INTO players (account, record) VALUES (?, ?)")
        .Bind(1, record.accountId)
        .Bind(2, record.ToJson().dump())
        .Run();
}

PlayerRecord PlayerStore::Change(const std::string& accountId,
                                 const std::function<void(PlayerRecord&, bool isNew)>& change)
{
    PlayerRecord committed;
    // Without a receipt Transact has no path that returns false, so the result needs no check.
    Transact(accountId, nullptr, change, committed);
    return committed;
}

std::optional<PlayerRecord> PlayerStore::ChangeForReceipt(const Receipt& receipt,
                                                          const std::function<void(PlayerRecord&, bool isNew)>& change)
{
    PlayerRecord committed;
    // No value means the receipt was already stored and the callback did not run. If the callback
    // throws, the receipt is rolled back too and can be presented again.
    if (!Transact(receipt.accountId, &receipt, change, committed))
    {
        return std::nullopt;
    }
    return committed;
}

bool PlayerStore::InsertReceipt(const Receipt& receipt)
{
    SqlStatement(m_db, "INSERT OR IGNORE INTO receipts (receipt, account, product, time) VALUES (?, ?, ?, ?)")
        .Bind(1, receipt.receiptId)
        .Bind(2, receipt.accountId)
        .Bind(3, receipt.productId)
        .Bind(4, receipt.timeMillis)
        .Run();
    // A known receipt id is ignored and changes 0 rows, whichever account it was stored for. The
    // count must be read before another write on this connection.
    return sqlite3_changes(m_db) == 1;
}

bool PlayerStore::Transact(const std::string& accountId, const Receipt* receipt,
                           const std::function<void(PlayerRecord&, bool isNew)>& change, PlayerRecord& committed)
{
    std::lock_guard lock(m_mutex);
    // Takes the write lock before the read, so no other process can change the record between Load
    // and Store. It stands outside the try because there is nothing to roll back until it
    // succeeds.
    Execute("BEGIN IMMEDIATE");
    try
    {
        if (receipt != nullptr && !InsertReceipt(*receipt))
        {
            Execute("ROLLBACK");
            return false;
        }
        PlayerRecord record;
        const bool isNew = !Load(accountId, record);
        record.accountId = accountId;
        // The callback runs with the mutex held and the transaction open, so it must not call
        // Change again. It must also leave accountId alone, which Store uses as the key.
        change(record, isNew);
        Store(record);
        Execute("COMMIT");
        // Handed over after the commit, so the caller does not get a state that was not stored.
        committed = std::move(record);
        return true;
    }
    catch (...)
    {
        // Called directly with its result ignored, so that a failing rollback does not replace the
        // exception being rethrown.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

int PlayerStore::ReceiptCount(const std::string& accountId)
{
    std::lock_guard lock(m_mutex);
    SqlStatement count(m_db, "SELECT COUNT(*) FROM receipts WHERE account = ?");
    return count.Bind(1, accountId).Step() ? static_cast<int>(count.Int(0)) : 0;
}

bool PlayerStore::Find(const std::string& accountId, PlayerRecord& record)
{
    // Without the lock, a read on the shared connection could see another thread's uncommitted
    // change.
    std::lock_guard lock(m_mutex);
    return Load(accountId, record);
}

} // namespace gameserver
