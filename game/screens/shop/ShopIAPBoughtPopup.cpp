/*
 * Shows a bought reward and claims it once. The presenter opens the popup and calls Setup straight
 * away, because the claim flow works on the reward and completion stored there.
 */
#include "screens/shop/ShopIAPBoughtPopup.h"

#include "framework/audio/AudioWrapper.h"
#include "framework/ui/popups/PopupHost.h"
#include "meta/RewardManager.h"

void ShopIAPBoughtPopup::Setup(TamselMeta::Reward reward, std::function<void()> onComplete)
{
    m_reward = std::move(reward);
    m_onComplete = std::move(onComplete);
    // Lets the popup be claimed again for the new reward if Setup runs a second time.
    m_claimed = false;
    RegisterUpdate();
    if (RewardItemContainer* container = itemContainer.Get())
    {
        container->Setup(m_reward);
    }
}

void ShopIAPBoughtPopup::OnUpdate()
{
    // Above any popup opened after it.
    GetTransform().SetAsLastSibling();
}

void ShopIAPBoughtPopup::StartItemClaimFlow()
{
    if (m_claimed || GetState() == State::Disappearing)
    {
        return;
    }
    // Set before the calls below, so a second click, or a completion that leads back here, stops
    // at the check above.
    m_claimed = true;
    if (RewardItemContainer* container = itemContainer.Get())
    {
        container->ClaimItems();
    }
    AudioWrapper::Post("ui/ui_select");
    AudioWrapper::Post("ui/ui_claimreward");
    if (rewardManager != nullptr)
    {
        rewardManager->ClaimReward(m_reward);
    }
    if (m_onComplete)
    {
        m_onComplete();
    }
    Close();
}

bool ShopIAPBoughtPresenter::IsBoughtPopupOpen() const
{
    return Vantu::UI::PopupHost::IsOpen<ShopIAPBoughtPopup>();
}

bool ShopIAPBoughtPresenter::ShowBought(const TamselMeta::Reward& reward, std::function<void()> onDone)
{
    ShopIAPBoughtPopup* popup = Vantu::UI::PopupHost::Show<ShopIAPBoughtPopup>();
    if (popup == nullptr)
    {
        // Without a popup nothing is kept, so onDone does not run and the caller has to act on the
        // false.
        return false;
    }
    popup->Setup(reward, onDone);
    popup->onClose.push_back(std::move(onDone));
    return true;
}
