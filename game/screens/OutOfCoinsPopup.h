#pragma once

#include <functional>

#include "framework/ui/Popup.h"

/// Offered when the coins do not cover a purchase: to the shop (callback1) or decline (callback2,
/// also the back key).
class OutOfCoinsPopup : public Vantu::UI::Popup
{
public:
    std::function<void()> callback1;
    std::function<void()> callback2;

    void Button1Clicked();
    void Button2Clicked();
    void BackButtonPress() override { Button2Clicked(); }
};
