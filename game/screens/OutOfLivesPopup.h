#pragma once

#include <functional>

#include "framework/ui/Popup.h"

/// Offered when no life is left: buy a refill (callback1) or go back (callback2, also the back
/// key). callback3 follows a rewarded video, which is never ready here.
class OutOfLivesPopup : public Vantu::UI::Popup
{
public:
    std::function<void()> callback1;
    std::function<void()> callback2;
    std::function<void()> callback3;

    /// The refill price, and whether the coin counter hides (a resource bar already shows coins).
    void Setup(int price, bool hideCoinCounter);
    int Price() const { return m_price; }
    bool HidesCoinCounter() const { return m_hideCoinCounter; }

    void Button1Clicked();
    void Button2Clicked();
    void BackButtonPress() override { Button2Clicked(); }

private:
    int m_price = 0;
    bool m_hideCoinCounter = false;
};
