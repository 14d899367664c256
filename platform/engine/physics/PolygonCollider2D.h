#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine
{

/// One or more filled outlines (local space, shifted by the offset). Each path may be concave and of
/// either winding; it is split into convex pieces when set. Paths are filled independently, so a
/// path inside another does not cut a hole.
class PolygonCollider2D : public Collider2D
{
public:
    int GetPathCount() const { return static_cast<int>(m_paths.size()); }
    /// Sets the number of paths; new ones are empty.
    void SetPathCount(int count);
    /// The path at index; empty when out of range.
    const std::vector<Vector2>& GetPath(int index) const;
    /// Replaces the path at index (0 or more), adding empty paths before it when needed.
    void SetPath(int index, std::vector<Vector2> points);
    /// Path 0.
    const std::vector<Vector2>& GetPoints() const { return GetPath(0); }
    /// Makes points the only path.
    void SetPoints(std::vector<Vector2> points);
    int GetTotalPointCount() const;

protected:
    void BuildShapes(ShapeBuilder& builder) const override;

private:
    struct Path
    {
        std::vector<Vector2> points;
        std::vector<std::vector<Vector2>> pieces;
    };

    std::vector<Path> m_paths{1};
};

} // namespace engine
