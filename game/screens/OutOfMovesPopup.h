#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "framework/ui/Popup.h"
#include "level/runtime/LevelGoalInfo.h"

/// Offered when the moves run out: buy moves (callback1) or give up (callback2, also the back
/// key). callbackExtraMoves answers the rewarded video, which is never ready here.
class OutOfMovesPopup : public Vantu::UI::Popup
{
public:
    std::function<void()> callback1;
    std::function<void()> callback2;
    std::function<void(bool success)> callbackExtraMoves;
    /// The goal row, filled by the level flow; hidden while the win-streak warning shows.
    engine::Ref<VurOzaCore::LevelGoalInfo> GoalInfo;

    /// Shows the win-streak warning in place of the goal row.
    void ShowWinStreak(bool show);
    bool ShowsWinStreak() const { return m_showWinStreak; }

    void Button1Clicked();
    void Button2Clicked();
    void BackButtonPress() override { Button2Clicked(); }

private:
    bool m_showWinStreak = false;
};
