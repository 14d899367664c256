/*
 * Starts as a flat line from -0.5 to 0.5 on x and has its shapes rebuilt whenever its points are
 * replaced.
 */
#include "engine/physics/EdgeCollider2D.h"

namespace engine
{

EdgeCollider2D::EdgeCollider2D() : m_points{{-0.5f, 0.0f}, {0.5f, 0.0f}} {}

void EdgeCollider2D::SetPoints(std::vector<Vector2> points)
{
    m_points = std::move(points);
    MarkShapesChanged();
}

void EdgeCollider2D::BuildShapes(ShapeBuilder& builder) const
{
    builder.AddEdges(m_points);
}

} // namespace engine
