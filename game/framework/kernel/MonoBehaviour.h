#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace Vantu
{

namespace Managers
{
class UpdateManager;
}

/// The base of the game's components. Per-frame work is opt-in: a component gets OnUpdate and
/// OnLateUpdate only after registering with the frame loop (UpdateManager), which stops all of it
/// while the application is paused. Subclasses set up in OnAwake/OnStart, not the engine's
/// Awake/Start, and never override the engine's Update/LateUpdate.
class MonoBehaviour : public engine::Component
{
public:
    MonoBehaviour() = default;
    /// Leaves every frame-loop list it is still in, so the loop never calls a deleted component.
    ~MonoBehaviour() override;

    /// Joins the Update phase at its end; no-op when already registered.
    void RegisterUpdate();
    /// Joins the Update phase at its front (runs before earlier entries); no-op when registered.
    void RegisterHighPriorityUpdate();
    /// Leaves the Update phase; no-op when not registered.
    void UnregisterUpdate();
    /// Joins the LateUpdate phase at its end; no-op when already registered.
    void RegisterLateUpdate();
    /// Joins the LateUpdate phase at its front; no-op when already registered.
    void RegisterHighPriorityLateUpdate();
    /// Leaves the LateUpdate phase; no-op when not registered.
    void UnregisterLateUpdate();

    /// Stops the calls of a registered phase but keeps the component's place in its order, for a
    /// component with nothing to do for a while (a sleeping ball). It still counts as registered:
    /// Register resumes it, Unregister ends it. No-op when not registered or already suspended.
    void SuspendUpdate();
    /// Puts a suspended component back at its place; no-op unless suspended.
    void ResumeUpdate();
    void SuspendLateUpdate();
    void ResumeLateUpdate();

protected:
    /// Called once when the component is created (first active in the hierarchy).
    virtual void OnAwake() {}
    /// Called once before the component's first frame.
    virtual void OnStart() {}
    /// Called each frame in the Update phase while registered.
    virtual void OnUpdate() {}
    /// Called each frame in the LateUpdate phase while registered.
    virtual void OnLateUpdate() {}

    void Awake() final { OnAwake(); }
    void Start() final { OnStart(); }
    /// Leaves both phases. Overrides that replace this step take over the bookkeeping.
    void OnDestroy() override;

private:
    friend class Managers::UpdateManager;

    /// One phase's registration: its flag, and while suspended the place to go back to.
    struct Registration
    {
        bool registered = false;
        bool suspended = false;
        std::int64_t place = 0;
    };
    void Join(Registration& registration, bool late, bool highPriority);
    void Leave(Registration& registration, bool late);
    void Suspend(Registration& registration, bool late);
    void Resume(Registration& registration, bool late);

    Registration m_update;
    Registration m_lateUpdate;
    // How many frame-loop list entries point here (direct registrations may add several).
    int m_frameLoopEntries = 0;
};

} // namespace Vantu
