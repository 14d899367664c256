/*
 * Each button closes the popup and leaves its own callback to run afterwards.
 */
#include "screens/LevelFailPopup.h"

#include "screens/PopupActions.h"

void LevelFailPopup::Button1Clicked()
{
    PopupActions::CloseThenRun(*this, callback1);
}

void LevelFailPopup::Button2Clicked()
{
    PopupActions::CloseThenRun(*this, callback2);
}
