/*
 * Swaps the placeholder for a fresh instance of its prefab while it awakes, handing over name,
 * placement and sibling slot.
 */
#include "framework/ui/views/PrefabPlaceholder.h"

#include "engine/core/Runtime.h"
#include "framework/kernel/Debug.h"

namespace Vantu::UI
{

void PrefabPlaceholder::OnAwake()
{
    engine::GameObject& self = GetGameObject();
    if (m_prefab == nullptr)
    {
        Debug::LogError("Placeholder without a prefab: " + self.GetName());
        return;
    }
    engine::Transform* parent = GetTransform().GetParent();
    // Read before instantiating, so it is the slot held before the instance joins the same parent.
    const int siblingIndex = GetTransform().GetSiblingIndex();
    engine::GameObject& instance = GetRuntime().Instantiate(*m_prefab, parent);
    instance.SetName(self.GetName());
    // Virtual: UIPrefabPlaceholder adds its rect values here.
    CopyPlacement(instance);
    instance.GetTransform().SetSiblingIndex(siblingIndex);
    // Last, because the steps above still read from this object.
    GetRuntime().Destroy(&self);
}

void PrefabPlaceholder::CopyPlacement(engine::GameObject& instance)
{
    engine::Transform& target = instance.GetTransform();
    const engine::Transform& source = GetTransform();
    target.SetLocalPosition(source.GetLocalPosition());
    target.SetLocalRotation(source.GetLocalRotation());
    target.SetLocalScale(source.GetLocalScale());
}

} // namespace Vantu::UI
