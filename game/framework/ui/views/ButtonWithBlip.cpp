/*
 * Switches the blip's whole object, so anything parented under it follows too.
 */
#include "framework/ui/views/ButtonWithBlip.h"

#include "engine/core/GameObject.h"

void ButtonWithBlip::SetBlipVisible(bool visible)
{
    if (engine::Image* blip = m_blip.Get())
    {
        blip->GetGameObject().SetActive(visible);
    }
}
