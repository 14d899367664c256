/*
 * The close button shuts the popup, then `callback` runs if set.
 */
#include "screens/SettingsPopup.h"

#include "screens/PopupActions.h"

void SettingsPopup::CloseClicked()
{
    PopupActions::CloseThenRun(*this, callback);
}
