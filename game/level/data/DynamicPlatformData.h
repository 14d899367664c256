#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace VurOzaCore
{

/// A moving platform's level-file record.
struct DynamicPlatformData
{
    /// When the platform moves to its next waypoint.
    enum class Triggers : int32_t
    {
        Automatic = 0,
        AfterMove = 1,
    };

    /// One pose of the platform, relative to its start pose; all zeros stands for the start pose.
    struct Waypoint
    {
        engine::Vector3 position;
        /// Added to the start scale.
        engine::Vector2 scale;
        /// Degrees added to the start angle.
        float rotation = 0.0f;
    };

    int32_t instanceId = 0;
    bool loop = false;
    bool shortestRotation = false;
    Triggers advanceTrigger = Triggers::Automatic;
    /// Seconds per leg; the level reader makes sure it is above 0.
    float advanceDuration = 0.0f;
    std::vector<Waypoint> waypoints;

    /// The placed object the record belongs to.
    int32_t InstanceId() const { return instanceId; }
    /// Binds the record to a placed object.
    void ConnectToLevelObject(int32_t newInstanceId) { instanceId = newInstanceId; }
};

} // namespace VurOzaCore
