#pragma once

#include "engine/physics/Collider2D.h"

namespace engine
{

/// A circle about the offset; under non-uniform scale the larger axis sets the radius.
class CircleCollider2D : public Collider2D
{
public:
    float GetRadius() const { return m_radius; }
    void SetRadius(float radius);

protected:
    void BuildShapes(ShapeBuilder& builder) const override;

private:
    float m_radius = 0.5f;
};

} // namespace engine
