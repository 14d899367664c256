/*
 * Turns a press into the pause popup after checking the moves left. Whether a popup is open is
 * asked of PopupHost each time, so the button keeps no flag of its own.
 */
#include "screens/level/PauseButton.h"

#include "board/boosters/BoosterManager.h"
#include "board/boosters/PowerUpManager.h"
#include "framework/ui/popups/PopupHost.h"
#include "level/runtime/LevelGoals.h"
#include "screens/level/ExitLevelPopup.h"
#include "screens/level/PausePopup.h"

void PauseButton::OnClick()
{
    VurOzaCore::VurOzaLevel* level = vurOzaLevel.Get();
    const VurOzaCore::LevelGoals* goals = level != nullptr ? level->levelGoals.Get() : nullptr;
    const auto* progress = goals != nullptr ? goals->Progress() : nullptr;
    // A missing level, goals or progress counts as 0 moves, so the check below covers them too,
    // and past it `level` can't be null.
    const int moves = progress != nullptr ? progress->MovesLeft() : 0;
    if (moves <= 0)
    {
        return;
    }
    const VurOzaCore::BoosterManager* boosters = level->Boosters();
    if (boosters != nullptr && boosters->HasActiveBoosters() && moves == 1)
    {
        return;
    }
    if (VurOzaCore::PowerUpManager* powerUps = level->PowerUps())
    {
        // A refused press has returned by now and leaves the power-ups as they are.
        powerUps->CancelAll();
    }
    Vantu::UI::PopupHost::Show<PausePopup>();
}

bool PauseButton::MayTakeBackKey() const
{
    return Vantu::UI::PopupHost::VisiblePopupCount() == 0;
}

bool PauseButton::IsPauseOrExitOpen() const
{
    return Vantu::UI::PopupHost::IsOpen<PausePopup>() || Vantu::UI::PopupHost::IsOpen<ExitLevelPopup>();
}

void PauseButton::ClosePauseAndExit()
{
    Vantu::UI::PopupHost::CloseIfVisible<PausePopup>(false);
    Vantu::UI::PopupHost::CloseIfVisible<ExitLevelPopup>(false);
}
