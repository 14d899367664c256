#pragma once

#include <array>

#include "engine/core/Vector2.h"

namespace engine
{

class Collider2D;
class GameObject;
class Rigidbody2D;

/// One point of a contact, in world space.
struct ContactPoint2D
{
    Vector2 point;
    /// Points away from the other collider, towards the receiver.
    Vector2 normal;
    /// Negative while the shapes overlap.
    float separation = 0.0f;
};

/// A solid contact as seen by the receiving collider. Pointers are valid for the callback only.
struct Collision2D
{
    static constexpr int MAX_CONTACTS = 2;

    /// The other collider, its body (may be null) and object.
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    /// The receiving collider and its body (may be null).
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
    /// The receiver's velocity minus the other's, at the first contact point, before the impact.
    Vector2 relativeVelocity;
    std::array<ContactPoint2D, MAX_CONTACTS> contacts{};
    int contactCount = 0;

    /// The contact at index; index must be below contactCount.
    const ContactPoint2D& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};

} // namespace engine
