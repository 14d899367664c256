/*
 * Swaps the goal row against the win-streak warning and closes the popup before either button's
 * callback runs.
 */
#include "screens/OutOfMovesPopup.h"

#include "engine/core/GameObject.h"
#include "screens/PopupActions.h"

void OutOfMovesPopup::ShowWinStreak(bool show)
{
    m_showWinStreak = show;
    // The goal row may be unset; ShowsWinStreak still answers the new value.
    if (GoalInfo)
    {
        GoalInfo->GetGameObject().SetActive(!show);
    }
}

void OutOfMovesPopup::Button1Clicked()
{
    PopupActions::CloseThenRun(*this, callback1);
}

void OutOfMovesPopup::Button2Clicked()
{
    PopupActions::CloseThenRun(*this, callback2);
}
