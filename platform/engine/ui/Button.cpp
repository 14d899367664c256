/*
 * Turns pointer events into a pressed flag and a click callback, and shows the state on the target
 * graphic. Handlers that change the flag set it first and then call UpdateTint, which derives tint
 * and sprite from the current state.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine
{

void Button::SetInteractable(bool interactable)
{
    m_interactable = interactable;
    UpdateTint();
}

bool Button::IsInteractable() const
{
    return m_interactable && CanvasGroup::EffectiveInteractable(GetGameObject());
}

void Button::UpdateTint()
{
    if (Graphic* graphic = m_targetGraphic.Get())
    {
        // Disabled wins over pressed.
        graphic->SetTransitionTint(!IsInteractable() ? m_colors.disabled
                                                     : (m_pressed ? m_colors.pressed : m_colors.normal));
        auto* image = dynamic_cast<Image*>(graphic);
        // Swaps only when the flag and the shown sprite disagree. A second call while pressed
        // would otherwise save the pressed sprite as the one to restore.
        if (image != nullptr && m_pressedSprite != nullptr && m_pressed != m_showsPressedSprite)
        {
            if (m_pressed)
            {
                m_releasedSprite = image->GetSprite();
            }
            image->SetSprite(m_pressed ? m_pressedSprite : m_releasedSprite);
            m_showsPressedSprite = m_pressed;
        }
    }
}

void Button::Awake()
{
    if (!m_targetGraphic)
    {
        // A target set before Awake is kept.
        m_targetGraphic = GetComponent<Graphic>();
    }
}

void Button::OnEnable()
{
    UpdateTint();
}

void Button::OnDisable()
{
    m_pressed = false;
    UpdateTint();
}

void Button::OnPointerDown(PointerEventData&)
{
    m_pressed = IsInteractable();
    UpdateTint();
}

void Button::OnPointerUp(PointerEventData&)
{
    m_pressed = false;
    UpdateTint();
}

void Button::OnPointerExit(PointerEventData&)
{
    m_pressed = false;
    UpdateTint();
}

void Button::OnPointerClick(PointerEventData&)
{
    // Checked again here because the state may have changed since the press.
    if (IsInteractable() && IsActiveAndEnabled())
    {
        m_onClick.Invoke();
    }
}

} // namespace engine
