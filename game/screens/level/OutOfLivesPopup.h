#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/ui/localisation/LocalizedText.h"
#include "screens/popups/ThreeButtonCallbackPopup.h"
#include "screens/widgets/CoinBalance.h"

class IRewardedVideoAds;

namespace TamselMeta
{
class GameParameters;
class LifeManager;
} // namespace TamselMeta

/// Offered when no life is left: buy a refill with coins (callback1), close (callback2, also the
/// back key and a failed video) or watch a video for one life (callback3 once it is granted).
/// The buttons close the popup and run their callback once it is gone.
class OutOfLivesPopup : public ThreeButtonCallbackPopup
{
public:
    static constexpr const char* SHOP_LANDING_SCREEN = "popup_buymorelives";

    // Wired by content; may be null.
    std::vector<engine::Ref<Vantu::UI::LocalizedText>> m_priceLabels;
    /// Holds the coin balance.
    engine::Ref<engine::GameObject> m_coinCounter;
    engine::Ref<engine::GameObject> LayoutNoAds;
    engine::Ref<engine::GameObject> LayoutAds;
    CoinBalance coinBalance;
    // Configured assets, set by content; each may be null.
    TamselMeta::LifeManager* LifeManager = nullptr;
    TamselMeta::GameParameters* GameParameters = nullptr;
    IRewardedVideoAds* m_ads = nullptr;

    /// The refill price, and whether the coin counter hides (a resource bar already shows coins).
    void Setup(int price, bool hideCoinCounter);
    int Price() const { return m_price; }
    bool HidesCoinCounter() const { return m_hideCoinCounter; }
    bool OffersVideo() const { return m_offersVideo; }
    void UpdateCoinValue() { coinBalance.Update(); }

    void Button1Clicked() override;
    void Button2Clicked() override;
    void BackButtonPress() override { Button2Clicked(); }
    /// The video button.
    void ShowAdButton();
    /// One life granted, then callback3 (the popup closes first).
    void OnAdComplete();
    /// The close path.
    void OnAdFailed();
    /// Opens the shop with this popup's landing screen; callback runs when it closes.
    void OpenShop(std::function<void()> callback = nullptr);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string Placement() const;

    int m_price = 0;
    bool m_hideCoinCounter = false;
    bool m_offersVideo = false;
};
