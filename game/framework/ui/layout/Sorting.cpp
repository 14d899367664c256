/*
 * Copies the configured layer and order to the renderer once at start; later changes to the fields
 * have no effect, and a missing renderer only logs a warning.
 */
#include "framework/ui/layout/Sorting.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "framework/kernel/Debug.h"

namespace Vantu::UI
{

void Sorting::OnStart()
{
    engine::Renderer* renderer = GetComponent<engine::Renderer>();
    if (renderer == nullptr)
    {
        Debug::LogWarning("Sorting without a renderer on " + GetGameObject().GetName());
        return;
    }
    renderer->SetSortingLayerName(m_layer);
    renderer->SetSortingOrder(m_order);
}

} // namespace Vantu::UI
