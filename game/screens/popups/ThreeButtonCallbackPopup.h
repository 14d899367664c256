#pragma once

#include "screens/popups/TwoButtonCallbackPopup.h"

/// The two-button popup with a third callback button.
class ThreeButtonCallbackPopup : public TwoButtonCallbackPopup
{
public:
    Action callback3;

    virtual void Button3Clicked();
};
