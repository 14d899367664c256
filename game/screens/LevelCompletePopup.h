#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "framework/ui/Popup.h"
#include "level/runtime/LevelGoalInfo.h"

/// Shown after a won level: the goal row, a title chosen by the level number and one continue
/// button, whose callback runs once the popup is gone.
class LevelCompletePopup : public Vantu::UI::Popup
{
public:
    /// The continue action, set by the level flow.
    std::function<void()> callback;
    /// The goal row, filled by the level flow.
    engine::Ref<VurOzaCore::LevelGoalInfo> GoalInfo;

    /// The level number the title names.
    void SetLevelNumber(int levelNumber) { m_levelNumber = levelNumber; }
    int LevelNumber() const { return m_levelNumber; }
    /// The continue button.
    void ContinueClicked();

private:
    int m_levelNumber = 0;
};
