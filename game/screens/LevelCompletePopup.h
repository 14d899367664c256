#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "framework/ui/Popup.h"
#include "level/runtime/LevelGoalInfo.h"
#include "meta/GameParameters.h"

/// Shown after a won level: the goal row, a title chosen by the level number and one continue
/// button (the back key too). Continuing runs the callback once, with the popup still up: the level
/// flow closes it behind the clouds. Past the configured level an interstitial comes first.
class LevelCompletePopup : public Vantu::UI::Popup
{
public:
    /// The interstitial's placement.
    static constexpr const char* INTERSTITIAL_PLACEMENT = "LevelStartInterstitial.default";

    /// The continue action, set by the level flow; without one continuing closes the popup.
    std::function<void()> callback;
    /// The remote parameters (showInterstitialAfterLevel), wired by content; may be null.
    TamselMeta::GameParameters* GameParameters = nullptr;
    /// The goal row, filled by the level flow.
    engine::Ref<VurOzaCore::LevelGoalInfo> GoalInfo;

    /// The level number the title names.
    void SetLevelNumber(int levelNumber) { m_levelNumber = levelNumber; }
    int LevelNumber() const { return m_levelNumber; }
    /// The continue button: the interstitial when due, then OnButtonClicked; later presses do nothing.
    void ContinueClicked();
    /// After the interstitial: the callback, or closing without one.
    void OnButtonClicked();
    void BackButtonPress() override { ContinueClicked(); }
    /// Whether continuing shows the interstitial: a level past showInterstitialAfterLevel.
    bool ShowsInterstitial() const;

private:
    int m_levelNumber = 0;
    bool m_continued = false;
};
