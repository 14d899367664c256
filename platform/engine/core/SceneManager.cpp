/*
 * Queues scene loads and carries them out later in one pass. A request finds its entry, pairs it
 * with an AsyncOperation and waits in m_pending until ProcessPending hands the entry to Load. Load
 * destroys the active scene's roots, makes the new scene, runs its builder and then tells the
 * servers and listeners. Pending requests point straight into m_entries, which works because a map
 * keeps its nodes in place and registered entries are not erased.
 */
#include "engine/core/SceneManager.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine
{

SceneManager::SceneManager(Runtime& runtime)
    : m_runtime(runtime),
      m_active(std::make_unique<Scene>(runtime, -1, "")),
      m_persistent(std::make_unique<Scene>(runtime, -1, "DontDestroyOnLoad"))
{
    m_active->m_loaded = true;
    m_persistent->m_loaded = true;
}

SceneManager::~SceneManager() = default;

bool SceneManager::RegisterScene(int buildIndex, std::string name, SceneBuilder builder)
{
    // Names must be unique as well as indices, or a lookup by name would depend on which index
    // comes first.
    if (buildIndex < 0 || m_entries.contains(buildIndex) || FindEntry(name))
    {
        Log::Error(fmt::format("Scene {} '{}' refused: the index is negative or the index or name is taken", buildIndex,
                               name));
        return false;
    }
    m_entries.emplace(buildIndex, Entry{buildIndex, std::move(name), std::move(builder)});
    return true;
}

bool SceneManager::HasScene(int buildIndex) const
{
    return FindEntry(buildIndex) != nullptr;
}

std::string SceneManager::GetSceneNameByBuildIndex(int buildIndex) const
{
    const Entry* entry = FindEntry(buildIndex);
    return entry != nullptr ? entry->name : std::string();
}

bool SceneManager::HasScene(std::string_view name) const
{
    return FindEntry(name) != nullptr;
}

const SceneManager::Entry* SceneManager::FindEntry(int buildIndex) const
{
    auto it = m_entries.find(buildIndex);
    return it == m_entries.end() ? nullptr : &it->second;
}

const SceneManager::Entry* SceneManager::FindEntry(std::string_view name) const
{
    for (const auto& [index, entry] : m_entries)
    {
        if (entry.name == name)
        {
            return &entry;
        }
    }
    return nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::Request(const Entry* entry, std::string_view what)
{
    if (!entry)
    {
        Log::Error(fmt::format("Scene {} cannot be loaded: it is not registered", what));
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    // Two requests in one frame both queue and both run in order, so the later one ends up active.
    m_pending.push_back({entry, operation});
    return operation;
}

bool SceneManager::LoadScene(int buildIndex)
{
    return Request(FindEntry(buildIndex), std::to_string(buildIndex)) != nullptr;
}

bool SceneManager::LoadScene(std::string_view name)
{
    return Request(FindEntry(name), fmt::format("'{}'", name)) != nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex)
{
    return Request(FindEntry(buildIndex), std::to_string(buildIndex));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name)
{
    return Request(FindEntry(name), fmt::format("'{}'", name));
}

void SceneManager::DontDestroyOnLoad(GameObject& object)
{
    if (object.GetParent())
    {
        Log::Warning("DontDestroyOnLoad only works for root objects: '" + object.GetName() + "' has a parent");
        return;
    }
    Scene& from = object.GetScene();
    if (&from == m_persistent.get())
    {
        return;
    }
    auto it = std::find_if(from.m_roots.begin(), from.m_roots.end(),
                           [&object](const auto& root) { return root.get() == &object; });
    // Ownership is taken out before the erase, which then drops only an empty pointer; the object
    // keeps its address.
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.m_roots.erase(it);
    m_persistent->m_roots.push_back(std::move(owned));
    object.SetSceneRecursive(*m_persistent);
}

int SceneManager::AddSceneLoadedListener(std::function<void(Scene&)> listener)
{
    int handle = m_nextListener++;
    m_listeners.emplace_back(handle, std::move(listener));
    return handle;
}

void SceneManager::RemoveSceneLoadedListener(int handle)
{
    std::erase_if(m_listeners, [handle](const auto& entry) { return entry.first == handle; });
}

void SceneManager::ProcessPending()
{
    // Loads requested while a scene builds wait for the next frame.
    std::vector<Pending> pending = std::move(m_pending);
    // A moved-from vector is only promised to be valid, not empty, and builders may add requests
    // during the loop.
    m_pending.clear();
    for (Pending& request : pending)
    {
        Load(*request.entry);
        // Also reached when the builder threw a std::exception, since Load catches it.
        request.operation->Complete();
    }
}

void SceneManager::Load(const Entry& entry)
{
    // Destroying one root can change m_roots or take another root with it, so the walk uses a list
    // of Refs and skips those that have become null.
    std::vector<Ref<GameObject>> roots;
    for (const auto& root : m_active->m_roots)
    {
        roots.emplace_back(root.get());
    }
    for (const Ref<GameObject>& root : roots)
    {
        if (GameObject* object = root.Get())
        {
            m_runtime.DestroyGameObjectNow(*object);
        }
    }
    m_active->m_loaded = false;
    m_active = std::make_unique<Scene>(m_runtime, entry.buildIndex, entry.name);
    m_active->m_loaded = true;
    // Set before the builder runs, so TimeSinceLevelLoad already counts from this load while
    // objects are being built.
    m_runtime.m_time.m_levelLoadTime = m_runtime.m_time.m_time;
    {
        Runtime::BuildScope scope(m_runtime);
        try
        {
            if (entry.builder)
            {
                entry.builder(*m_active);
            }
        }
        catch (const std::exception& e)
        {
            // The scene stays active with whatever was built before the throw, and servers and
            // listeners are still told.
            Log::Exception(fmt::format("Scene '{}' failed to build: {}", entry.name, e.what()));
        }
    }
    Scene& loaded = *m_active;
    m_runtime.ForEachServer([&loaded](EngineServer& server) { server.OnSceneLoaded(loaded); });
    // Iterating a copy lets a listener add or remove listeners: one added now first hears the next
    // load, one removed now may still be called in this pass.
    auto listeners = m_listeners;
    for (auto& [handle, listener] : listeners)
    {
        listener(loaded);
    }
}

void SceneManager::Shutdown()
{
    for (Scene* scene : {m_active.get(), m_persistent.get()})
    {
        // The loop ends only because DestroyGameObjectNow takes the root out of the scene; the
        // count is read again each time, as one destruction may remove or add others.
        while (scene->RootCount() > 0)
        {
            m_runtime.DestroyGameObjectNow(scene->GetRootAt(scene->RootCount() - 1));
        }
    }
}

} // namespace engine
