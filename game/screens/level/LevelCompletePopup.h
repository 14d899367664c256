#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/animation/SpineGraphicAnimator.h"
#include "framework/ui/localisation/LocalizedText.h"
#include "framework/ui/popups/Popup.h"
#include "level/runtime/LevelGoalInfo.h"
#include "meta/GameParameters.h"
#include "screens/level/ConfettiBurst.h"

namespace VurOzaCore
{
class VurOzaLevel;
}

/// Shown after a won level: first a celebration (confetti, the character and the lettering, then the bottom
/// animation while the board's remaining boosters and balls pop), which a tap skips once the
/// character's "Skip" event has fired; then the panel with the goal row, a title chosen by the
/// level number and one continue button (the back key too, at any time). Continuing runs the
/// callback once, with the popup still up: the level flow closes it behind the clouds. Past the
/// configured level an interstitial comes first.
class LevelCompletePopup : public Vantu::UI::Popup
{
public:
    using Animation = Vantu::SpineGraphicAnimator::Animation;
    /// The animations every level-end animator plays.
    struct LevelCompleteAnimations
    {
        static inline const Animation end{"End", false};
        static inline const Animation start{"Start", false};
        static inline const Animation preEndingLoop{"PreEndingLoop", true};
        static inline const Animation popupLoop{"PopupLoop", true};
    };
    /// Seconds of each overlay fade.
    static constexpr float OVERLAY_FADE_SECONDS = 0.5f;

    /// The interstitial's placement.
    static constexpr const char* INTERSTITIAL_PLACEMENT = "LevelStartInterstitial.default";

    /// The continue action, set by the level flow; without one continuing closes the popup.
    std::function<void()> callback;
    // Wired by content; may be null.
    /// The remote parameters (showInterstitialAfterLevel), wired by content; may be null.
    TamselMeta::GameParameters* GameParameters = nullptr;
    /// The goal row, filled by the level flow.
    engine::Ref<VurOzaCore::LevelGoalInfo> GoalInfo;
    // The celebration, wired by the template; any may be null.
    engine::Ref<engine::Image> Overlay;
    engine::Ref<Vantu::SpineGraphicAnimator> LevelEndCenter;
    engine::Ref<Vantu::SpineGraphicAnimator> LevelEndBottom;
    engine::Ref<Vantu::SpineGraphicAnimator> LevelEndText;
    engine::Ref<engine::GameObject> TolberHands;
    engine::Ref<engine::RectTransform> background;
    /// Bursts as the celebration starts and again as the panel shows.
    engine::Ref<ConfettiBurst> Confetti;
    /// Shows "Level N"; its "LevelNumber" argument is the won level's.
    engine::Ref<Vantu::UI::LocalizedText> LevelNumberText;
    /// Whether the player asks to skip this frame: a touch down or a key held by default.
    std::function<bool()> skipInput;

    /// The level number the title names.
    /// Sets the won level's number, which the level label (when wired) shows.
    void SetLevelNumber(int levelNumber);
    int LevelNumber() const { return m_levelNumber; }
    /// The continue button: the interstitial when due, then OnButtonClicked; later presses do nothing.
    void ContinueClicked();
    /// After the interstitial: the callback, or closing without one.
    void OnButtonClicked();
    void BackButtonPress() override { ContinueClicked(); }
    /// Whether continuing shows the interstitial: a level past showInterstitialAfterLevel.
    bool ShowsInterstitial() const;
    bool Skipped() const { return m_skip; }
    /// Whether the celebration has ended and the panel shows.
    bool IsRevealed() const { return m_revealed; }

protected:
    void OnStart() override;

private:
    engine::Routine LevelCompleteSequence(engine::Ref<VurOzaCore::VurOzaLevel> level);
    engine::Routine OverlayFade(float from, float to, float duration);
    /// Waits until done answers true; on skip input (once allowed), skips and stops waiting.
    engine::Routine WaitSkippable(std::function<bool()> done, const bool& allowed, bool tellBoosters);
    engine::Routine WaitForIdleBoosters();
    bool SkipInput() const;
    void Skip(bool tellBoosters);
    void Reveal(bool skipped);

    engine::Ref<VurOzaCore::VurOzaLevel> m_level;
    float m_overlayAlpha = 0.0f;
    bool m_skip = false;
    bool m_skipAllowedByCharacter = false;
    bool m_revealed = false;
    int m_levelNumber = 0;
    bool m_continued = false;
};
