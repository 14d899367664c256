/*
 * Gives each scene a handle from a shared counter, destroys its roots on teardown and lists them
 * as raw pointers.
 */
#include "engine/core/Scene.h"

#include <atomic>

#include "engine/core/GameObject.h"

namespace engine
{
namespace
{
std::atomic<int> s_nextHandle{1};
}

Scene::Scene(Runtime& runtime, int buildIndex, std::string name)
    : m_runtime(runtime), m_buildIndex(buildIndex), m_name(std::move(name)), m_handle(s_nextHandle.fetch_add(1))
{}

Scene::~Scene()
{
    // Destroys the newest root first; a vector's own destructor promises no order.
    while (!m_roots.empty())
    {
        m_roots.pop_back();
    }
}

std::vector<GameObject*> Scene::GetRootGameObjects() const
{
    std::vector<GameObject*> roots;
    roots.reserve(m_roots.size());
    for (const auto& root : m_roots)
    {
        roots.push_back(root.get());
    }
    return roots;
}

} // namespace engine
