/*
 * Owns the clock, scenes, servers, routines and assets, and drives them frame by frame. Step
 * advances a manual clock and RunFrame then calls servers, components and routines in a fixed
 * order, with destruction between late update and rendering. Component callbacks may create,
 * disable or destroy anything, so the loops here work on weak handles, on indices into growing
 * lists and on slots that are emptied first and compacted later. State flags are set before the
 * callback they belong to, which keeps nested calls from delivering it twice.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine
{
namespace
{
// The newest runtime; each one remembers its predecessor in m_previous, so nested runtimes behave
// like a stack.
Runtime* s_current = nullptr;

std::unique_ptr<Clock> MakeClock(bool real)
{
    if (real)
    {
        return std::make_unique<RealClock>();
    }
    return std::make_unique<ManualClock>();
}

constexpr std::uint8_t ALL_FRAME_CALLBACKS = 0b111;

// Must be a power of two: IndexServers only doubles it, and PlaceServer uses size minus one as a
// bit mask.
constexpr std::size_t MIN_SERVER_SLOTS = 32;

// Fixed steps are due when fixed time trails game time by a whole step; the slack absorbs the
// rounding of summed frame times.
constexpr double FIXED_STEP_SLACK = 1e-9;
} // namespace

// Members are built in declaration order, so m_options has to come before m_clock, and m_clock
// before m_manualClock and m_time. With a real clock the dynamic_cast gives null, which later
// tells Step that there is nothing to advance.
Runtime::Runtime(RuntimeOptions options)
    : m_options(std::move(options)),
      m_clock(MakeClock(m_options.realClock)),
      m_manualClock(dynamic_cast<ManualClock*>(m_clock.get())),
      m_time(*m_clock),
      m_application(*this, m_options.dataPath, m_options.persistentDataPath),
      m_random(m_options.seed),
      m_resources(m_options.dataPath),
      m_assets(*this),
      m_routines(*this),
      m_sceneManager(*this),
      m_previous(s_current)
{
    s_current = this;
}

Runtime::~Runtime()
{
    // Quit is dispatched while scenes, routines, assets and servers all still exist. Servers go
    // last, so the earlier stages can still call them.
    m_application.DispatchQuit();
    m_sceneManager.Shutdown();
    m_routines.Clear();
    m_assets.Clear();
    while (!m_servers.empty())
    {
        // Servers are destroyed newest first. Each leaves the list and the index before its
        // destructor runs at the end of the turn, so that code can look up older servers but no
        // longer finds its own.
        std::unique_ptr<EngineServer> server = std::move(m_servers.back());
        m_servers.pop_back();
        m_serverKeys.pop_back();
        IndexServers();
    }
    if (s_current == this)
    {
        s_current = m_previous;
    }
}

Runtime* Runtime::Current()
{
    return s_current;
}

void Runtime::AddServer(TypeKey type, std::unique_ptr<EngineServer> server)
{
    m_serverKeys.push_back(type);
    m_servers.push_back(std::move(server));
    // The table stays at most half full. 16 servers fit in 32 slots; the 17th makes 34 exceed 32,
    // and IndexServers rebuilds with 64.
    if (m_servers.size() * 2 > m_serverSlots.size())
    {
        IndexServers();
    }
    else
    {
        PlaceServer(type, *m_servers.back());
    }
}

void Runtime::IndexServers()
{
    std::size_t size = MIN_SERVER_SLOTS;
    while (m_servers.size() * 2 > size)
    {
        size *= 2;
    }
    m_serverSlots.assign(size, ServerSlot{});
    for (std::size_t i = 0; i < m_servers.size(); ++i)
    {
        PlaceServer(m_serverKeys[i], *m_servers[i]);
    }
}

// Linear probing: a taken slot sends the search to the next one, wrapping at the end. It
// terminates because at least half of the slots are free. A second server of the same type does
// not replace the first but lands further along.
void Runtime::PlaceServer(TypeKey type, EngineServer& server)
{
    const std::size_t mask = m_serverSlots.size() - 1;
    std::size_t i = ServerSlotOf(type, mask);
    while (m_serverSlots[i].type != nullptr)
    {
        i = (i + 1) & mask;
    }
    m_serverSlots[i] = {type, &server};
}

GameObject& Runtime::CreateGameObject(std::string name, Transform* parent)
{
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    // The reference is taken before the unique_ptr moves into the parent's children or the scene's
    // roots, which own the object from then on.
    GameObject& created = *object;
    if (parent)
    {
        GameObject& parentObject = parent->GetGameObject();
        created.m_parent = &parentObject;
        created.m_scene = parentObject.m_scene;
        // RefreshActivation compares against this stored state, so a new child must begin with its
        // parent's effective value.
        created.m_activeInHierarchy = parentObject.m_activeInHierarchy;
        parentObject.m_children.push_back(std::move(object));
    }
    else
    {
        Scene& scene = m_sceneManager.GetActiveScene();
        created.m_scene = &scene;
        scene.m_roots.push_back(std::move(object));
    }
    return created;
}

GameObject& Runtime::Instantiate(const Template& source, Transform* parent)
{
    // Holds back activation until the builder has finished, so that Awake sees the complete tree.
    // A template instantiated inside another builder waits for the outermost scope.
    BuildScope scope(*this);
    if (!source.build)
    {
        Log::Error("Template '" + source.name + "' has no builder; making an empty object");
        return CreateGameObject(source.name, parent);
    }
    return source.build(*this, parent);
}

GameObject& Runtime::Instantiate(const Template& source, Transform* parent, Vector3 position, Quaternion rotation)
{
    // This outer scope keeps the depth above zero when the inner Instantiate returns, so position
    // and rotation are set before any Awake of the build runs.
    BuildScope scope(*this);
    GameObject& root = Instantiate(source, parent);
    root.GetTransform().SetPositionAndRotation(position, rotation);
    return root;
}

GameObject* Runtime::Instantiate(std::string_view templateName, Transform* parent)
{
    const Template* source = m_templates.Find(templateName);
    if (!source)
    {
        Log::Error(fmt::format("No template named '{}'", templateName));
        return nullptr;
    }
    return &Instantiate(*source, parent);
}

Runtime::BuildScope::BuildScope(Runtime& runtime) : m_runtime(runtime)
{
    ++m_runtime.m_buildDepth;
}

Runtime::BuildScope::~BuildScope()
{
    if (--m_runtime.m_buildDepth == 0)
    {
        m_runtime.EndBuild();
    }
}

void Runtime::EndBuild()
{
    // The list is moved out first, because a callback below may start another build that fills
    // m_buildComponents again.
    std::vector<Ref<Component>> built = std::move(m_buildComponents);
    m_buildComponents.clear();
    // All flags are cleared before the first callback. Otherwise an Awake that enables or disables
    // a sibling from the same build would have that change held back.
    for (const Ref<Component>& ref : built)
    {
        if (Component* component = ref.Get())
        {
            component->m_inBuild = false;
        }
    }
    for (const Ref<Component>& ref : built)
    {
        if (Component* component = ref.Get())
        {
            DeliverActivation(*component);
        }
    }
}

// ---- lifecycle -------------------------------------------------------------------------------

void Runtime::OnComponentAttached(Component& component)
{
    // A new component is entered in all three phases. RunPhase removes it from a phase when it
    // finds that phase's bit cleared after a call.
    component.m_frameCallbacks = ALL_FRAME_CALLBACKS;
    for (int phase = 0; phase < 3; ++phase)
    {
        component.m_frameSlots[static_cast<std::size_t>(phase)] = static_cast<int>(m_phaseLists[phase].size());
        m_phaseLists[phase].push_back(&component);
    }
    if (m_buildDepth > 0)
    {
        component.m_inBuild = true;
        m_buildComponents.emplace_back(&component);
        return;
    }
    DeliverActivation(component);
}

void Runtime::RefreshActivation(GameObject& root)
{
    // Callbacks may refresh another subtree: each call owns the tail it appended to the shared
    // buffer, reads it by index (the buffer may grow) and drops it when done.
    const std::size_t first = m_activationChanges.size();
    // The whole subtree gets its new state before any callback runs, so callbacks see a consistent
    // tree. An object is active only if it and all its ancestors are; parents are recorded before
    // their children.
    auto visit = [this](auto& self, GameObject& object, bool parentActive) -> void {
        const bool active = object.m_activeSelf && parentActive;
        if (active == object.m_activeInHierarchy)
        {
            // Below an object whose state holds, every state holds too.
            return;
        }
        object.m_activeInHierarchy = active;
        if (object.GetTransform().IsRectTransform())
        {
            MarkLayoutChanged(object);
        }
        for (const auto& component : object.m_components)
        {
            m_activationChanges.push_back({component.get(), active});
        }
        for (const auto& child : object.m_children)
        {
            self(self, *child, active);
        }
    };
    GameObject* parent = root.GetParent();
    // A root object has no parent to switch it off and counts as standing under an active one.
    visit(visit, root, parent ? parent->m_activeInHierarchy : true);
    const std::size_t last = m_activationChanges.size();
    for (std::size_t i = first; i < last; ++i)
    {
        // A component destroyed by an earlier callback reads null here and is skipped.
        Component* component = m_activationChanges[i].component.Get();
        if (!component)
        {
            continue;
        }
        // The recorded state only chooses the direction. Both deliver methods check the current
        // state again, so a change undone by an earlier callback does not produce a stale OnEnable
        // or OnDisable.
        if (m_activationChanges[i].active)
        {
            DeliverActivation(*component);
        }
        else
        {
            DeliverDeactivation(*component);
        }
    }
    m_activationChanges.resize(first);
}

// Brings a component up to date with its object: Awake once in its life, OnEnable once per
// enabling, then a place in the queue for Start. Calling it again without a change does nothing.
// Components still being built or in the middle of destruction are left alone.
void Runtime::DeliverActivation(Component& component)
{
    if (component.m_inBuild || !component.m_gameObject->m_activeInHierarchy || IsDestroyPendingNow(component))
    {
        return;
    }
    // Awake and OnEnable may destroy the component at once, so it is touched afterwards only if
    // this handle still holds.
    Ref<Component> alive(&component);
    if (!component.m_awoken)
    {
        component.m_awoken = true;
        component.Awake();
        if (!alive)
        {
            return;
        }
    }
    // Awake may have disabled the component, deactivated its object or already led to a nested
    // delivery, so all three conditions are read after it.
    if (component.m_enabled && !component.m_enableDelivered && component.m_gameObject->m_activeInHierarchy)
    {
        // Set before OnEnable: if the callback disables the component again, DeliverDeactivation
        // then knows that an OnDisable is owed.
        component.m_enableDelivered = true;
        Resubscribe(component);
        component.OnEnable();
        if (alive && component.m_enableDelivered)
        {
            QueueStart(component);
        }
    }
}

void Runtime::DeliverDeactivation(Component& component)
{
    bool objectActive = component.m_gameObject->m_activeInHierarchy;
    // OnDisable answers only an OnEnable that was delivered, so a component that was never enabled
    // does not hear it.
    if (component.m_enableDelivered && !(component.m_enabled && objectActive))
    {
        component.m_enableDelivered = false;
        Ref<Component> alive(&component);
        component.OnDisable();
        if (!alive)
        {
            return;
        }
    }
    // Disabling just the component leaves its routines running; they stop when the object becomes
    // inactive.
    if (!component.m_gameObject->m_activeInHierarchy)
    {
        m_routines.StopAll(component);
    }
}

void Runtime::OnComponentEnabledChanged(Component& component)
{
    if (component.GetTransform().IsRectTransform())
    {
        MarkLayoutChanged(component.GetGameObject());
    }
    // During a build only the final m_enabled counts, and EndBuild reads it later.
    if (component.m_inBuild)
    {
        return;
    }
    if (component.m_enabled)
    {
        DeliverActivation(component);
    }
    else
    {
        DeliverDeactivation(component);
    }
}

void Runtime::QueueStart(Component& component)
{
    // Start runs once in a component's life, and m_startQueued prevents a second entry when it is
    // switched off and on before that.
    if (component.m_started || component.m_startQueued)
    {
        return;
    }
    component.m_startQueued = true;
    m_pendingStarts.emplace_back(&component);
}

void Runtime::NotifyParentChanged(GameObject& object, GameObject* oldParent, GameObject* newParent)
{
    // Listeners from the whole moved subtree are gathered before the first call, because a
    // callback may rearrange the very children being walked.
    const std::size_t first = m_transformListeners.size();
    auto collect = [this](auto& self, GameObject& node) -> void {
        for (const auto& component : node.m_components)
        {
            if (component->m_awoken && component->m_hearsParentChanged)
            {
                m_transformListeners.emplace_back(component.get());
            }
        }
        for (const auto& child : node.m_children)
        {
            self(self, *child);
        }
    };
    collect(collect, object);
    CallTransformListeners(first, &Component::OnTransformParentChanged);
    // The old parent hears of the change before the new one; null stands for the scene root and is
    // skipped.
    for (GameObject* parent : {oldParent, newParent})
    {
        if (parent)
        {
            NotifyChildrenChanged(*parent);
        }
    }
}

void Runtime::NotifyChildrenChanged(GameObject& parent)
{
    const std::size_t first = m_transformListeners.size();
    for (const auto& component : parent.m_components)
    {
        if (component->m_awoken && component->m_hearsChildrenChanged)
        {
            m_transformListeners.emplace_back(component.get());
        }
    }
    CallTransformListeners(first, &Component::OnTransformChildrenChanged);
}

void Runtime::CallTransformListeners(std::size_t first, void (Component::*callback)())
{
    // A callback may move other objects and append behind last; those calls drop their own tail.
    const std::size_t last = m_transformListeners.size();
    for (std::size_t i = first; i < last; ++i)
    {
        if (Component* component = m_transformListeners[i].Get())
        {
            (component->*callback)();
        }
    }
    m_transformListeners.resize(first);
}

void Runtime::Broadcast(const std::function<void(Component&)>& call)
{
    // The targets are collected first, so components created or woken during the broadcast are not
    // called, and those destroyed in the meantime are skipped.
    std::vector<Ref<Component>> targets;
    ForEachObject(false, [&targets](const GameObject& object) {
        for (const auto& component : object.m_components)
        {
            if (component->m_awoken)
            {
                targets.emplace_back(component.get());
            }
        }
    });
    for (const Ref<Component>& ref : targets)
    {
        if (Component* component = ref.Get())
        {
            call(*component);
        }
    }
}

// ---- destruction -----------------------------------------------------------------------------

void Runtime::Destroy(Object* object, float delay)
{
    if (!object || !object->IsAlive())
    {
        return;
    }
    if (dynamic_cast<Transform*>(object))
    {
        Log::Error("Destroying a Transform is not allowed; destroy its GameObject instead ('" + object->GetName() +
                   "')");
        return;
    }
    // A negative delay counts as zero. Requested at time 2.0 with a delay of 0.5, the target goes
    // in the first frame whose game time reaches 2.5; game time stands still at time scale 0, and
    // so does the delay.
    m_pendingDestroys.push_back({Ref<Object>(object), m_time.m_time + std::max(0.0f, delay)});
}

void Runtime::DestroyImmediate(Object* object)
{
    if (!object || !object->IsAlive())
    {
        return;
    }
    DestroyNow(*object);
}

// Includes requests whose delay is still running, whereas IsDestroyPendingNow covers only a
// destruction in progress.
bool Runtime::IsDestroyPending(const Object& object) const
{
    return std::any_of(m_pendingDestroys.begin(), m_pendingDestroys.end(),
                       [&object](const PendingDestroy& entry) { return entry.object.Get() == &object; });
}

bool Runtime::IsDestroyPendingNow(const Component& component) const
{
    return m_destroying.contains(&component.GetGameObject()) || m_destroying.contains(&component);
}

void Runtime::ProcessDestroys()
{
    const double now = m_time.m_time;
    // The size is read each turn, so a Destroy without delay called from OnDisable or OnDestroy is
    // carried out in this same pass.
    for (std::size_t i = 0; i < m_pendingDestroys.size(); ++i)
    {
        if (m_pendingDestroys[i].dueTime > now)
        {
            continue;
        }
        // The entry is emptied before the target is destroyed: callbacks may grow the vector and
        // move its elements, and the empty entry is what the final erase looks for. That erase
        // also drops requests whose target died in another way.
        Ref<Object> target = std::exchange(m_pendingDestroys[i].object, nullptr);
        if (Object* object = target.Get())
        {
            DestroyNow(*object);
        }
    }
    std::erase_if(m_pendingDestroys, [](const PendingDestroy& entry) { return !entry.object; });
}

void Runtime::DestroyNow(Object& object)
{
    if (auto* gameObject = dynamic_cast<GameObject*>(&object))
    {
        DestroyGameObjectNow(*gameObject);
    }
    else if (auto* component = dynamic_cast<Component*>(&object))
    {
        DestroyComponentNow(*component);
    }
    else if (auto* asset = dynamic_cast<Asset*>(&object))
    {
        m_assets.Remove(*asset);
    }
    else
    {
        Log::Error("Cannot destroy '" + object.GetName() + "': not a game object, component or asset");
    }
}

// First runs the callbacks while the tree is intact, then marks everything destroyed and tells the
// servers, and only then frees the memory. Callbacks may call Destroy methods themselves, so every
// stage checks what is left.
void Runtime::DestroyGameObjectNow(GameObject& object)
{
    // A second request for the same object from within its own callbacks ends here.
    if (!m_destroying.insert(&object).second)
    {
        return;
    }
    Ref<GameObject> alive(&object);
    std::vector<Ref<Component>> components;
    ForEachComponentIn(object, true, [&components](Component& component) { components.emplace_back(&component); });
    // All components receive OnDisable before the first OnDestroy, so an OnDestroy finds the whole
    // tree already disabled.
    for (const Ref<Component>& ref : components)
    {
        if (Component* component = ref.Get(); component && component->m_enableDelivered)
        {
            component->m_enableDelivered = false;
            component->OnDisable();
        }
    }
    for (const Ref<Component>& ref : components)
    {
        if (Component* component = ref.Get())
        {
            m_routines.StopAll(*component);
            if (component->m_awoken)
            {
                component->OnDestroy();
            }
        }
    }
    m_destroying.erase(&object);
    // A callback may have destroyed this object along with an ancestor; the address was just used
    // as a key and is not followed past this point.
    if (!alive)
    {
        return;
    }
    TeardownTree(object);
    auto& owner = object.SiblingList();
    auto it = std::find_if(owner.begin(), owner.end(), [&object](const auto& entry) { return entry.get() == &object; });
    // Ownership leaves the sibling list before the object is freed, so code run by destructors
    // does not meet a half-dead entry. The parent pointer has to be read before reset, as it lives
    // in the object.
    std::unique_ptr<GameObject> owned = std::move(*it);
    owner.erase(it);
    GameObject* parent = object.m_parent;
    owned.reset();
    if (parent)
    {
        NotifyChildrenChanged(*parent);
    }
}

// Works from the leaves up: children, then components, then the object itself. Servers are told
// after the mark is set but while the memory is still valid, so they can use the reference to drop
// their own records.
void Runtime::TeardownTree(GameObject& object)
{
    for (const auto& child : object.m_children)
    {
        TeardownTree(*child);
    }
    for (const auto& component : object.m_components)
    {
        Forget(*component);
        component->MarkDestroyed();
        NotifyDestroyed(*component);
    }
    object.MarkDestroyed();
    NotifyDestroyed(object);
}

// Follows the same stages as DestroyGameObjectNow for a single component: guard, OnDisable,
// routines, OnDestroy, then removal from its object.
void Runtime::DestroyComponentNow(Component& component)
{
    if (dynamic_cast<Transform*>(&component))
    {
        Log::Error("Destroying a Transform is not allowed; destroy its GameObject instead");
        return;
    }
    if (!m_destroying.insert(&component).second)
    {
        return;
    }
    Ref<Component> alive(&component);
    if (component.m_enableDelivered)
    {
        component.m_enableDelivered = false;
        component.OnDisable();
    }
    if (alive)
    {
        m_routines.StopAll(component);
        if (component.m_awoken)
        {
            component.OnDestroy();
        }
    }
    m_destroying.erase(&component);
    if (!alive)
    {
        return;
    }
    GameObject& object = component.GetGameObject();
    auto it = std::find_if(object.m_components.begin(), object.m_components.end(),
                           [&component](const auto& entry) { return entry.get() == &component; });
    std::unique_ptr<Component> owned = std::move(*it);
    object.m_components.erase(it);
    object.m_componentsVersion = NewComponentsVersion();
    DestroyDetached(std::move(owned));
}

// Takes ownership, so the component is freed on return, after the servers have heard of it.
void Runtime::DestroyDetached(std::unique_ptr<Component> component)
{
    Forget(*component);
    component->MarkDestroyed();
    NotifyDestroyed(*component);
}

void Runtime::Forget(Component& component)
{
    Unsubscribe(component);
    // Needed even after the earlier StopAll, because OnDestroy may have started a routine since.
    m_routines.StopAll(component);
}

void Runtime::Unsubscribe(Component& component)
{
    for (int phase = 0; phase < 3; ++phase)
    {
        int& slot = component.m_frameSlots[static_cast<std::size_t>(phase)];
        if (slot >= 0)
        {
            // The slot is emptied, not erased, since RunPhase may be walking this list and other
            // components store their indices into it. CompactPhase closes the gap later.
            m_phaseLists[phase][static_cast<std::size_t>(slot)] = nullptr;
            m_phaseHoles[phase] = true;
            slot = -1;
        }
    }
}

void Runtime::Resubscribe(Component& component)
{
    for (int phase = 0; phase < 3; ++phase)
    {
        int& slot = component.m_frameSlots[static_cast<std::size_t>(phase)];
        if (slot < 0 && (component.m_frameCallbacks & (1u << phase)) != 0)
        {
            // A returning component goes to the end of the list, so it does not regain its earlier
            // place in the call order.
            slot = static_cast<int>(m_phaseLists[phase].size());
            m_phaseLists[phase].push_back(&component);
        }
    }
}

void Runtime::NotifyDestroyed(Object& object)
{
    ForEachServer([&object](EngineServer& server) { server.OnObjectDestroyed(object); });
}

void Runtime::NotifyDestroyed(Component& component)
{
    ForEachServer([&component](EngineServer& server) { server.OnComponentDestroyed(component); });
}

void Runtime::NotifyDestroyed(GameObject& object)
{
    ForEachServer([&object](EngineServer& server) { server.OnGameObjectDestroyed(object); });
}

// ---- frame -----------------------------------------------------------------------------------

void Runtime::Step(float dt)
{
    // With the real clock dt is ignored and the frame takes whatever time has passed.
    if (m_manualClock)
    {
        m_manualClock->Advance(dt);
    }
    RunFrame();
}

void Runtime::RunFrames(int frames, float dt)
{
    for (int i = 0; i < frames; ++i)
    {
        Step(dt);
    }
}

void Runtime::RunFor(float seconds, float dt)
{
    RunUntil([] { return false; }, seconds, dt);
}

bool Runtime::RunUntil(const std::function<bool()>& predicate, float timeoutSeconds, float dt)
{
    // Without a positive step a manual clock would not reach the timeout and the loop could run
    // forever. Written as a negation, the test also catches NaN.
    if (m_manualClock && !(dt > 0.0f))
    {
        Log::Error(fmt::format("RunUntil refused: step {} must be above 0 with the manual clock", dt));
        return predicate();
    }
    // The slack forgives rounding in the summed times. If each frame adds 0.25, a timeout of 1
    // ends after four frames, not five.
    const double end = m_time.m_unscaledTime + timeoutSeconds - FIXED_STEP_SLACK;
    while (!predicate())
    {
        if (m_time.m_unscaledTime >= end)
        {
            return false;
        }
        Step(dt);
    }
    return true;
}

void Runtime::RunFrame()
{
    const double reading = m_clock->Now();
    // A clock that runs backwards gives a frame of zero length, not a negative one.
    const double unscaled = std::max(0.0, reading - m_time.m_lastReading);
    m_time.m_lastReading = reading;
    m_time.m_unscaledDeltaTime = unscaled;
    m_time.m_unscaledTime += unscaled;
    // The cap applies before the scale: a frame of 0.5 with a maximum of 0.1 and a scale of 2
    // advances game time by 0.2, while the unscaled values keep the full 0.5.
    m_time.m_deltaTime = std::min(unscaled, static_cast<double>(m_time.m_maximumDeltaTime)) * m_time.m_timeScale;
    m_time.m_time += m_time.m_deltaTime;
    // A running mean over about eight frames; the first frame seeds it.
    m_time.m_smoothDeltaTime = m_time.m_frameCount == 0
                                   ? m_time.m_deltaTime
                                   : m_time.m_smoothDeltaTime + (m_time.m_deltaTime - m_time.m_smoothDeltaTime) / 8.0;
    m_routines.BeginFrame();

    ForEachServer([](EngineServer& server) { server.OnInput(); });
    // Runs before the fixed steps so that Start precedes a component's first FixedUpdate, and
    // again after them for components enabled during those steps, ahead of Update.
    RunStarts();
    RunFixedSteps();
    RunStarts();
    RunPhase(UPDATE);
    ForEachServer([](EngineServer& server) { server.OnUpdate(); });
    m_routines.ResumeFramePhase();
    RunPhase(LATE_UPDATE);
    ForEachServer([](EngineServer& server) { server.OnLateUpdate(); });
    // Due objects leave before OnRender, so servers do not draw them in this frame.
    ProcessDestroys();
    m_sceneManager.ProcessPending();
    ForEachServer([](EngineServer& server) { server.OnRender(); });
    m_routines.ResumeEndOfFramePhase();
    ForEachServer([](EngineServer& server) { server.OnEndOfFrame(); });
    // Raised last, so the count is still 0 throughout the first frame, which the smoothing above
    // depends on.
    ++m_time.m_frameCount;
}

void Runtime::RunStarts()
{
    // Start may enable further components; they are appended and started in this same pass.
    for (std::size_t i = 0; i < m_pendingStarts.size(); ++i)
    {
        Component* component = m_pendingStarts[i].Get();
        if (!component)
        {
            continue;
        }
        // Cleared even if Start is not called now. A component disabled while waiting drops out of
        // the queue and is queued again by its next OnEnable.
        component->m_startQueued = false;
        if (!component->m_started && component->m_enableDelivered)
        {
            component->m_started = true;
            component->Start();
        }
    }
    m_pendingStarts.clear();
}

void Runtime::RunFixedSteps()
{
    // Runs as many whole steps as game time allows: with a step of 0.02 and 0.05 elapsed, two
    // steps run and 0.01 carries over. The loop ends only if m_fixedDeltaTime is above zero.
    while (m_time.m_fixedTime + m_time.m_fixedDeltaTime <= m_time.m_time + FIXED_STEP_SLACK)
    {
        // Copied so that servers receive the same length that fixed time moved by, even if a
        // FixedUpdate changes the setting.
        const float step = m_time.m_fixedDeltaTime;
        m_time.m_fixedTime += step;
        m_time.m_inFixedStep = true;
        RunPhase(FIXED_UPDATE);
        ForEachServer([step](EngineServer& server) { server.OnFixedStep(step); });
        m_routines.ResumeFixedPhase();
        m_time.m_inFixedStep = false;
    }
}

void Runtime::RunPhase(FramePhase phase)
{
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << phase);
    std::vector<Component*>& list = m_phaseLists[phase];
    // Components added during the phase lie beyond count and wait for its next run.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        Component* component = list[i];
        if (component && !component->m_enableDelivered)
        {
            // Disabled and inactive components (pooled objects, hidden icons) wait outside the
            // lists, so a frame costs what is enabled; enabling puts them back.
            list[i] = nullptr;
            component->m_frameSlots[phase] = -1;
            m_phaseHoles[phase] = true;
            continue;
        }
        // An enabled component that has not had its Start keeps its slot and is passed over for
        // now.
        if (!component || !component->m_started)
        {
            continue;
        }
        switch (phase)
        {
        case UPDATE: component->Update(); break;
        case LATE_UPDATE: component->LateUpdate(); break;
        case FIXED_UPDATE: component->FixedUpdate(); break;
        }
        // The list may have grown (reallocated) or lost this entry during the call.
        if (m_phaseLists[phase][i] == component && !(component->m_frameCallbacks & bit))
        {
            m_phaseLists[phase][i] = nullptr;
            component->m_frameSlots[phase] = -1;
            m_phaseHoles[phase] = true;
        }
    }
    CompactPhase(phase);
}

// Closes the gaps in one pass and keeps the call order: from A, empty, B the entry B moves to slot
// 1 and its stored index follows. It moves entries, so it runs after the walk over the list, not
// during it.
void Runtime::CompactPhase(FramePhase phase)
{
    if (!m_phaseHoles[phase])
    {
        return;
    }
    m_phaseHoles[phase] = false;
    std::vector<Component*>& list = m_phaseLists[phase];
    std::size_t write = 0;
    for (std::size_t read = 0; read < list.size(); ++read)
    {
        if (Component* component = list[read])
        {
            component->m_frameSlots[phase] = static_cast<int>(write);
            list[write++] = component;
        }
    }
    list.resize(write);
}

} // namespace engine
