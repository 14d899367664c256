#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "meta/InventoryItemTypes.h"
#include "meta/OperationTypes.h"

namespace TamselMeta
{

/// Level statistics handed to the level operations and the event managers, by key.
using LevelStatistics = std::map<std::string, int>;

/// The client-operation queue as the meta managers reach it: each call builds one operation,
/// applies it to the local player data at once and, on success, queues it for the game server.
/// game/backend implements it (ClientOperationManager).
class IClientOperationQueue
{
public:
    virtual ~IClientOperationQueue() = default;

    virtual OperationResult ApplyInventoryDeposit(ItemType itemType, std::string_view itemId, std::int32_t amount) = 0;
    /// amount is the positive count to take away.
    virtual OperationResult ApplyInventoryWithdraw(ItemType itemType, std::string_view itemId, std::int32_t amount) = 0;
    virtual OperationResult ApplyInventoryPurchase(std::string_view productId) = 0;
    virtual OperationResult ApplyClaimBundle(std::string_view bundleId) = 0;
    virtual OperationResult ApplyUserDataSet(std::string_view key, std::string_view value) = 0;
    virtual OperationResult ApplySagaLevelComplete(int level, const LevelStatistics& statistics) = 0;
    /// The seed is normally GetCurrentOperationIndex(), the id the operation will get.
    virtual OperationResult ApplyVideoReward(std::string_view placement, int index) = 0;

    /// Sends the queue; onComplete(true) once a valid player state was applied, else false.
    virtual void Flush(std::function<void(bool)> onComplete, RequestType requestType) = 0;
    /// The id the next accepted operation gets.
    virtual std::int32_t GetCurrentOperationIndex() const = 0;
    /// Server-corrected UTC milliseconds since 1970.
    virtual std::int64_t ServerUTCTime() const = 0;
    virtual int QueueSize() const = 0;
};

} // namespace TamselMeta
