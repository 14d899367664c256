/*
 * Starts the base popup, then applies the debug-layer sorting override.
 */
#include "screens/errors/DiskErrorPopup.h"

#include "screens/popups/PopupSorting.h"

void DiskErrorPopup::OnStart()
{
    ButtonCallbackPopup::OnStart();
    PopupSorting::OverrideToDebugLayer(*this);
}
