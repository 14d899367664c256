#pragma once

#include "framework/kernel/MonoBehaviour.h"

namespace VurOzaCore
{

/// The power-up coordinator of the HUD. Buttons, selection and use join it with the board issue.
class PowerUpManager : public Vantu::MonoBehaviour
{
public:
    /// Cancels every button's pending selection.
    void CancelAll() {}
    /// Whether a power-up is being used.
    bool HasActivePowerUps() const { return m_activePowerUps > 0; }
    /// Forgets power-ups still counted as in use (a new level starts).
    void ResetActivePowerUps() { m_activePowerUps = 0; }

private:
    int m_activePowerUps = 0;
};

} // namespace VurOzaCore
