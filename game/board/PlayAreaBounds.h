#pragma once

#include <cstdint>
#include <limits>

namespace VurOzaCore
{

/// The play area's out-of-bounds limits as the level root took them for one frame.
struct PlayAreaBounds
{
    float top = std::numeric_limits<float>::infinity();
    float bottom = -std::numeric_limits<float>::infinity();
    /// Moves on whenever the limits change, so an answer holds while this and the object's world
    /// version stay; 0 for limits nobody tracks.
    std::uint64_t version = 0;

    /// Above the top, or (unless allowBelow) below the bottom.
    bool IsOutside(float y, bool allowBelow) const { return y > top || (!allowBelow && y < bottom); }
};

} // namespace VurOzaCore
