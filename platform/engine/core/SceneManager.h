#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"

namespace engine
{

class GameObject;
class Runtime;
class Scene;

/// Builds a scene's objects (Runtime::CreateGameObject puts them into the scene being loaded).
using SceneBuilder = std::function<void(Scene& scene)>;

/// Scenes by build index and name, and loading them at the end of the frame.
class SceneManager
{
public:
    explicit SceneManager(Runtime& runtime);
    ~SceneManager();

    /// Registers a scene; an index or name already taken is refused with an error.
    bool RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    bool HasScene(int buildIndex) const;
    bool HasScene(std::string_view name) const;
    int SceneCountInBuildSettings() const { return static_cast<int>(m_entries.size()); }
    /// The name of the scene registered under buildIndex, or an empty string when there is none.
    std::string GetSceneNameByBuildIndex(int buildIndex) const;

    /// Replaces the active scene at the end of this frame's update phases: every object of the old
    /// scene is destroyed (persistent objects stay), then the builder runs. Unknown scenes are refused
    /// with an error and answer false.
    bool LoadScene(int buildIndex);
    bool LoadScene(std::string_view name);
    /// Like LoadScene; the answer completes once the new scene is built (null when unknown).
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    /// Whether a load waits for the end of the frame.
    bool IsLoadPending() const { return !m_pending.empty(); }

    Scene& GetActiveScene() const { return *m_active; }
    /// The scene of objects that survive loads.
    Scene& GetPersistentScene() const { return *m_persistent; }
    /// Moves a root object (with its children) into the persistent scene. Non-root objects are
    /// refused with a warning.
    void DontDestroyOnLoad(GameObject& object);

    /// Calls listener after each scene load; answers a handle for RemoveSceneLoadedListener.
    int AddSceneLoadedListener(std::function<void(Scene&)> listener);
    void RemoveSceneLoadedListener(int handle);

private:
    friend class Runtime;

    struct Entry
    {
        int buildIndex;
        std::string name;
        SceneBuilder builder;
    };
    struct Pending
    {
        const Entry* entry;
        std::shared_ptr<AsyncOperation> operation;
    };

    const Entry* FindEntry(int buildIndex) const;
    const Entry* FindEntry(std::string_view name) const;
    std::shared_ptr<AsyncOperation> Request(const Entry* entry, std::string_view what);
    /// Runs the requested loads (end of frame).
    void ProcessPending();
    void Load(const Entry& entry);
    /// Destroys both scenes' objects (shutdown).
    void Shutdown();

    Runtime& m_runtime;
    std::map<int, Entry> m_entries;
    std::vector<Pending> m_pending;
    std::unique_ptr<Scene> m_active;
    std::unique_ptr<Scene> m_persistent;
    std::vector<std::pair<int, std::function<void(Scene&)>>> m_listeners;
    int m_nextListener = 1;
};

} // namespace engine
