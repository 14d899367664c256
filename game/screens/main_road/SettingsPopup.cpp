#include "screens/main_road/SettingsPopup.h"

#include "screens/popups/PopupActions.h"

void SettingsPopup::CloseClicked()
{
    PopupActions::CloseThenRun(*this, callback);
}
