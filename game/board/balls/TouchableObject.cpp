/*
 * Turns pointer events on one object into callbacks, with a per-run switch looked up at each
 * event. The touched mark is kept apart from the switch: a press sets it and an exit clears it
 * whether or not callbacks run.
 */
#include "board/balls/TouchableObject.h"

#include "engine/core/Transform.h"
#include "framework/kernel/SingletonRegistry.h"

namespace VurOzaCore
{

namespace
{
// The run's switch for touch input on board objects.
struct TouchSwitch
{
    bool enabled = false;
};

// A run without a stored switch reads as off.
bool IsEnabledIn(const engine::Runtime* runtime)
{
    const TouchSwitch* touchSwitch = Vantu::SingletonRegistry::FindValueIn<TouchSwitch>(runtime);
    return touchSwitch != nullptr && touchSwitch->enabled;
}
} // namespace

bool TouchableObject::TouchingEnabled()
{
    return IsEnabledIn(engine::Runtime::Current());
}

void TouchableObject::SetTouchingEnabled(bool enabled)
{
    if (TouchSwitch* touchSwitch = Vantu::SingletonRegistry::CurrentValue<TouchSwitch>())
    {
        touchSwitch->enabled = enabled;
    }
}

void TouchableObject::Awake()
{
    // A world position, so ResetPosition returns to the same spot even if the parent has moved
    // since.
    m_originalPosition = GetTransform().GetPosition();
}

void TouchableObject::OnPointerDown(engine::PointerEventData& /*eventData*/)
{
    if (IsEnabledIn(&GetRuntime()))
    {
        // Copies: a subscriber may subscribe or pop the object during the call.
        const std::vector<std::function<void()>> callbacks = OnTouchStarted;
        for (const std::function<void()>& callback : callbacks)
        {
            callback();
        }
    }
    m_isTouching = true;
}

void TouchableObject::OnPointerUp(engine::PointerEventData& /*eventData*/)
{
    // The mark stays set here, so a release followed by an exit gives subscribers true and then
    // false.
    if (m_isTouching && IsEnabledIn(&GetRuntime()))
    {
        NotifyEnded(true);
    }
}

void TouchableObject::OnPointerExit(engine::PointerEventData& /*eventData*/)
{
    if (IsEnabledIn(&GetRuntime()))
    {
        NotifyEnded(false);
    }
    m_isTouching = false;
}

void TouchableObject::NotifyEnded(bool releasedInside)
{
    // Copied for the same reason as in OnPointerDown.
    const std::vector<std::function<void(bool)>> callbacks = OnTouchEnded;
    for (const std::function<void(bool)>& callback : callbacks)
    {
        callback(releasedInside);
    }
}

void TouchableObject::ResetPosition()
{
    GetTransform().SetPosition(m_originalPosition);
}

} // namespace VurOzaCore
