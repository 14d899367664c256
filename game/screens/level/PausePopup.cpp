/*
 * Sets up the pause's title and switches, and runs the way out as a chain of popups, each opened
 * from the onClose of the one before. HasWinStreak and FailLevel are copied into every step, since
 * the popup that held them may be gone when the step runs.
 */
#include "screens/level/PausePopup.h"

#include "engine/core/Runtime.h"
#include "framework/ui/popups/PopupHost.h"
#include "screens/level/ExitLevelPopup.h"
#include "screens/widgets/MuteSwitch.h"

void PausePopup::OnStart()
{
    Popup::OnStart();
    MuteSwitch::Show(GetRuntime(), musicMute, MuteSwitch::Kind::Music);
    MuteSwitch::Show(GetRuntime(), sfxMute, MuteSwitch::Kind::Sfx);
    const int level = CurrentLevelNumber ? CurrentLevelNumber() : 1;
    // With 50 saga levels, level 50 still shows its number and level 51 the peak text. Without
    // TotalLevelCount the number is shown.
    const bool saga = !TotalLevelCount || TotalLevelCount() >= level;
    if (m_titleNumberText)
    {
        m_titleNumberText->GetGameObject().SetActive(saga);
        if (saga)
        {
            m_titleNumberText->SetArgument("LevelNumber", level);
        }
    }
    if (m_titlePeakText)
    {
        m_titlePeakText->GetGameObject().SetActive(!saga);
    }
}

void PausePopup::ToggleMusic()
{
    MuteSwitch::Toggle(GetRuntime(), musicMute, MuteSwitch::Kind::Music);
}

void PausePopup::ToggleSfx()
{
    MuteSwitch::Toggle(GetRuntime(), sfxMute, MuteSwitch::Kind::Sfx);
}

void PausePopup::ExitLevel()
{
    // A second press during the closing would queue the question twice.
    if (GetState() == State::Disappearing)
    {
        return;
    }
    auto hasWinStreak = HasWinStreak;
    auto failLevel = FailLevel;
    onClose.push_back([hasWinStreak, failLevel] {
        // The pause is gone: the question stands on its own.
        PausePopup::AskToLeave(false, hasWinStreak, failLevel);
    });
    Close();
}

void PausePopup::ShowExitLevelPopup(bool showWinStreak)
{
    AskToLeave(showWinStreak, HasWinStreak, FailLevel);
}

void PausePopup::AskToLeave(bool showWinStreak, const std::function<bool()>& hasWinStreak,
                            const std::function<void()>& failLevel)
{
    ExitLevelPopup* popup = Vantu::UI::PopupHost::Show<ExitLevelPopup>();
    if (popup == nullptr)
    {
        return;
    }
    popup->ShowWinStreak(showWinStreak);
    engine::Ref<ExitLevelPopup> view = *popup;
    popup->callback = [view, showWinStreak, hasWinStreak, failLevel] {
        ExitLevelPopup* live = view.Get();
        if (live == nullptr || live->GetState() == State::Disappearing)
        {
            return;
        }
        // The streak is read at the tap, not when the question opened. With a streak, the first
        // question (showWinStreak false) leads to a second one with true, and that one goes on to
        // failLevel, so the chain ends after two.
        const bool streak = hasWinStreak && hasWinStreak();
        if (!streak || showWinStreak)
        {
            if (failLevel)
            {
                live->onClose.push_back(failLevel);
            }
        }
        else
        {
            live->onClose.push_back([hasWinStreak, failLevel] { AskToLeave(true, hasWinStreak, failLevel); });
        }
        live->Close();
    };
}
