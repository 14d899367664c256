#include "screens/level/LevelFailPopup.h"

#include "screens/popups/PopupActions.h"

void LevelFailPopup::Button1Clicked()
{
    PopupActions::CloseThenRun(*this, callback1);
}

void LevelFailPopup::Button2Clicked()
{
    PopupActions::CloseThenRun(*this, callback2);
}
