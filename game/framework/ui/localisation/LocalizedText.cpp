/*
 * Refreshes labels on demand: each one found has its own Localize called, which resolves its key
 * again and picks up argument values changed since.
 */
#include "framework/ui/localisation/LocalizedText.h"

#include "engine/core/GameObject.h"

namespace Vantu::UI
{

void LocalizedText::Localize(engine::GameObject* target, bool recursively)
{
    if (target == nullptr)
    {
        return;
    }
    if (!recursively)
    {
        if (LocalizedText* label = target->GetComponent<LocalizedText>())
        {
            label->Localize();
        }
        return;
    }
    for (LocalizedText* label : target->GetComponentsInChildren<LocalizedText>(true))
    {
        label->Localize();
    }
}

} // namespace Vantu::UI
