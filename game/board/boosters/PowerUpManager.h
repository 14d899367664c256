#pragma once

#include <vector>

#include "board/ILevelRoot.h"
#include "board/IPowerUpButton.h"
#include "engine/core/InterfaceRef.h"
#include "engine/core/Vector2.h"
#include "framework/kernel/MonoBehaviour.h"

namespace VurOzaCore
{

/// The power-up coordinator of the HUD: which button is selected, the tap area that takes the next
/// board tap, and the count of power-ups whose effect still runs (the level allows no move while it
/// is above zero).
class PowerUpManager : public Vantu::MonoBehaviour
{
public:
    // Wired by content; may be null.
    /// Every button of the HUD.
    std::vector<engine::InterfaceRef<IPowerUpButton>> powerUps;
    engine::InterfaceRef<IPowerUpTapArea> tapCollision;

    /// The running level; the level root sets itself when it starts.
    void Init(ILevelRoot& level) { m_level = &level; }
    ILevelRoot* GetLevel() const { return m_level.Get(); }
    /// Enabled, with a level that allows a move now.
    bool CanUsePowerUp() const;
    bool HasActivePowerUps() const { return m_activePowerUpCount > 0; }
    int ActivePowerUpCount() const { return m_activePowerUpCount; }
    /// Forgets power-ups still counted as in use (a new level starts).
    void ResetActivePowerUps() { m_activePowerUpCount = 0; }
    IPowerUpButton* Selected() const { return m_selected.Get(); }

    /// Cancels every button (level complete, out of moves, pause).
    void CancelAll();
    /// Hands the next board tap to the button (null: back to the balls), then selects it.
    void SetTappingMode(IPowerUpButton* button);
    /// Shows every button without a selection, else only the selected one.
    void SetSelected(IPowerUpButton* button);
    /// A board tap at a screen point while a button is selected: use its power-up and deselect.
    void TapAreaTapped(engine::Vector2 screenPosition);
    /// A power-up took effect: moves and other power-ups wait for its end.
    void OnPowerUpActivated() { ++m_activePowerUpCount; }
    /// A power-up's effect ended; never below 0 (a level start may have reset the count meanwhile).
    void OnPowerUpFinished();
    /// After an in-game purchase: every button shows its new stock.
    void OnIngamePurchase();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::InterfaceRef<ILevelRoot> m_level;
    engine::InterfaceRef<IPowerUpButton> m_selected;
    int m_activePowerUpCount = 0;
    bool m_dragEnabled = false;
};

} // namespace VurOzaCore
