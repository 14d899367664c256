#pragma once

#include "screens/TwoButtonCallbackPopup.h"

/// The two-button popup with a third callback button.
class ThreeButtonCallbackPopup : public TwoButtonCallbackPopup
{
public:
    Action callback3;

    virtual void Button3Clicked();
};
