#pragma once

#include <functional>

#include "framework/ui/Popup.h"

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
} // namespace PopupActions
