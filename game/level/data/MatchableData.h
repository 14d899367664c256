#pragma once

#include <cstdint>

namespace VurOzaCore
{

/// A placed ball's level-file record. Unlike the other records a new one is chained.
struct MatchableData
{
    int32_t instanceId = 0;
    /// The ball's colour index.
    int32_t matchableId = 0;
    bool isChained = true;
    bool isMagic = false;

    /// The placed object the record belongs to.
    int32_t InstanceId() const { return instanceId; }
    /// Binds the record to a placed object.
    void ConnectToLevelObject(int32_t newInstanceId) { instanceId = newInstanceId; }
};

} // namespace VurOzaCore
