#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace engine
{

class Collider2D;
class Rigidbody2D;

/// The result of a ray or line cast; false when nothing was hit.
struct RaycastHit2D
{
    Vector2 point;
    /// The surface normal at the point.
    Vector2 normal;
    /// Distance from the origin to the point.
    float distance = 0.0f;
    /// Where along the cast the point lies, 0 at the origin and 1 at the end.
    float fraction = 0.0f;
    Ref<Collider2D> collider;

    explicit operator bool() const { return collider != nullptr; }
    /// The hit collider's body, or null.
    Rigidbody2D* GetRigidbody() const;
};

} // namespace engine
