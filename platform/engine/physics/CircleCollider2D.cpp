/*
 * Describes one circle at the local origin; the builder applies offset and scale.
 */
#include "engine/physics/CircleCollider2D.h"

namespace engine
{

void CircleCollider2D::SetRadius(float radius)
{
    m_radius = radius;
    MarkShapesChanged();
}

void CircleCollider2D::BuildShapes(ShapeBuilder& builder) const
{
    builder.AddCircle(Vector2::Zero(), m_radius);
}

} // namespace engine
