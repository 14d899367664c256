#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine
{

/// An open line of two-sided segments through its points (local space, shifted by the offset).
class EdgeCollider2D : public Collider2D
{
public:
    EdgeCollider2D();

    const std::vector<Vector2>& GetPoints() const { return m_points; }
    /// Replaces the line; fewer than two points give no segments.
    void SetPoints(std::vector<Vector2> points);
    int GetPointCount() const { return static_cast<int>(m_points.size()); }

protected:
    void BuildShapes(ShapeBuilder& builder) const override;

private:
    std::vector<Vector2> m_points;
};

} // namespace engine
