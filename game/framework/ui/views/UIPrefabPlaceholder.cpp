/*
 * Extends the placement copy with the values that only rect transforms have.
 */
#include "framework/ui/views/UIPrefabPlaceholder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/kernel/Debug.h"

namespace Vantu::UI
{

void UIPrefabPlaceholder::CopyPlacement(engine::GameObject& instance)
{
    // Runs first, so position, rotation and scale carry over even when the rect values are skipped
    // below.
    PrefabPlaceholder::CopyPlacement(instance);
    // The cast gives null when the object has a plain transform instead of a rect transform.
    auto* target = dynamic_cast<engine::RectTransform*>(&instance.GetTransform());
    const auto* source = dynamic_cast<const engine::RectTransform*>(&GetTransform());
    if (target == nullptr || source == nullptr)
    {
        Debug::LogError("UIPrefabPlaceholder needs rect transforms on itself and its prefab: " +
                        GetGameObject().GetName());
        return;
    }
    target->SetAnchorMax(source->GetAnchorMax());
    target->SetAnchorMin(source->GetAnchorMin());
    target->SetOffsetMax(source->GetOffsetMax());
    target->SetOffsetMin(source->GetOffsetMin());
    target->SetPivot(source->GetPivot());
}

} // namespace Vantu::UI
