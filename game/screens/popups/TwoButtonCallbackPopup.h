#pragma once

#include "framework/ui/popups/Popup.h"

/// A popup with two buttons that run the opener's callbacks; closing is the callbacks' business.
class TwoButtonCallbackPopup : public Vantu::UI::Popup
{
public:
    Action callback1;
    Action callback2;

    /// The base routing, then the content's sorting override.
    void SetContent(std::optional<Vantu::UI::Hashtable> content) override;
    virtual void Button1Clicked();
    virtual void Button2Clicked();
};
