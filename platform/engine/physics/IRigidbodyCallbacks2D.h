#pragma once

namespace engine
{

/// Implemented by components that want to know when the rigid body on their object wakes. The
/// physics learns each body's state once a step; a call that wakes a body from outside the step
/// (a velocity, a force, a teleport, WakeUp, a new body) tells at once. Sent to every component of
/// the body's object, enabled or not. A component that stops its per-frame work while the body
/// sleeps takes it up again here; falling asleep is not reported, as the work sees it itself.
class IRigidbodyCallbacks2D
{
public:
    virtual ~IRigidbodyCallbacks2D() = default;

    /// The body was asleep (or had just been made) and is awake now.
    virtual void OnBecameAwake() = 0;
};

} // namespace engine
