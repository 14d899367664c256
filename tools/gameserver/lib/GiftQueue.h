#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PlayerRecord.h"

namespace gameserver
{

/// A gift for a player: an item bundle of source "Gift" with its message, and whom it is for.
struct Gift
{
    /// Empty: the next player the server answers.
    std::string accountId;
    ItemBundle bundle;

    /// Reads {"account"?, "id"?, "message"?, "items"}: the message is a text or a JSON object (kept as
    /// its text), every item a {"type", "id", "amount"} with a positive 32-bit amount. None, with the
    /// reason in `error`, for anything else.
    static std::optional<Gift> Read(std::string_view text, std::string* error);
};

/// The gifts waiting for their players' next request; used from the server's worker threads.
class GiftQueue
{
public:
    /// Queues the gift; one without an id gets "gift-<n>", n counting up from the first number.
    void Push(Gift gift);
    /// Moves every gift for that account (and those for anyone) into the record's bundles; a gift
    /// whose id the record already holds is dropped.
    void DeliverTo(PlayerRecord& record);
    std::size_t Size();
    /// Ids stay distinct across restarts when the server seeds this from its clock.
    void SetFirstNumber(std::int64_t firstNumber);

private:
    std::mutex m_mutex;
    std::vector<Gift> m_gifts;
    std::int64_t m_next = 1;
};

} // namespace gameserver
