#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeKey.h"

namespace engine
{

class Runtime;
class Scene;
class Transform;

/// A node of the scene tree: owns its Transform (always component 0), its other components and its
/// children. Made by Runtime::CreateGameObject or a template; destroyed through Runtime::Destroy.
class GameObject final : public Object
{
public:
    /// Engine-internal; use Runtime::CreateGameObject.
    GameObject(Runtime& runtime, std::string name);
    ~GameObject() override;

    Transform& GetTransform() const { return *m_transform; }
    Runtime& GetRuntime() const { return *m_runtime; }
    /// The scene the object belongs to (its root's scene).
    Scene& GetScene() const { return *m_scene; }
    /// The parent object, or null for a root.
    GameObject* GetParent() const { return m_parent; }

    /// Adds a component built from args. On an object active in the hierarchy, Awake and OnEnable run
    /// before this returns (deferred to the end of the build while a template or scene is built).
    /// A Transform subclass replaces the object's transform, keeping its values and children.
    template <class T, class... Args>
        requires std::derived_from<T, Component>
    T& AddComponent(Args&&... args);

    /// The first component that is a T (dynamic_cast, so interfaces work), or null. The answers per
    /// type are kept until the components change, so asking again is cheap.
    template <class T>
    T* GetComponent() const;
    /// Appends every component that is a T to out (no allocation when out has room).
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// Depth first over this object and its descendants; inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// This object, then its ancestors; inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    /// Activates or deactivates the object; callbacks (Awake, OnEnable, OnDisable) fire for every
    /// component whose activeInHierarchy changes, and deactivation stops their routines.
    void SetActive(bool active);
    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }

    int GetLayer() const { return m_layer; }
    void SetLayer(int layer);
    int GetTag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    bool CompareTag(int tag) const { return m_tag == tag; }

    std::size_t ComponentCount() const { return m_components.size(); }
    /// Changes whenever a component is added, removed or replaced; two objects never share a value.
    std::uint64_t ComponentsVersion() const { return m_componentsVersion; }
    Component& GetComponentAt(std::size_t index) const { return *m_components[index]; }
    std::size_t ChildCount() const { return m_children.size(); }
    GameObject& GetChildAt(std::size_t index) const { return *m_children[index]; }

private:
    friend class Runtime;
    friend class Transform;
    friend class SceneManager;

    Component& Attach(std::unique_ptr<Component> component);
    /// The list that owns this object: the parent's children or the scene's roots.
    std::vector<std::unique_ptr<GameObject>>& SiblingList() const;
    void SetSceneRecursive(Scene& scene);
    void ReplaceTransform(std::unique_ptr<Transform> transform);
    template <class F>
    bool VisitChildren(bool includeInactive, F&& visit) const;

    /// The components that are a T: m_lookupAnswers[first, first + count), in component order.
    struct LookupEntry
    {
        TypeKey type;
        std::uint32_t first;
        std::uint32_t count;
    };
    /// The answers for T, found by dynamic_cast on the first ask after the components changed.
    template <class T>
    LookupEntry Lookup() const;
    template <class T>
    T* CastTo(Component& component, TypeKey type) const;
    /// Whether a component of this one's dynamic type was found not to be a type (kept by the runtime).
    bool IsKnownMiss(const Component& component, TypeKey type) const;
    void NoteMiss(const Component& component, TypeKey type) const;

    Runtime* m_runtime;
    Scene* m_scene = nullptr;
    GameObject* m_parent = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
    std::uint64_t m_componentsVersion = 0;
    // Component 0, kept at hand: the transform is asked for far more often than anything else.
    Transform* m_transform = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_children;
    // Lookup answers (each a T* of its entry's type), valid while m_lookupsVersion matches
    // m_componentsVersion. Scripts and the UI ask the same objects for the same types every frame,
    // and a failed dynamic_cast walks every base of the component.
    mutable std::vector<LookupEntry> m_lookups;
    mutable std::vector<void*> m_lookupAnswers;
    mutable std::uint64_t m_lookupsVersion = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    int m_layer = 0;
    int m_tag = 0;
};

template <class T, class... Args>
    requires std::derived_from<T, Component>
