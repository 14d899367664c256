#pragma once

#include <functional>

#include "backend/IPurchasePresenter.h"
#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "framework/ui/popups/Popup.h"
#include "meta/Reward.h"
#include "screens/widgets/RewardItemContainer.h"

namespace TamselMeta
{
class RewardManager;
}

/// Shows a bought bundle's items; its button claims the bundle and flies the items to their
/// counters. It stays above the popups opened after it; the back key is ignored.
class ShopIAPBoughtPopup : public Vantu::UI::Popup
{
public:
    // Wired by content; may be null.
    engine::Ref<RewardItemContainer> itemContainer;
    TamselMeta::RewardManager* rewardManager = nullptr;

    /// The reward made from the bundle, and what runs once it is claimed.
    void Setup(TamselMeta::Reward reward, std::function<void()> onComplete);
    /// The button: flies the items, claims the bundle, runs the completion and closes; once.
    void StartItemClaimFlow();
    void BackButtonPress() override {}

    const TamselMeta::Reward& GetReward() const { return m_reward; }

protected:
    void OnUpdate() override;

private:
    TamselMeta::Reward m_reward;
    std::function<void()> m_onComplete;
    bool m_claimed = false;
};

/// Shows bought bundles in ShopIAPBoughtPopup through the popup host. A configured asset.
class ShopIAPBoughtPresenter final : public engine::Asset, public IPurchasePresenter
{
public:
    bool IsBoughtPopupOpen() const override;
    bool ShowBought(const TamselMeta::Reward& reward, std::function<void()> onDone) override;
};
