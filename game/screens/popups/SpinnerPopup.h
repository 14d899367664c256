#pragma once

#include <string>

#include "framework/ui/popups/Popup.h"

/// The blocking wait popup: the player cannot close it, its opener does.
class SpinnerPopup : public Vantu::UI::Popup
{
public:
    /// Sets the "message" tag (a localisation key or empty); a failure to do so is only logged.
    void SetMessage(const std::string& text);
    /// Above everything else, as the network-error popup.
    void SetDebugSortingLayer();
    void BackButtonPress() override {}
};
