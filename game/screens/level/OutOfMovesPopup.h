#pragma once

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/events/GameEvent.h"
#include "framework/ui/localisation/LocalizedText.h"
#include "level/runtime/LevelGoalInfo.h"
#include "screens/popups/TwoButtonCallbackPopup.h"
#include "screens/widgets/CoinBalance.h"

class IRewardedVideoAds;

namespace TamselMeta
{
class GameParameters;
}

/// Offered when the moves run out: buy moves with coins (callback1), watch a video for moves
/// (callbackExtraMoves gets its result) or give up (callback2, also the back key). Each button
/// closes the popup and runs its callback once it is gone.
class OutOfMovesPopup : public TwoButtonCallbackPopup
{
public:
    static constexpr const char* VIDEO_PLACEMENT = "RewardVideo.ExtraTurns";
    static constexpr const char* SHOP_LANDING_SCREEN = "level_movesplus5";

    // Wired by content; may be null.
    engine::Ref<engine::GameObject> m_videoLayout;
    engine::Ref<engine::GameObject> m_noVideoLayout;
    std::vector<engine::Ref<Vantu::UI::LocalizedText>> m_plusMovesCostTexts;
    std::vector<engine::Ref<Vantu::UI::LocalizedText>> m_plusMovesAmountText;
    engine::Ref<Vantu::UI::LocalizedText> m_videoMovesAmountText;
    /// The streak that giving up would lose, shown in place of the goals.
    engine::Ref<engine::GameObject> m_winStreakTokens;
    engine::Ref<engine::GameObject> m_goalInfoContainer;
    /// The goal row, filled by the level flow.
    engine::Ref<VurOzaCore::LevelGoalInfo> GoalInfo;
    CoinBalance coinBalance;
    // Configured assets, set by content; each may be null.
    TamselMeta::GameParameters* m_parameters = nullptr;
    Vantu::GameEvent* m_networkErrorGameEvent = nullptr;
    IRewardedVideoAds* m_ads = nullptr;

    /// The result of the rewarded video; it fires at most once.
    std::function<void(bool success)> callbackExtraMoves;

    /// The base content, then the video offer.
    void SetContent(std::optional<Vantu::UI::Hashtable> content) override;
    /// Shows the win-streak warning in place of the goal row.
    void ShowWinStreak(bool showWinStreak);
    bool ShowsWinStreak() const { return m_showWinStreak; }
    bool OffersVideo() const { return m_offersVideo; }
    void UpdateCoinValue() { coinBalance.Update(); }

    void Button1Clicked() override;
    void Button2Clicked() override;
    /// The back key gives up (after the back sound), or closes without a give-up callback.
    void BackButtonPress() override;
    /// The video button.
    void ExtraMovesButtonClicked();
    /// The popup closes, then callbackExtraMoves gets the result.
    void OnVideoRewardComplete();
    /// As a completed video with a failed result; offline or logged out it also raises the
    /// network-error channel.
    void OnVideoRewardFailed();
    /// Opens the shop with this popup's landing screen; callback runs when it closes.
    void OpenShop(std::function<void()> callback = nullptr);
    /// 0: video layout; 1: no-video layout; 2: no-video layout with the streak warning.
    bool ShowPopupPreview(int state) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowVideoLayout(bool offered);
    void CloseWithVideoResult(bool success);
    void FillTexts();

    bool m_showWinStreak = false;
    bool m_offersVideo = false;
};
