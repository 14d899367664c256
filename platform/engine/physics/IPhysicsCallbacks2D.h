#pragma once

namespace engine
{

class Collider2D;
struct Collision2D;

/// Implemented by components that want contact callbacks. After each physics step they are sent to
/// every component (enabled or not) on the collider's object and, when different, on its rigid body's
/// object. The arguments are valid for the call only; a receiver or collider destroyed by an earlier
/// callback gets no further calls.
class IPhysicsCallbacks2D
{
public:
    virtual ~IPhysicsCallbacks2D() = default;

    /// other began to overlap one of our colliders, one of the two being a trigger.
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    /// other still overlaps after a later step.
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    /// other stopped overlapping, or one of the two was disabled.
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    /// A solid contact began; the contact points and relative velocity are those of its first step.
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    /// A solid contact ended (no contact points).
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
};

} // namespace engine
