#pragma once

#include <cstdint>

namespace VurOzaCore
{

/// A portal's level-file record: the pair id and which end this is.
struct PortalData
{
    int32_t instanceId = 0;
    bool entrance = false;
    int32_t portalID = 0;

    /// The placed object the record belongs to.
    int32_t InstanceId() const { return instanceId; }
    /// Binds the record to a placed object.
    void ConnectToLevelObject(int32_t newInstanceId) { instanceId = newInstanceId; }
};

} // namespace VurOzaCore
