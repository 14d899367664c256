/*
 * Opens the pause popup only while the level still has moves to play, cancelling power-ups first.
 */
#include "screens/PauseButton.h"

#include "board/BoosterManager.h"
#include "board/PowerUpManager.h"
#include "framework/ui/PopupHost.h"
#include "level/runtime/LevelGoals.h"
#include "screens/PausePopup.h"

void PauseButton::OnClick()
{
    VurOzaCore::VurOzaLevel* level = vurOzaLevel.Get();
    const VurOzaCore::LevelGoals* goals = level != nullptr ? level->levelGoals.Get() : nullptr;
    const auto* progress = goals != nullptr ? goals->Progress() : nullptr;
    // Any missing link in the chain counts as 0 moves, so the return below also guarantees that
    // `level` is not null from there on.
    const int moves = progress != nullptr ? progress->MovesLeft() : 0;
    if (moves <= 0)
    {
        return;
    }
    const VurOzaCore::BoosterManager* boosters = level->Boosters();
    // The last move cannot be paused while boosters are active: with 1 move left the press is
    // ignored, with 2 it goes through.
    if (boosters != nullptr && boosters->HasActiveBoosters() && moves == 1)
    {
        return;
    }
    if (VurOzaCore::PowerUpManager* powerUps = level->PowerUps())
    {
        powerUps->CancelAll();
    }
    Vantu::UI::PopupHost::Show<PausePopup>();
}
