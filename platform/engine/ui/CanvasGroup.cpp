/*
 * Works out the combined effect of the canvas groups on an object and its ancestors. The three
 * queries share one upward walk and differ only in how they fold the values; with no enabled group
 * they return 1 or true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine
{
namespace
{

template <class F>
void ForEachGroup(const GameObject& object, F&& visit)
{
    for (const GameObject* current = &object; current; current = current->GetParent())
    {
        const CanvasGroup* group = current->GetComponent<CanvasGroup>();
        if (group && group->IsEnabled())
        {
            visit(*group);
            // Tested after the visit, so a group that ignores its parents still counts itself. A
            // disabled group is skipped along with this flag.
            if (group->GetIgnoreParentGroups())
            {
                return;
            }
        }
    }
}

} // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object)
{
    float alpha = 1.0f;
    // Alphas of 0.5 and 0.8 give 0.4.
    ForEachGroup(object, [&alpha](const CanvasGroup& group) { alpha *= group.GetAlpha(); });
    return alpha;
}

bool CanvasGroup::EffectiveInteractable(const GameObject& object)
{
    bool interactable = true;
    ForEachGroup(object,
                 [&interactable](const CanvasGroup& group) { interactable = interactable && group.GetInteractable(); });
    return interactable;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject& object)
{
    bool blocks = true;
    ForEachGroup(object, [&blocks](const CanvasGroup& group) { blocks = blocks && group.GetBlocksRaycasts(); });
    return blocks;
}

} // namespace engine
