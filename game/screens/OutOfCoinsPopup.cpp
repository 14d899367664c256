/*
 * Both choices go through CloseThenRun, so a press during the disappearance is ignored.
 */
#include "screens/OutOfCoinsPopup.h"

#include "screens/PopupActions.h"

void OutOfCoinsPopup::Button1Clicked()
{
    PopupActions::CloseThenRun(*this, callback1);
}

void OutOfCoinsPopup::Button2Clicked()
{
    PopupActions::CloseThenRun(*this, callback2);
}
