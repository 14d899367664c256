#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "EventStore.h"
#include "PlayerRecord.h"

struct sqlite3;

namespace gameserver
{

/// A store purchase the platform told the server of.
struct Receipt
{
    std::string receiptId;
    std::string accountId;
    std::string productId;
    std::int64_t timeMillis = 0;
};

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
    /// Records the receipt and changes its account's record in one transaction; nothing (no change)
    /// when the receipt was recorded before.
    std::optional<PlayerRecord> ChangeForReceipt(const Receipt& receipt,
                                                 const std::function<void(PlayerRecord&, bool isNew)>& change);
    /// The account's record, when it exists.
    bool Find(const std::string& accountId, PlayerRecord& record);
    /// The receipts recorded for the account.
    int ReceiptCount(const std::string& accountId);
    /// The event tables of the same database: used inside `change`, their writes join its transaction.
    EventStore& Events() { return *m_events; }

private:
    /// One transaction: the receipt (when given) is inserted first; false when it exists.
    bool Transact(const std::string& accountId, const Receipt* receipt,
                  const std::function<void(PlayerRecord&, bool isNew)>& change, PlayerRecord& committed);
    bool InsertReceipt(const Receipt& receipt);
    void Execute(const char* sql);
    bool Load(const std::string& accountId, PlayerRecord& record);
    void Store(const PlayerRecord& record);

    sqlite3* m_db = nullptr;
    std::unique_ptr<EventStore> m_events;
    std::mutex m_mutex;
};

} // namespace gameserver
