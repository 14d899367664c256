/*
 * Reads the reference order once, so order 5 with Offset 2 gives 7 and later changes are not
 * followed; a destroyed target counts as none.
 */
#include "framework/ui/layout/SortingOrderOffset.h"

#include "engine/core/GameObject.h"

namespace Vantu
{

void SortingOrderOffset::OnAwake()
{
    engine::Renderer* renderer = GetComponent<engine::Renderer>();
    if (renderer == nullptr)
    {
        return;
    }
    const engine::Renderer* reference = OffsetFromTarget ? OffsetFromTarget.Get() : renderer;
    renderer->SetSortingOrder(reference->GetSortingOrder() + Offset);
}

} // namespace Vantu
