#pragma once

#include <cstdint>
#include <vector>

#include "board/DynamicPlatform.h"

namespace VurOzaCore
{

/// A moving platform's level-file record.
struct DynamicPlatformData
{
    int32_t instanceId = 0;
    bool loop = false;
    bool shortestRotation = false;
    DynamicPlatform::Triggers advanceTrigger = DynamicPlatform::Triggers::Automatic;
    /// Seconds per leg; the level reader makes sure it is above 0.
    float advanceDuration = 0.0f;
    std::vector<DynamicPlatform::Waypoint> waypoints;

    /// The placed object the record belongs to.
    int32_t InstanceId() const { return instanceId; }
    /// Binds the record to a placed object.
    void ConnectToLevelObject(int32_t newInstanceId) { instanceId = newInstanceId; }
};

} // namespace VurOzaCore
