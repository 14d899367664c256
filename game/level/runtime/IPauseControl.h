#pragma once

namespace VurOzaCore
{

/// What the level root asks of the HUD's pause button, which sits with the popups above the level:
/// its action (also the back key's while the level runs), whether the pause or the exit popup is
/// open, and closing both when the level completes.
class IPauseControl
{
public:
    virtual ~IPauseControl() = default;

    /// The button's press: opens the pause popup unless no move is left, or the last move is still
    /// being played by a booster.
    virtual void OnClick() = 0;
    /// Whether the back key during play is the button's: no popup is up (the key is the topmost
    /// popup's then, the pause popup's included).
    virtual bool MayTakeBackKey() const = 0;
    virtual bool IsPauseOrExitOpen() const = 0;
    virtual void ClosePauseAndExit() = 0;
};

} // namespace VurOzaCore
