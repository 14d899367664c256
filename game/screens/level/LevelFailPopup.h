#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "framework/ui/localisation/LocalizedText.h"
#include "framework/ui/popups/Popup.h"
#include "level/runtime/LevelGoalInfo.h"

/// Shown after a lost level: the level's number and the goals it left (each with its own picture),
/// then retry (callback1) or leave (callback2); each runs once the popup is gone. The back key
/// leaves.
class LevelFailPopup : public Vantu::UI::Popup
{
public:
    std::function<void()> callback1;
    std::function<void()> callback2;
    // Wired by the template; may be null.
    /// The goal row, filled by the level flow.
    engine::Ref<VurOzaCore::LevelGoalInfo> GoalInfo;
    /// Shows "Level N"; its "LevelNumber" argument is the lost level's.
    engine::Ref<Vantu::UI::LocalizedText> LevelNumberText;

    /// Sets the lost level's number, which the level label (when wired) shows.
    void SetLevelNumber(int levelNumber);
    int LevelNumber() const { return m_levelNumber; }
    void Button1Clicked();
    void Button2Clicked();
    void BackButtonPress() override { Button2Clicked(); }

private:
    int m_levelNumber = 0;
};
