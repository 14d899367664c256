#include "screens/LevelCompletePopup.h"

#include "screens/PopupActions.h"

void LevelCompletePopup::ContinueClicked()
{
    // No interstitial advert is ever ready here, so continuing goes straight on.
    PopupActions::CloseThenRun(*this, callback);
}
