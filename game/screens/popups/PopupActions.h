#pragma once

#include <functional>
#include <string>

#include "framework/ui/popups/Popup.h"

namespace PopupActions
{
/// Closes the popup and runs `action` (when set) once it is gone, so that the action may show the
/// next popup on a clean stack. A press while the popup disappears does nothing.
inline void CloseThenRun(Vantu::UI::Popup& popup, const std::function<void()>& action)
{
    if (popup.GetState() == Vantu::UI::Popup::State::Disappearing)
    {
        return;
    }
    if (action)
    {
        popup.onClose.push_back(action);
    }
    popup.Close();
}

/// Shows the shop with that landing screen; `callback` (when set) runs once the shop has closed,
/// after any close action it already had.
void OpenShop(const std::string& landingScreen, std::function<void()> callback);
} // namespace PopupActions
