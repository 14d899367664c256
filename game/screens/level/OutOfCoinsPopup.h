#pragma once

#include "screens/popups/TwoButtonCallbackPopup.h"

/// Offered when the coins do not cover a purchase: to the shop (callback1) or decline (callback2).
/// The back key declines too: every opener waits for one of the two to go on. The buttons close
/// the popup and run their callback once it is gone.
class OutOfCoinsPopup : public TwoButtonCallbackPopup
{
public:
    void Button1Clicked() override;
    void Button2Clicked() override;
    void BackButtonPress() override { Button2Clicked(); }
};
