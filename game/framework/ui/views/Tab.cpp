/*
 * Turns pointer events into a tap and reports it to the TabSystem found above the tab at start.
 */
#include "framework/ui/views/Tab.h"

#include "engine/core/GameObject.h"
#include "framework/ui/views/TabSystem.h"

namespace TamselMeta
{

engine::Image* Tab::Background()
{
    if (!background && !m_backgroundLookedUp)
    {
        // Marked before the search, so a tab without an image is not searched again.
        m_backgroundLookedUp = true;
        background = GetComponentInChildren<engine::Image>();
    }
    return background.Get();
}

void Tab::OnStart()
{
    m_tabSystem = GetComponentInParent<TabSystem>();
}

void Tab::OnPointerDown(engine::PointerEventData& eventData)
{
    m_isTouching = true;
    m_touchDownPosition = eventData.position;
}

void Tab::OnPointerUp(engine::PointerEventData& eventData)
{
    // Saved before the reset; false after OnPointerExit. With the default limit, a release 32
    // pixels away selects and 33 does not.
    const bool wasTouching = m_isTouching;
    m_isTouching = false;
    if (wasTouching && m_tabSystem &&
        engine::Vector2::Distance(m_touchDownPosition, eventData.position) <= maxTouchMoveDistanceToPress)
    {
        m_tabSystem->TabSelected(*this);
    }
}

void Tab::OnPointerExit(engine::PointerEventData&)
{
    m_isTouching = false;
}

} // namespace TamselMeta
