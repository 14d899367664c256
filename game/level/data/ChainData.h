#pragma once

#include <cstdint>

namespace VurOzaCore
{

/// A chain's level-file record; the anchors are instance ids of placed objects.
struct ChainData
{
    int32_t instanceId = 0;
    bool needsToDestroyBoth = false;
    bool unlinkBoth = false;
    int32_t anchorOne = 0;
    int32_t anchorTwo = 0;

    /// The placed object the record belongs to.
    int32_t InstanceId() const { return instanceId; }
    /// Binds the record to a placed object.
    void ConnectToLevelObject(int32_t newInstanceId) { instanceId = newInstanceId; }
};

} // namespace VurOzaCore
