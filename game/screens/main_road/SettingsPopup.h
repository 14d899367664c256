#pragma once

#include <functional>

#include "framework/ui/popups/Popup.h"

/// The settings, in their plain form until the settings page exists: a title and a close button.
/// The opener's callback runs once it has closed.
class SettingsPopup : public Vantu::UI::Popup
{
public:
    std::function<void()> callback;

    /// The close button.
    void CloseClicked();
    void BackButtonPress() override { CloseClicked(); }
};
