#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine
{

class GameObject;
class Runtime;

/// A loaded scene: owns its root objects. The runtime holds the active scene and the persistent
/// one ("DontDestroyOnLoad"); a scene load replaces the active one, so never keep a Scene& across it
/// (compare GetHandle() instead).
class Scene
{
public:
    Scene(Runtime& runtime, int buildIndex, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& GetName() const { return m_name; }
    /// The build index it was registered under; -1 for the start-up and persistent scenes.
    int GetBuildIndex() const { return m_buildIndex; }
    /// A number unique to this scene instance within the run.
    int GetHandle() const { return m_handle; }
    bool IsLoaded() const { return m_loaded; }
    Runtime& GetRuntime() const { return m_runtime; }

    std::size_t RootCount() const { return m_roots.size(); }
    GameObject& GetRootAt(std::size_t index) const { return *m_roots[index]; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class Runtime;
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;

    Runtime& m_runtime;
    int m_buildIndex;
    std::string m_name;
    int m_handle;
    bool m_loaded = false;
    std::vector<std::unique_ptr<GameObject>> m_roots;
};

} // namespace engine
