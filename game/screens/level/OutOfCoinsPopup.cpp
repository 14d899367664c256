/*
 * Passes each button's callback to the shared helper that closes before running.
 */
#include "screens/level/OutOfCoinsPopup.h"

#include "screens/popups/PopupActions.h"

void OutOfCoinsPopup::Button1Clicked()
{
    PopupActions::CloseThenRun(*this, callback1);
}

void OutOfCoinsPopup::Button2Clicked()
{
    PopupActions::CloseThenRun(*this, callback2);
}
