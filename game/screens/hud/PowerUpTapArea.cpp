/*
 * Catches the board tap for the selected power-up button. SetActivePowerUp arms it; a pointer down
 * captures one pointer ID, drags update the button's DragPosition, and the click hands the tap
 * over and frees the capture. Drag, up and click events with another ID are dropped.
 */
#include "screens/hud/PowerUpTapArea.h"

#include "screens/hud/PowerUpButton.h"

namespace VurOzaCore
{

void PowerUpTapArea::SetActivePowerUp(IPowerUpButton* button)
{
    m_activePowerUp = dynamic_cast<PowerUpButton*>(button);
    SetImageEnabled(button != nullptr);
}

void PowerUpTapArea::SetImageEnabled(bool enabled)
{
    if (engine::Image* raycast = image.Get())
    {
        raycast->SetEnabled(enabled);
    }
}

void PowerUpTapArea::OnPointerDown(engine::PointerEventData& eventData)
{
    PowerUpButton* button = m_activePowerUp.Get();
    // A second finger is refused while the first is captured: with pointer 0 held, a down of
    // pointer 1 returns here.
    if (!button || m_pointerID != NO_POINTER)
    {
        return;
    }
    button->SetDragging(true);
    button->DragPosition = eventData.position;
    m_pointerID = eventData.pointerId;
}

void PowerUpTapArea::OnDrag(engine::PointerEventData& eventData)
{
    if (PowerUpButton* button = m_activePowerUp.Get(); button && eventData.pointerId == m_pointerID)
    {
        button->DragPosition = eventData.position;
    }
}

void PowerUpTapArea::OnPointerUp(engine::PointerEventData& eventData)
{
    engine::Ref<PowerUpButton> button = m_activePowerUp;
    if (!button || eventData.pointerId != m_pointerID)
    {
        return;
    }
    // The button's OnPointerUp clears this flag again, so OnPointerClick has to set it anew.
    button->ForwardedEvent = true;
    button->OnPointerUp(eventData);
    // A drag over the board ends without a click: its release is the tap.
    if (!eventData.eligibleForClick)
    {
        // This also frees the pointer, so a click event that still arrives for it is ignored.
        OnPointerClick(eventData);
    }
}

void PowerUpTapArea::OnPointerClick(engine::PointerEventData& eventData)
{
    engine::Ref<PowerUpButton> button = m_activePowerUp;
    if (!button || eventData.pointerId != m_pointerID)
    {
        return;
    }
    button->ForwardedEvent = true;
    button->OnPointerClick(eventData);
    m_pointerID = NO_POINTER;
}

} // namespace VurOzaCore
