#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/Clock.h"
#include "engine/core/EngineServer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeKey.h"

namespace engine
{

struct RuntimeOptions
{
    /// The read-only app folder (resources live in its "resources" folder).
    std::string dataPath = "data";
    /// The writable folder that survives restarts.
    std::string persistentDataPath = "userdata";
    /// The real monotonic clock (the window) instead of the manual one (tests, headless).
    bool realClock = false;
    /// No window; servers that draw or poll devices stay quiet.
    bool headless = true;
    /// Seeds GetRandom().
    std::uint64_t seed = 0;
};

/// The engine: objects, scenes, time, routines, assets and servers of one run. Tests make a fresh
/// one per case and step it. Main thread only.
///
/// Frame order (Step): servers' OnInput; pending Starts; fixed steps while fixed time lags game time
/// (each: FixedUpdate, servers' OnFixedStep, fixed-update waits); pending Starts; Update, servers'
/// OnUpdate; routines; LateUpdate, servers' OnLateUpdate; due destroys, then scene loads; servers'
/// OnRender; end-of-frame waits, servers' OnEndOfFrame; the frame count advances.
class Runtime
{
public:
    explicit Runtime(RuntimeOptions options = {});
    /// Ends the run: OnApplicationQuit (unless Quit ran), destroys every object, then the servers.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The most recently made runtime still alive, for code with no object at hand; null when none.
    static Runtime* Current();

    const RuntimeOptions& GetOptions() const { return m_options; }
    bool IsHeadless() const { return m_options.headless; }
    Time& GetTime() { return m_time; }
    const Time& GetTime() const { return m_time; }
    Application& GetApplication() { return m_application; }
    SceneManager& GetSceneManager() { return m_sceneManager; }
    AssetRegistry& GetAssets() { return m_assets; }
    TemplateRegistry& GetTemplates() { return m_templates; }
    const Resources& GetResources() const { return m_resources; }
    Random& GetRandom() { return m_random; }
    RoutineScheduler& GetRoutines() { return m_routines; }
    /// The manual clock, or null with a real clock.
    ManualClock* GetManualClock() { return m_manualClock; }

    /// A new active object under parent, or a root of the scene being built / the active scene.
    GameObject& CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
    /// Builds a template under parent; its components are awoken after the whole tree is built.
    GameObject& Instantiate(const Template& source, Transform* parent = nullptr);
    /// Builds a template and places its root at a world position and rotation.
    GameObject& Instantiate(const Template& source, Transform* parent, Vector3 position, Quaternion rotation);
    /// Builds a registered template by name; null (with an error) when unknown.
    GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);

    /// Destroys a game object (with its children), a component or an asset after this frame's update
    /// phases, or once delay seconds of game time have passed. Until then it stays alive and Refs
    /// still read it. Null and already-destroyed objects are ignored; a Transform is refused.
    void Destroy(Object* object, float delay = 0.0f);
    /// Destroys now (OnDisable, OnDestroy, then deletion). Never from the object's own callbacks or
    /// routines while they still use it: use Destroy there.
    void DestroyImmediate(Object* object);
    /// Whether object has a pending Destroy.
    bool IsDestroyPending(const Object& object) const;

    /// Starts a routine owned by the runtime: only StopCoroutine or shutdown end it.
    Coroutine StartCoroutine(Routine routine) { return m_routines.Start(nullptr, std::move(routine)); }
    void StopCoroutine(const Coroutine& coroutine) { m_routines.Stop(coroutine); }

    /// Every component that is a T in the active and persistent scenes, in hierarchy order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;

    /// Runs one frame. With the manual clock, dt seconds of real time pass first; with the real
    /// clock dt is ignored and the clock is read.
    void Step(float dt = 1.0f / 60.0f);
    /// Runs frames frames of dt each.
    void RunFrames(int frames, float dt = 1.0f / 60.0f);
    /// Runs frames of dt until seconds of frame time have passed (at least one frame when seconds > 0).
    void RunFor(float seconds, float dt = 1.0f / 60.0f);
    /// Runs frames until predicate holds (checked before each frame) or timeoutSeconds of frame time
    /// have passed; answers whether it holds.
    bool RunUntil(const std::function<bool()>& predicate, float timeoutSeconds, float dt = 1.0f / 60.0f);

