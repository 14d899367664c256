/*
 * Hands a reward to the popup's container and turns the button into a one-time claim: Setup keeps
 * the completion callback, and Claim spends it.
 */
#include "screens/popups/GenericGiftPopup.h"

#include <utility>

#include "engine/core/Ref.h"
#include "framework/audio/AudioWrapper.h"
#include "screens/widgets/RewardItemContainer.h"

void GenericGiftPopup::Setup(const TamselMeta::Reward& reward, std::function<void()> onComplete)
{
    if (RewardItemContainer* container = GetComponentInChildren<RewardItemContainer>(true))
    {
        container->Setup(reward);
    }
    m_onComplete = std::move(onComplete);
    // A Ref rather than a bare this: a press after the popup is gone finds null and does nothing.
    const engine::Ref<GenericGiftPopup> self = this;
    SetButtonAction([self] {
        if (GenericGiftPopup* live = self.Get())
        {
            live->Claim();
        }
    });
}

void GenericGiftPopup::Claim()
{
    if (GetState() == State::Disappearing || !m_onComplete)
    {
        return;
    }
    AudioWrapper::Post("ui/ui_claimreward");
    AudioWrapper::Post("ui/ui_select");
    if (RewardItemContainer* container = GetComponentInChildren<RewardItemContainer>(true))
    {
        container->ClaimItems();
    }
    // Emptying the member before the call makes a press from inside the callback stop at the check
    // above.
    std::exchange(m_onComplete, nullptr)();
    Close();
}
