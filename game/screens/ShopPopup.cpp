/*
 * Closing comes first; `callback`, when set, follows once the popup is gone.
 */
#include "screens/ShopPopup.h"

#include "screens/PopupActions.h"

void ShopPopup::CloseClicked()
{
    PopupActions::CloseThenRun(*this, callback);
}
