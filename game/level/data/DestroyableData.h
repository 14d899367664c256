#pragma once

#include <cstdint>

namespace VurOzaCore
{

/// A destroyable's level-file record.
struct DestroyableData
{
    int32_t instanceId = 0;
    bool destroyedByMatch = false;
    /// The destroyable's colour; -1 for none.
    int32_t matchIndex = -1;

    /// The placed object the record belongs to.
    int32_t InstanceId() const { return instanceId; }
    /// Binds the record to a placed object.
    void ConnectToLevelObject(int32_t newInstanceId) { instanceId = newInstanceId; }
};

} // namespace VurOzaCore
