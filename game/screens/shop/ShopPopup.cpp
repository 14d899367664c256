#include "screens/shop/ShopPopup.h"

#include "screens/popups/PopupActions.h"

void ShopPopup::CloseClicked()
{
    PopupActions::CloseThenRun(*this, callback);
}
