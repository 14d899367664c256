/*
 * Setup decides between the video and no-video layouts and fills in the price, while the coin
 * balance is bound only as long as the popup is enabled. A finished video grants the life here,
 * before the opener is told, and a failed one takes the same path as the close button.
 */
#include "screens/level/OutOfLivesPopup.h"

#include <utility>

#include "meta/GameParameters.h"
#include "meta/Inventory.h"
#include "meta/LifeManager.h"
#include "screens/level/RewardedVideoOffer.h"
#include "screens/popups/PopupActions.h"

void OutOfLivesPopup::OnEnable()
{
    ThreeButtonCallbackPopup::OnEnable();
    coinBalance.Enable(*this);
}

void OutOfLivesPopup::OnDisable()
{
    // Undoes OnEnable in reverse order: the balance goes before the base class.
    coinBalance.Disable();
    ThreeButtonCallbackPopup::OnDisable();
}

// Without parameters the placement is an empty string.
std::string OutOfLivesPopup::Placement() const
{
    return GameParameters != nullptr ? GameParameters->Data().outOfMovesPlacement : std::string();
}

void OutOfLivesPopup::Setup(int price, bool hideCoinCounter)
{
    m_price = price;
    m_hideCoinCounter = hideCoinCounter;
    // The answer is stored once and picks exactly one of the two layouts, so they never show
    // together.
    m_offersVideo = RewardedVideoOffer::Offer(m_ads, Placement());
    if (engine::GameObject* layout = LayoutAds.Get())
    {
        layout->SetActive(m_offersVideo);
    }
    if (engine::GameObject* layout = LayoutNoAds.Get())
    {
        layout->SetActive(!m_offersVideo);
    }
    if (engine::GameObject* counter = m_coinCounter.Get())
    {
        counter->SetActive(!hideCoinCounter);
    }
    for (const auto& label : m_priceLabels)
    {
        if (Vantu::UI::LocalizedText* live = label.Get())
        {
            // The new number shows only after the label is localised again.
            live->SetArgument("number", price);
            live->Localize();
        }
    }
    UpdateCoinValue();
}

void OutOfLivesPopup::Button1Clicked()
{
    PopupActions::CloseThenRun(*this, callback1);
}

void OutOfLivesPopup::Button2Clicked()
{
    PopupActions::CloseThenRun(*this, callback2);
}

void OutOfLivesPopup::ShowAdButton()
{
    RewardedVideoOffer::Show(m_ads, Placement(), *this, &OutOfLivesPopup::OnAdComplete, &OutOfLivesPopup::OnAdFailed);
}

void OutOfLivesPopup::OnAdComplete()
{
    // The grant comes first, so callback3 already finds the extra life in place.
    if (LifeManager != nullptr)
    {
        LifeManager->AddLives(1, true);
    }
    RewardedVideoOffer::AnnounceClosed();
    if (TamselMeta::Inventory* inventory = coinBalance.inventory)
    {
        inventory->SendItemGainAnalytics("life", "life", 1, "ad_life", "");
    }
    // The life is already granted: the opener's positive path runs, then the popup goes (unless
    // that path closed it already).
    const engine::Ref<OutOfLivesPopup> self = *this;
    if (callback3)
    {
        callback3();
    }
    if (OutOfLivesPopup* live = self.Get(); live != nullptr && live->GetState() != State::Disappearing)
    {
        live->Close();
    }
}

void OutOfLivesPopup::OnAdFailed()
{
    // The video's end is announced before the popup starts closing.
    RewardedVideoOffer::AnnounceClosed();
    Button2Clicked();
}

void OutOfLivesPopup::OpenShop(std::function<void()> callback)
{
    PopupActions::OpenShop(SHOP_LANDING_SCREEN, std::move(callback));
}
