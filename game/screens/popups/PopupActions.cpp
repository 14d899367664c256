/*
 * Opens the shop on a chosen landing screen and chains the caller's callback onto the popup's own
 * close action.
 */
#include "screens/popups/PopupActions.h"

#include <utility>

#include "framework/ui/popups/PopupHost.h"
#include "screens/shop/ShopPopup.h"

namespace PopupActions
{

void OpenShop(const std::string& landingScreen, std::function<void()> callback)
{
    ShopPopup* shop = Vantu::UI::PopupHost::Show<ShopPopup>();
    if (shop == nullptr)
    {
        return;
    }
    shop->SetLandingScreen(landingScreen);
    // The earlier action moves into the new one before the assignment replaces it, so both run,
    // the earlier first.
    shop->callback = [earlier = std::move(shop->callback), callback = std::move(callback)] {
        if (earlier)
        {
            earlier();
        }
        if (callback)
        {
            callback();
        }
    };
}

} // namespace PopupActions
