#pragma once

#include <functional>

#include "framework/ui/popups/Popup.h"

/// Asks whether to rate the game now or later and hands the answer to its opener (now: true).
class RatingPromptPopup : public Vantu::UI::Popup
{
public:
    /// The opener's handlers of the answer.
    std::vector<std::function<void(bool)>> RateAction;

    void RateNow() { Answer(true); }
    void RateLater() { Answer(false); }
    /// The back key answers "later", so that the landing sequence goes on.
    void BackButtonPress() override { RateLater(); }

private:
    /// Answers once; later presses do nothing.
    void Answer(bool rate);
};
