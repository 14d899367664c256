#pragma once

#include <string>

namespace VurOzaCore
{

/// What the board asks of the game's speed: ease it to a standstill and back. The level runtime's
/// speed manager implements it.
class IGameSpeed
{
public:
    virtual ~IGameSpeed() = default;
    /// Starts easing the game to a standstill.
    virtual void PauseGame() = 0;
    /// Starts easing the game back to full speed.
    virtual void ResumeGame() = 0;
    /// Whether the game has reached the standstill.
    virtual bool IsGamePaused() const = 0;
    /// The speed state's name, for logs.
    virtual std::string GetSpeedStateName() const = 0;
};

} // namespace VurOzaCore