    /// Reports a change that can move a UI layout at object: its rect values, place in the
    /// hierarchy, activation or components, or a setting or content that sizes its rect. The UI
    /// server listens, to lay out again only what depends on the object.
    void MarkLayoutChanged(GameObject& object)
    {
        if (m_layoutListener)
        {
            m_layoutListener(object);
        }
    }
    /// Sets the receiver of MarkLayoutChanged (empty: none).
    void SetLayoutListener(std::function<void(GameObject&)> listener) { m_layoutListener = std::move(listener); }
    /// Counts the changes that can move a physics shape: any transform made dirty and any layer
    /// changed. The physics walks its bodies and colliders again only after it moved.
    void MarkPlacementChanged() { ++m_placementChanges; }
    std::uint64_t PlacementChanges() const { return m_placementChanges; }

    /// The server of type T, made on first use (from Runtime& when it takes one).
    template <class T>
        requires std::derived_from<T, EngineServer>
    T& GetServer();
    /// The server of type T if it exists.
    template <class T>
        requires std::derived_from<T, EngineServer>
    T* FindServer() const;

    /// Defers Awake/OnEnable of components added while it lives to its end (templates, scenes).
    class BuildScope
    {
    public:
        explicit BuildScope(Runtime& runtime);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Runtime& m_runtime;
    };

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;
    friend class Application;
    friend class RoutineScheduler;
    friend class AssetRegistry;

    enum FramePhase : std::uint8_t
    {
        UPDATE = 0,
        LATE_UPDATE = 1,
        FIXED_UPDATE = 2,
    };
    struct PendingDestroy
    {
        Ref<Object> object;
        double dueTime;
    };
    /// A component's dynamic type and a lookup type it is not.
    struct CastMiss
    {
        const std::type_info* type;
        TypeKey target;
        bool operator==(const CastMiss&) const = default;
    };
    struct CastMissHash
    {
        std::size_t operator()(const CastMiss& miss) const
        {
            return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(miss.type) * 0x9E3779B97F4A7C15ull ^
                                            reinterpret_cast<std::uintptr_t>(miss.target));
        }
    };
    struct ActivationChange
    {
        Ref<Component> component;
        bool active;
    };
    struct ServerSlot
    {
        TypeKey type = nullptr;
        EngineServer* server = nullptr;
    };

    static std::size_t ServerSlotOf(TypeKey type, std::size_t mask)
    {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    }
    void AddServer(TypeKey type, std::unique_ptr<EngineServer> server);
    /// Rebuilds m_serverSlots from m_serverKeys and m_servers.
    void IndexServers();
    void PlaceServer(TypeKey type, EngineServer& server);

    // Lifecycle, called by GameObject and Component.
    void OnComponentAttached(Component& component);
    /// A new value for GameObject::ComponentsVersion, never handed out before by this runtime.
    std::uint64_t NewComponentsVersion() { return ++m_componentsVersion; }
    void RefreshActivation(GameObject& root);
    void DeliverActivation(Component& component);
    void DeliverDeactivation(Component& component);
    void OnComponentEnabledChanged(Component& component);
    void QueueStart(Component& component);
    void EndBuild();
    void NotifyParentChanged(GameObject& object, GameObject* oldParent, GameObject* newParent);
    void NotifyChildrenChanged(GameObject& parent);
    /// Calls callback on the live components of m_transformListeners from first on, then drops them.
    void CallTransformListeners(std::size_t first, void (Component::*callback)());

    // Destruction.
    void DestroyNow(Object& object);
    void DestroyGameObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void TeardownTree(GameObject& object);
    void Unsubscribe(Component& component);
    /// Puts an enabled component back into the phases it still takes part in.
    void Resubscribe(Component& component);
    /// Drops a component that is being deleted from the frame lists and the scheduler.
    void Forget(Component& component);
    /// Ends a component already taken out of its object (a replaced transform).
    void DestroyDetached(std::unique_ptr<Component> component);
    void NotifyDestroyed(Object& object);
    void NotifyDestroyed(Component& component);
    void NotifyDestroyed(GameObject& object);
    void ProcessDestroys();

    // Frame.
    void RunFrame();
    void RunStarts();
    void RunFixedSteps();
    void RunPhase(FramePhase phase);
    void CompactPhase(FramePhase phase);
    template <class F>
    void ForEachServer(F&& call);
    /// Visits the objects of the active and persistent scenes depth first.
    template <class F>
    void ForEachObject(bool includeInactive, F&& visit) const;
    template <class F>
    static void ForEachObjectIn(const GameObject& object, bool includeInactive, F&& visit);
    template <class F>
    static void ForEachComponentIn(const GameObject& object, bool includeInactive, F&& visit);
    /// Calls call on every awoken component of an active object (pause, focus, quit).
    void Broadcast(const std::function<void(Component&)>& call);
    bool IsDestroyPendingNow(const Component& component) const;

    RuntimeOptions m_options;
    std::unique_ptr<Clock> m_clock;
    ManualClock* m_manualClock = nullptr;
    Time m_time;
    Application m_application;
    Random m_random;
    Resources m_resources;
    std::vector<std::unique_ptr<EngineServer>> m_servers;
    /// m_serverKeys[i] is the type of m_servers[i].
    std::vector<TypeKey> m_serverKeys;
    /// The servers by type, open addressed (a power of two, at most half full): scripts look servers
    /// up many times a frame, and this costs a multiply and a compare or two where a map hashed a
    /// type name.
    std::vector<ServerSlot> m_serverSlots;
    AssetRegistry m_assets;
    TemplateRegistry m_templates;
    RoutineScheduler m_routines;
    SceneManager m_sceneManager;
    std::vector<Component*> m_phaseLists[3];
    bool m_phaseHoles[3] = {false, false, false};
    std::vector<Ref<Component>> m_pendingStarts;
    std::vector<PendingDestroy> m_pendingDestroys;
    std::vector<Ref<Component>> m_buildComponents;
    /// Shared by nested activation walks and transform notifications, each using the tail it
    /// appended: activating a pooled object reuses the storage instead of allocating.
    std::vector<ActivationChange> m_activationChanges;
    std::vector<Ref<Component>> m_transformListeners;
    int m_buildDepth = 0;
    std::uint64_t m_componentsVersion = 0;
    std::function<void(GameObject&)> m_layoutListener;
    std::uint64_t m_placementChanges = 0;
    /// Failed lookup casts: objects whose components change (a pooled ball gaining its limiter)
    /// ask the same questions of the same component types again.
    std::unordered_set<CastMiss, CastMissHash> m_castMisses;
    /// Objects whose OnDisable/OnDestroy are running, so re-entrant destroys and activations skip them.
    std::unordered_set<const Object*> m_destroying;
    Runtime* m_previous = nullptr;
};

