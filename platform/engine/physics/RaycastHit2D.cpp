/*
 * Finds a hit's body through its collider, answering null when there is none.
 */
#include "engine/physics/RaycastHit2D.h"

#include "engine/physics/Collider2D.h"

namespace engine
{

Rigidbody2D* RaycastHit2D::GetRigidbody() const
{
    Collider2D* hit = collider.Get();
    return hit ? hit->GetAttachedRigidbody() : nullptr;
}

} // namespace engine
