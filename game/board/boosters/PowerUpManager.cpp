/*
 * Keeps the selected power-up button, the tap area and the button visibility in step.
 * SetTappingMode arms the area and the selection together; a board tap then reaches TapAreaTapped,
 * which uses the selected button and clears both. Running effects are counted separately, and the
 * count does not enter CanUsePowerUp directly.
 */
#include "board/boosters/PowerUpManager.h"

#include "framework/kernel/Debug.h"

namespace VurOzaCore
{

void PowerUpManager::OnEnable()
{
    m_dragEnabled = true;
}

void PowerUpManager::OnDisable()
{
    m_dragEnabled = false;
}

bool PowerUpManager::CanUsePowerUp() const
{
    ILevelRoot* level = m_level.Get();
    // A disabled manager or an unset level refuses; otherwise the level decides.
    return m_dragEnabled && level && level->CanMakeMove();
}

void PowerUpManager::CancelAll()
{
    // Cancelling may reselect nothing but still walks the list: copy it against changes.
    const std::vector<engine::InterfaceRef<IPowerUpButton>> buttons = powerUps;
    for (const engine::InterfaceRef<IPowerUpButton>& button : buttons)
    {
        if (IPowerUpButton* target = button.Get())
        {
            target->Cancel();
        }
    }
}

void PowerUpManager::SetTappingMode(IPowerUpButton* button)
{
    if (IPowerUpTapArea* area = tapCollision.Get())
    {
        area->SetActivePowerUp(button);
    }
    SetSelected(button);
}

void PowerUpManager::SetSelected(IPowerUpButton* button)
{
    m_selected = button;
    for (const engine::InterfaceRef<IPowerUpButton>& entry : powerUps)
    {
        if (IPowerUpButton* target = entry.Get())
        {
            target->SetShown(button == nullptr || target == button);
        }
    }
}

void PowerUpManager::TapAreaTapped(engine::Vector2 screenPosition)
{
    if (IPowerUpButton* button = m_selected.Get())
    {
        button->ActivatePowerUp(screenPosition);
        // Must follow the activation: it disarms the tap area and shows every button again.
        SetTappingMode(nullptr);
    }
}

void PowerUpManager::OnPowerUpFinished()
{
    // An effect that outlives ResetActivePowerUps reports its end at count 0; decrementing would
    // give -1 and hide the next running effect from HasActivePowerUps.
    if (m_activePowerUpCount <= 0)
    {
        Vantu::Debug::LogWarning("[PowerUpManager] Active Power Up Count going negative!");
        m_activePowerUpCount = 0;
        return;
    }
    --m_activePowerUpCount;
}

void PowerUpManager::OnIngamePurchase()
{
    for (const engine::InterfaceRef<IPowerUpButton>& button : powerUps)
    {
        if (IPowerUpButton* target = button.Get())
        {
            target->UpdatePowerUpAmount();
        }
    }
}

} // namespace VurOzaCore
