#pragma once

#include "engine/core/Vector2.h"

namespace VurOzaCore
{

/// What the power-up manager asks of a HUD button. The buttons sit above the board (they sell packs
/// through the shop), so the board's manager knows them only by this interface.
class IPowerUpButton
{
public:
    virtual ~IPowerUpButton() = default;

    /// Uses the power-up at a screen point of the board; spends an item when it took effect.
    virtual void ActivatePowerUp(engine::Vector2 screenPosition) = 0;
    /// Leaves tapping mode without spending anything.
    virtual void Cancel() = 0;
    /// Shows the inventory's stock on the button.
    virtual void UpdatePowerUpAmount() = 0;
    /// Shows or hides the button (the others hide while one is selected).
    virtual void SetShown(bool shown) = 0;
};

/// What the power-up manager asks of the full-screen catcher of board taps.
class IPowerUpTapArea
{
public:
    virtual ~IPowerUpTapArea() = default;

    /// The button whose power-up the next tap uses; null leaves the board to the balls.
    virtual void SetActivePowerUp(IPowerUpButton* button) = 0;
};

} // namespace VurOzaCore
