#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine
{

class GameObject;
class Transform;
class Runtime;

/// Base of everything attached to a GameObject. Made only through GameObject::AddComponent; the
/// constructor runs before the component is attached, so set-up belongs in Awake.
///
/// Callbacks (all optional): Awake once when the object is first active in the hierarchy;
/// OnEnable / OnDisable whenever "active and enabled" changes; Start once before the first
/// Update/FixedUpdate; Update, LateUpdate, FixedUpdate per frame or fixed step; OnDestroy when
/// destruction takes effect (only for awoken components). A component only costs per frame for the
/// per-frame callbacks it overrides: the base Update/LateUpdate/FixedUpdate unsubscribe the component
/// from that phase when they run, so never call them from an override.
class Component : public Object
{
public:
    Component();
    ~Component() override;

    /// The owning object; valid from attachment until the component is deleted.
    GameObject& GetGameObject() const { return *m_gameObject; }
    Transform& GetTransform() const;
    Runtime& GetRuntime() const;

    bool IsEnabled() const { return m_enabled; }
    /// Enables or disables; OnEnable/OnDisable fire on changes while the object is active.
    /// Disabling does not stop routines (deactivating the object does).
    virtual void SetEnabled(bool enabled);
    /// Enabled, and the object is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// The first component of type T on the same object (see GameObject::GetComponent).
    template <class T>
    T* GetComponent() const;
    /// The first component of type T on this object or its descendants (see GameObject).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    /// The first component of type T on this object or its ancestors (see GameObject).
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    /// Starts a routine owned by this component: it runs at once up to its first wait, and is
    /// destroyed when the object is deactivated or destroyed. Answers an empty handle (with an
    /// error logged) when the object is inactive.
    Coroutine StartCoroutine(Routine routine);
    /// Stops one of this component's routines; its frames are destroyed (at once, or after the
    /// current resumption when it stops itself). An empty or finished handle is ignored.
    void StopCoroutine(const Coroutine& coroutine);
    /// Stops every routine this component started.
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    /// The object (or an ancestor) got a new parent.
    virtual void OnTransformParentChanged();
    /// A direct child was added or removed.
    virtual void OnTransformChildrenChanged();

protected:
    /// For UI components: a setting or content that sizes or places rects changed.
    void LayoutInputChanged() const;

private:
    friend class GameObject;
    friend class Runtime;
    friend class RoutineScheduler;

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enableDelivered = false;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_inBuild = false;
    std::uint8_t m_frameCallbacks = 0;
    /// Cleared by the base transform callbacks: moving a pooled object skips what does not listen.
    bool m_hearsParentChanged = true;
    bool m_hearsChildrenChanged = true;
    std::array<int, 3> m_frameSlots{-1, -1, -1};
    int m_routineCount = 0;
};

} // namespace engine

#include "engine/core/GameObject.h"