template <class T>
    requires std::derived_from<T, EngineServer>
T& Runtime::GetServer()
{
    if (T* existing = FindServer<T>())
    {
        return *existing;
    }
    std::unique_ptr<T> server;
    if constexpr (std::is_constructible_v<T, Runtime&>)
    {
        server = std::make_unique<T>(*this);
    }
    else
    {
        server = std::make_unique<T>();
    }
    T& result = *server;
    AddServer(TypeKeyOf<T>(), std::move(server));
    return result;
}

template <class T>
    requires std::derived_from<T, EngineServer>
T* Runtime::FindServer() const
{
    if (m_serverSlots.empty())
    {
        return nullptr;
    }
    const TypeKey type = TypeKeyOf<T>();
    const std::size_t mask = m_serverSlots.size() - 1;
    for (std::size_t i = ServerSlotOf(type, mask);; i = (i + 1) & mask)
    {
        const ServerSlot& slot = m_serverSlots[i];
        if (slot.type == type)
        {
            return static_cast<T*>(slot.server);
        }
        if (slot.type == nullptr)
        {
            return nullptr;
        }
    }
}

template <class F>
void Runtime::ForEachServer(F&& call)
{
    for (std::size_t i = 0; i < m_servers.size(); ++i)
    {
        call(*m_servers[i]);
    }
}

template <class F>
void Runtime::ForEachObjectIn(const GameObject& object, bool includeInactive, F&& visit)
{
    if (!includeInactive && !object.ActiveInHierarchy())
    {
        return;
    }
    visit(object);
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
    {
        ForEachObjectIn(object.GetChildAt(i), includeInactive, visit);
    }
}

template <class F>
void Runtime::ForEachComponentIn(const GameObject& object, bool includeInactive, F&& visit)
{
    ForEachObjectIn(object, includeInactive, [&visit](const GameObject& node) {
        for (std::size_t i = 0; i < node.ComponentCount(); ++i)
        {
            visit(node.GetComponentAt(i));
        }
    });
}

template <class F>
void Runtime::ForEachObject(bool includeInactive, F&& visit) const
{
    for (const Scene* scene : {&m_sceneManager.GetActiveScene(), &m_sceneManager.GetPersistentScene()})
    {
        for (std::size_t i = 0; i < scene->RootCount(); ++i)
        {
            ForEachObjectIn(scene->GetRootAt(i), includeInactive, visit);
        }
    }
}

template <class T>
std::vector<T*> Runtime::FindObjectsOfType(bool includeInactive) const
{
    std::vector<T*> out;
    ForEachObject(includeInactive, [&out](const GameObject& object) { object.GetComponents(out); });
    return out;
}

template <class T>
T* Runtime::FindObjectOfType(bool includeInactive) const
{
    std::vector<T*> all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

} // namespace engine