T& GameObject::AddComponent(Args&&... args)
{
    if constexpr (std::derived_from<T, Transform>)
    {
        if (T* existing = dynamic_cast<T*>(m_components.front().get()))
        {
            return *existing;
        }
        auto transform = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *transform;
        ReplaceTransform(std::move(transform));
        return result;
    }
    else
    {
        return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
    }
}

template <class T>
GameObject::LookupEntry GameObject::Lookup() const
{
    const TypeKey type = TypeKeyOf<T>();
    if (m_lookupsVersion != m_componentsVersion)
    {
        m_lookups.clear();
        m_lookupAnswers.clear();
        m_lookupsVersion = m_componentsVersion;
    }
    for (const LookupEntry& entry : m_lookups)
    {
        if (entry.type == type)
        {
            return entry;
        }
    }
    LookupEntry entry{type, static_cast<std::uint32_t>(m_lookupAnswers.size()), 0};
    for (const auto& component : m_components)
    {
        if (T* found = CastTo<T>(*component, type))
        {
            m_lookupAnswers.push_back(const_cast<std::remove_cv_t<T>*>(found));
            ++entry.count;
        }
    }
    m_lookups.push_back(entry);
    return entry;
}

template <class T>
T* GameObject::CastTo(Component& component, TypeKey type) const
{
    // A failed dynamic_cast walks every base of the component comparing type names; both paths
    // below skip that walk.
    if constexpr (std::is_final_v<T> && requires(Component* base) { static_cast<T*>(base); })
    {
        // Nothing derives from a final type, so the dynamic type alone answers.
        return typeid(component) == typeid(T) ? static_cast<T*>(&component) : nullptr;
    }
    else
    {
        if (IsKnownMiss(component, type))
        {
            return nullptr;
        }
        T* found = dynamic_cast<T*>(&component);
        if (found == nullptr)
        {
            NoteMiss(component, type);
        }
        return found;
    }
}

template <class T>
T* GameObject::GetComponent() const
{
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Transform>)
    {
        // Component 0 is always the transform.
        return m_transform;
    }
    else
    {
        const LookupEntry entry = Lookup<T>();
        return entry.count == 0 ? nullptr : static_cast<T*>(m_lookupAnswers[entry.first]);
    }
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const
{
    const LookupEntry entry = Lookup<T>();
    for (std::uint32_t i = 0; i < entry.count; ++i)
    {
        out.push_back(static_cast<T*>(m_lookupAnswers[entry.first + i]));
    }
}

template <class T>
std::vector<T*> GameObject::GetComponents() const
{
    std::vector<T*> out;
    GetComponents(out);
    return out;
}

template <class F>
bool GameObject::VisitChildren(bool includeInactive, F&& visit) const
{
    if (!includeInactive && !m_activeInHierarchy)
    {
        return false;
    }
    if (visit(*this))
    {
        return true;
    }
    for (const auto& child : m_children)
    {
        if (child->VisitChildren(includeInactive, visit))
        {
            return true;
        }
    }
    return false;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const
{
    T* result = nullptr;
    VisitChildren(includeInactive, [&result](const GameObject& object) {
        result = object.GetComponent<T>();
        return result != nullptr;
    });
    return result;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> out;
    VisitChildren(includeInactive, [&out](const GameObject& object) {
        object.GetComponents(out);
        return false;
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const
{
    for (const GameObject* object = this; object; object = object->m_parent)
    {
        if (includeInactive || object->m_activeInHierarchy)
        {
            if (T* found = object->GetComponent<T>())
            {
                return found;
            }
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const
{
    std::vector<T*> out;
    for (const GameObject* object = this; object; object = object->m_parent)
    {
        if (includeInactive || object->m_activeInHierarchy)
        {
            object->GetComponents(out);
        }
    }
    return out;
}

template <class T>
T* Component::GetComponent() const
{
    return m_gameObject->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const
{
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}

template <class T>
T* Component::GetComponentInParent(bool includeInactive) const
{
    return m_gameObject->GetComponentInParent<T>(includeInactive);
}

} // namespace engine

#include "engine/core/Transform.h"
