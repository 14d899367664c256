/*
 * Sets the wait popup's message and lifts the popup to the debug layer.
 */
#include "screens/popups/SpinnerPopup.h"

#include <exception>

#include "framework/kernel/Debug.h"
#include "screens/popups/PopupSorting.h"

void SpinnerPopup::SetMessage(const std::string& text)
{
    try
    {
        SetTagContent("message", text);
    }
    catch (const std::exception& error)
    {
        // A standard exception ends here, so the opener carries on when the message cannot be set.
        Vantu::Debug::LogWarning(std::string("[SpinnerPopup] Message not set: ") + error.what());
    }
}

void SpinnerPopup::SetDebugSortingLayer()
{
    PopupSorting::OverrideToDebugLayer(*this);
}
