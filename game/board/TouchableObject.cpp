/*
 * Turns pointer events into touch callbacks while the shared s_touchingEnabled switch is on, and
 * remembers where the object awoke so that ResetPosition can put it back.
 */
#include "board/TouchableObject.h"

#include "engine/core/Transform.h"

namespace VurOzaCore
{

void TouchableObject::Awake()
{
    m_originalPosition = GetTransform().GetPosition();
}

void TouchableObject::OnPointerDown(engine::PointerEventData& /*eventData*/)
{
    if (s_touchingEnabled)
    {
        // Copies: a subscriber may subscribe or pop the object during the call.
        const std::vector<std::function<void()>> callbacks = OnTouchStarted;
        for (const std::function<void()>& callback : callbacks)
            callback();
    }
    // Set even while touching is disabled, so a release after it is enabled again still reports.
    m_isTouching = true;
}

void TouchableObject::OnPointerUp(engine::PointerEventData& /*eventData*/)
{
    // OnPointerExit clears the flag, so a press that left the object and came back ends nothing
    // here.
    if (m_isTouching && s_touchingEnabled)
        NotifyEnded(true);
}

void TouchableObject::OnPointerExit(engine::PointerEventData& /*eventData*/)
{
    if (s_touchingEnabled)
        NotifyEnded(false);
    m_isTouching = false;
}

void TouchableObject::NotifyEnded(bool releasedInside)
{
    const std::vector<std::function<void(bool)>> callbacks = OnTouchEnded;
    for (const std::function<void(bool)>& callback : callbacks)
        callback(releasedInside);
}

void TouchableObject::ResetPosition()
{
    GetTransform().SetPosition(m_originalPosition);
}

} // namespace VurOzaCore
