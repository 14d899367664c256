#pragma once

#include "engine/physics/Collider2D.h"

namespace engine
{

/// A rectangle of the given size centred on the offset, turned and scaled with the transform.
class BoxCollider2D : public Collider2D
{
public:
    Vector2 GetSize() const { return m_size; }
    void SetSize(Vector2 size);

protected:
    void BuildShapes(ShapeBuilder& builder) const override;

private:
    Vector2 m_size = Vector2::One();
};

} // namespace engine
