/*
 * Describes the box to the builder as a four-corner polygon about the local origin.
 */
#include "engine/physics/BoxCollider2D.h"

#include <array>

namespace engine
{

void BoxCollider2D::SetSize(Vector2 size)
{
    m_size = size;
    MarkShapesChanged();
}

void BoxCollider2D::BuildShapes(ShapeBuilder& builder) const
{
    Vector2 half = m_size * 0.5f;
    // Size (2, 1) gives corners from (-1, -0.5) to (1, 0.5).
    std::array<Vector2, 4> corners{Vector2{-half.x, -half.y}, Vector2{half.x, -half.y}, Vector2{half.x, half.y},
                                   Vector2{-half.x, half.y}};
    builder.AddPolygon(corners);
}

} // namespace engine
