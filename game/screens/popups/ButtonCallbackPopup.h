#pragma once

#include <functional>

#include "framework/ui/popups/Popup.h"

/// The generic one-button popup: its content's "title" and "message" keys land on its tags, and its
/// button closes it and then runs the content's "callback" action, after the popup is gone.
class ButtonCallbackPopup : public Vantu::UI::Popup
{
public:
    /// What the template wires to its button's click.
    void OnButtonPressed();
    /// Adds a listener running action to the click of the first button among the popup's children.
    void SetButtonAction(std::function<void()> action);
};
