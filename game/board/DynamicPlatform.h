#pragma once

#include <cstdint>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace VurOzaCore
{

/// A moving platform. Only the types its level-file record uses so far.
class DynamicPlatform
{
public:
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
};

} // namespace VurOzaCore
