/*
 * Shows either the win-streak texts or the life warning, and runs the confirm callback.
 */
#include "screens/level/ExitLevelPopup.h"

void ExitLevelPopup::ShowWinStreak(bool showWinStreak)
{
    for (const auto& [object, active] :
         {std::pair{m_winStreakTokens, showWinStreak}, std::pair{m_areYouSureText, showWinStreak},
          std::pair{m_lifeWarningText, !showWinStreak}})
    {
        if (object)
        {
            object->SetActive(active);
        }
    }
}

bool ExitLevelPopup::ShowPopupPreview(int state)
{
    if (state != 0 && state != 1)
    {
        return false;
    }
    ShowWinStreak(state == 1);
    return true;
}

void ExitLevelPopup::ButtonClicked()
{
    if (callback)
    {
        // Runs a copy, so the callback may reassign the member or destroy the popup while it is
        // still running.
        Action run = callback;
        run();
    }
}
