/*
 * Applies the debug-layer sorting override after the base class has started.
 */
#include "screens/DiskErrorPopup.h"

#include "screens/PopupSorting.h"

void DiskErrorPopup::OnStart()
{
    ButtonCallbackPopup::OnStart();
    PopupSorting::OverrideToDebugLayer(*this);
}
