/*
 * Keeps an object's components, children and flags in step with the runtime. A change to the
 * component list takes a new version, which makes the cached lookups stale, before the runtime is
 * told of the attachment. The transform stays in slot 0 throughout, even when it is replaced.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Runtime.h"

namespace engine
{

GameObject::GameObject(Runtime& runtime, std::string name) : Object(std::move(name)), m_runtime(&runtime)
{
    // Placed directly, not through Attach, which reads GetTransform and would find m_transform
    // still null.
    auto transform = std::make_unique<Transform>();
    transform->m_gameObject = this;
    transform->SetName(GetName());
    m_transform = transform.get();
    m_components.push_back(std::move(transform));
    m_componentsVersion = runtime.NewComponentsVersion();
}

GameObject::~GameObject()
{
    // Children go first, newest to oldest, while this object's own components still exist.
    while (!m_children.empty())
    {
        m_children.pop_back();
    }
    // Objects deleted without the destroy path (a scene torn down at shutdown) must not leave
    // dangling entries in the frame lists or the routine scheduler.
    while (!m_components.empty())
    {
        m_runtime->Forget(*m_components.back());
        // A destructor that looks up its neighbours must not be answered from the cache.
        m_componentsVersion = m_runtime->NewComponentsVersion();
        m_components.pop_back();
    }
}

Component& GameObject::Attach(std::unique_ptr<Component> component)
{
    Component& result = *component;
    component->m_gameObject = this;
    component->SetName(GetName());
    m_components.push_back(std::move(component));
    m_componentsVersion = m_runtime->NewComponentsVersion();
    if (GetTransform().IsRectTransform())
    {
        m_runtime->MarkLayoutChanged(*this);
    }
    m_runtime->OnComponentAttached(result);
    return result;
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> transform)
{
    // The local values must be copied while the old transform is still in place. Children need no
    // relinking, because they point to their parent GameObject and not to its transform.
    Transform& old = GetTransform();
    transform->m_localPosition = old.m_localPosition;
    transform->m_localRotation = old.m_localRotation;
    transform->m_localScale = old.m_localScale;
    transform->m_gameObject = this;
    transform->SetName(GetName());
    m_transform = transform.get();
    // The old transform stays alive in previous until the runtime takes it, by which time lookups
    // already find the new one.
    std::unique_ptr<Component> previous = std::exchange(m_components.front(), std::move(transform));
    m_componentsVersion = m_runtime->NewComponentsVersion();
    m_runtime->DestroyDetached(std::move(previous));
    // The children's caches were derived from the old transform.
    GetTransform().InvalidateWorld();
    if (GetTransform().IsRectTransform())
    {
        m_runtime->MarkLayoutChanged(*this);
    }
    m_runtime->OnComponentAttached(*m_components.front());
}

bool GameObject::IsKnownMiss(const Component& component, TypeKey type) const
{
    // Keyed by the component's dynamic type, not the instance, so one failed cast answers for
    // every component of that class.
    return m_runtime->m_castMisses.contains({&typeid(component), type});
}

void GameObject::NoteMiss(const Component& component, TypeKey type) const
{
    m_runtime->m_castMisses.insert({&typeid(component), type});
}

std::vector<std::unique_ptr<GameObject>>& GameObject::SiblingList() const
{
    // A root needs its scene set before this is called, as m_scene is dereferenced without a
    // check.
    return m_parent ? m_parent->m_children : m_scene->m_roots;
}

void GameObject::SetSceneRecursive(Scene& scene)
{
    m_scene = &scene;
    for (auto& child : m_children)
    {
        child->SetSceneRecursive(scene);
    }
}

void GameObject::SetLayer(int layer)
{
    if (layer != m_layer)
    {
        m_layer = layer;
        m_runtime->MarkPlacementChanged();
    }
}

void GameObject::SetActive(bool active)
{
    // Compares the object's own flag, not its state in the hierarchy, so a change below an
    // inactive parent is still recorded.
    if (m_activeSelf == active)
    {
        return;
    }
    m_activeSelf = active;
    if (GetTransform().IsRectTransform())
    {
        m_runtime->MarkLayoutChanged(*this);
    }
    m_runtime->RefreshActivation(*this);
}

} // namespace engine
