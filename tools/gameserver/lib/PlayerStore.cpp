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
    Execute("CREATE TABLE IF NOT EXISTS receipts (receipt TEXT PRIMARY KEY, account TEXT NOT NULL, "
            "product TEXT NOT NULL, time INTEGER NOT NULL)");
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
    PlayerRecord committed;
    Transact(accountId, nullptr, change, committed);
    return committed;
}

std::optional<PlayerRecord> PlayerStore::ChangeForReceipt(const Receipt& receipt,
                                                          const std::function<void(PlayerRecord&, bool isNew)>& change)
{
    PlayerRecord committed;
    if (!Transact(receipt.accountId, &receipt, change, committed))
    {
        return std::nullopt;
    }
    return committed;
}

bool PlayerStore::InsertReceipt(const Receipt& receipt)
{
    Statement insert =
        Prepare(m_db, "INSERT OR IGNORE INTO receipts (receipt, account, product, time) VALUES (?, ?, ?, ?)");
    for (const auto& [index, text] :
         {std::pair{1, &receipt.receiptId}, std::pair{2, &receipt.accountId}, std::pair{3, &receipt.productId}})
    {
        sqlite3_bind_text(insert.get(), index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    }
    sqlite3_bind_int64(insert.get(), 4, receipt.timeMillis);
    if (sqlite3_step(insert.get()) != SQLITE_DONE)
    {
        throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(m_db));
    }
    return sqlite3_changes(m_db) == 1;
}

bool PlayerStore::Transact(const std::string& accountId, const Receipt* receipt,
                           const std::function<void(PlayerRecord&, bool isNew)>& change, PlayerRecord& committed)
{
    std::lock_guard lock(m_mutex);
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
        change(record, isNew);
        Store(record);
        Execute("COMMIT");
        committed = std::move(record);
        return true;
    }
    catch (...)
    {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

int PlayerStore::ReceiptCount(const std::string& accountId)
{
    std::lock_guard lock(m_mutex);
    Statement count = Prepare(m_db, "SELECT COUNT(*) FROM receipts WHERE account = ?");
    sqlite3_bind_text(count.get(), 1, accountId.data(), static_cast<int>(accountId.size()), SQLITE_TRANSIENT);
    return sqlite3_step(count.get()) == SQLITE_ROW ? sqlite3_column_int(count.get(), 0) : 0;
}

bool PlayerStore::Find(const std::string& accountId, PlayerRecord& record)
{
    std::lock_guard lock(m_mutex);
    return Load(accountId, record);
}

} // namespace gameserver
