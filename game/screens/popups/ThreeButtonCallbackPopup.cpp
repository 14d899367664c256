/*
 * Runs the third button's callback, or does nothing while none is set.
 */
#include "screens/popups/ThreeButtonCallbackPopup.h"

void ThreeButtonCallbackPopup::Button3Clicked()
{
    if (callback3)
    {
        callback3();
    }
}
