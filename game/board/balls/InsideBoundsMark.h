#pragma once

#include <cstdint>

#include "engine/core/Transform.h"

namespace VurOzaCore
{

/// Remembers that an object was found inside the play area's bounds, as of the bounds' version
/// (PlayAreaBounds::version) and the object's world version. While neither moves on, the
/// object is still inside, so the per-frame out-of-bounds walks skip what rests or stands still.
class InsideBoundsMark
{
public:
    /// Whether the object was found inside under these bounds and has not moved since; never for
    /// bounds version 0 (a root that does not track its bounds).
    bool StillInside(std::uint64_t boundsVersion, const engine::Transform& transform) const
    {
        return boundsVersion != 0 && boundsVersion == m_boundsVersion && transform.GetWorldVersion() == m_worldVersion;
    }
    /// The object was just found inside under these bounds.
    void Inside(std::uint64_t boundsVersion, const engine::Transform& transform)
    {
        m_boundsVersion = boundsVersion;
        m_worldVersion = transform.GetWorldVersion();
    }

private:
    std::uint64_t m_boundsVersion = 0;
    std::uint64_t m_worldVersion = 0;
};

} // namespace VurOzaCore
