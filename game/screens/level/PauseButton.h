#pragma once

#include "engine/core/Ref.h"
#include "framework/kernel/MonoBehaviour.h"
#include "level/runtime/IPauseControl.h"
#include "level/runtime/VurOzaLevel.h"

/// The level HUD's pause button, also pressed by the back key: opens the pause popup unless no
/// move is left, or the last move is still being played by a booster.
class PauseButton : public Vantu::MonoBehaviour, public VurOzaCore::IPauseControl
{
public:
    // Wired by content.
    engine::Ref<VurOzaCore::VurOzaLevel> vurOzaLevel;

    void OnClick() override;
    bool MayTakeBackKey() const override;
    bool IsPauseOrExitOpen() const override;
    void ClosePauseAndExit() override;
};
