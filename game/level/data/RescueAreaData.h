#pragma once

#include <cstdint>

namespace VurOzaCore
{

/// A rescue area's level-file record: which arrivals it counts.
struct RescueAreaData
{
    int32_t instanceId = 0;
    bool countMatchable = false;
    bool countRescuable = false;

    /// The placed object the record belongs to.
    int32_t InstanceId() const { return instanceId; }
    /// Binds the record to a placed object.
    void ConnectToLevelObject(int32_t newInstanceId) { instanceId = newInstanceId; }
};

} // namespace VurOzaCore
