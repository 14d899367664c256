#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/ui/localisation/LocalizedTextMeshProText.h"
#include "framework/ui/popups/Popup.h"

/// The level's pause: its title, the music and sound switches and the way out of the level, which
/// asks first (ExitLevelPopup), twice when a win streak is at stake.
class PausePopup : public Vantu::UI::Popup
{
public:
    // Wired by content; may be null.
    engine::Ref<engine::GameObject> musicMute;
    engine::Ref<engine::GameObject> sfxMute;
    engine::Ref<Vantu::UI::LocalizedTextMeshProText> m_titlePeakText;
    engine::Ref<Vantu::UI::LocalizedTextMeshProText> m_titleNumberText;
    // The level flow's part, which stands above the screens (wired by content): the current level
    // number, the count of saga levels, whether a win streak is held, and failing the level.
    std::function<int()> CurrentLevelNumber;
    std::function<int()> TotalLevelCount;
    std::function<bool()> HasWinStreak;
    std::function<void()> FailLevel;

    void ToggleMusic();
    void ToggleSfx();
    /// Closes the pause, then asks whether to leave.
    void ExitLevel();
    void ShowExitLevelPopup(bool showWinStreak);

protected:
    void OnStart() override;

private:
    /// Shows the question; the pause popup may be gone by then, so it takes the wiring along.
    static void AskToLeave(bool showWinStreak, const std::function<bool()>& hasWinStreak,
                           const std::function<void()>& failLevel);
};
