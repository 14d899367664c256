/*
 * Hosts the shop view and links it to this popup, so that the view can close the shop through
 * CloseClicked. The close button, the back key and the view's CloseShop all end there.
 */
#include "screens/shop/ShopPopup.h"

#include "framework/audio/AudioWrapper.h"
#include "framework/audio/MorvuAudio.h"
#include "meta/Inventory.h"
#include "screens/popups/PopupActions.h"
#include "screens/shop/ShopView.h"

void ShopPopup::OnStart()
{
    if (ShopView* view = m_shopView.Get())
    {
        view->SetParentPopup(*this);
        view->SetLandingScreen(m_landingScreen);
    }
    MorvuAudio::Announce(MorvuAudio::GameEventType::SHOP_ENTERED, 0);
    AudioWrapper::Post("ui/ui_select");
    AudioWrapper::Post("ui/ui_popup_open");
    UpdateCoinValue();
}

void ShopPopup::SetLandingScreen(std::string landingScreen)
{
    // Kept as well as passed on, so it works before and after the start: OnStart hands the stored
    // value to the view again.
    m_landingScreen = std::move(landingScreen);
    if (ShopView* view = m_shopView.Get())
    {
        view->SetLandingScreen(m_landingScreen);
    }
}

void ShopPopup::UpdateCoinValue()
{
    if (engine::Text* coins = m_coins.Get(); coins != nullptr && m_inventory != nullptr)
    {
        coins->SetText(std::to_string(m_inventory->GetCoins()));
    }
}

void ShopPopup::CloseClicked()
{
    // The flag limits only the announcement and sounds to one time; CloseThenRun is reached on
    // every call.
    if (!m_closed)
    {
        m_closed = true;
        MorvuAudio::Announce(MorvuAudio::GameEventType::SHOP_CLOSED, 0);
        AudioWrapper::Post("ui/ui_back");
        AudioWrapper::Post("ui/ui_popup_close");
    }
    PopupActions::CloseThenRun(*this, callback);
}
