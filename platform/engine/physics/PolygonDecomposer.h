#pragma once

#include <span>
#include <vector>

#include "engine/core/Vector2.h"

namespace engine
{

/// Splits a simple polygon outline (either winding, concave allowed) into convex pieces small enough
/// for Box2D: ear clipping, then merging neighbouring pieces while they stay convex and within
/// MAX_VERTICES.
class PolygonDecomposer
{
public:
    /// Box2D's per-polygon vertex limit.
    static constexpr int MAX_VERTICES = 8;

    /// The convex pieces of the outline, each counter-clockwise with 3 to MAX_VERTICES vertices.
    /// Duplicate and collinear points are dropped first. A degenerate outline (fewer than three
    /// distinct corners or no area) answers no pieces; a self-intersecting one answers the pieces
    /// found before clipping got stuck, with a logged warning.
    static std::vector<std::vector<Vector2>> Decompose(std::span<const Vector2> outline);

    /// The signed area of a closed outline: positive when counter-clockwise.
    static float SignedArea(std::span<const Vector2> outline);
};

} // namespace engine
