#pragma once

#include <cstdint>

namespace VurOzaCore
{

/// A lock's level-file record.
struct LockData
{
    int32_t instanceId = 0;
    /// Colour that opens the lock; -1 for none.
    int32_t matchIndex = -1;
    /// Matches needed to open it; -1 for none.
    int32_t requiredAmount = -1;
    bool RequiresKey = false;

    /// The placed object the record belongs to.
    int32_t InstanceId() const { return instanceId; }
    /// Binds the record to a placed object.
    void ConnectToLevelObject(int32_t newInstanceId) { instanceId = newInstanceId; }
};

} // namespace VurOzaCore
