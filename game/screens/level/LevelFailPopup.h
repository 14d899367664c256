#pragma once

#include <functional>

#include "framework/ui/popups/Popup.h"

/// Shown after a lost level: retry (callback1) or leave (callback2); each runs once the popup is
/// gone. The back key leaves.
class LevelFailPopup : public Vantu::UI::Popup
{
public:
    std::function<void()> callback1;
    std::function<void()> callback2;

    void Button1Clicked();
    void Button2Clicked();
    void BackButtonPress() override { Button2Clicked(); }
};
