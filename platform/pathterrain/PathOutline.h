#pragma once

#include <span>
#include <vector>

#include "engine/core/Vector2.h"
#include "pathterrain/PathPoint.h"

namespace pathterrain
{

/// Samples a path of points into the polyline of its outline.
class PathOutline
{
public:
    /// Samples per cubic segment and per circle-corner arc.
    static constexpr int SEGMENT_SAMPLES = 8;

    /// The outline through positions with their controls (same length); closed joins the last point
    /// to the first. Fewer than two points answer the points themselves.
    static std::vector<engine::Vector2> Build(std::span<const engine::Vector2> positions,
                                              std::span<const PointControl> controls, bool closed);
};

} // namespace pathterrain
