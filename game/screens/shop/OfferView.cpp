/*
 * Gets the queue and payments ready with an empty success callback, since this view has no cards
 * to build, and closes through its popup.
 */
#include "screens/shop/OfferView.h"

#include "framework/kernel/Debug.h"
#include "screens/shop/OfferPopup.h"

void OfferView::OnStart()
{
    Vantu::Debug::Log("[ShopView] Opening ShowView");
    WaitForInitialization([] {});
}

void OfferView::CloseShop()
{
    if (OfferPopup* popup = BasePopup.Get())
    {
        popup->Close();
    }
}
