#pragma once

#include <cstdint>

namespace VurOzaCore
{

/// A paint object's level-file record.
struct PaintObjectData
{
    int32_t instanceId = 0;
    int32_t matchIndex = 0;

    /// The placed object the record belongs to.
    int32_t InstanceId() const { return instanceId; }
    /// Binds the record to a placed object.
    void ConnectToLevelObject(int32_t newInstanceId) { instanceId = newInstanceId; }
};

} // namespace VurOzaCore
