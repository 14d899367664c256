/*
 * Presents the extra-moves purchase and the optional video, and sends each outcome to its callback
 * once the popup closes. Enabling fills in the prices and amounts, while setting the content
 * decides whether a video is offered. Both video results end in CloseWithVideoResult, which uses
 * up its callback, so only the first result counts.
 */
#include "screens/level/OutOfMovesPopup.h"

#include <utility>

#include "framework/audio/AudioWrapper.h"
#include "framework/events/CallbackData.h"
#include "meta/GameParameters.h"
#include "screens/level/IRewardedVideoAds.h"
#include "screens/level/RewardedVideoOffer.h"
#include "screens/popups/PopupActions.h"

namespace
{
void SetActive(const engine::Ref<engine::GameObject>& object, bool active)
{
    if (engine::GameObject* live = object.Get())
    {
        live->SetActive(active);
    }
}

void SetNumber(const engine::Ref<Vantu::UI::LocalizedText>& text, const char* argument, int value)
{
    if (Vantu::UI::LocalizedText* live = text.Get())
    {
        // A plain label shows a changed argument only at its next Localize.
        live->SetArgument(argument, value);
        live->Localize();
    }
}
} // namespace

void OutOfMovesPopup::OnEnable()
{
    TwoButtonCallbackPopup::OnEnable();
    // The texts are filled only when the coin balance reports that it was enabled.
    if (coinBalance.Enable(*this))
    {
        FillTexts();
    }
}

void OutOfMovesPopup::OnDisable()
{
    coinBalance.Disable();
    TwoButtonCallbackPopup::OnDisable();
}

// Prices and amounts need the parameters and keep their former text without them; the coin value
// is refreshed either way.
void OutOfMovesPopup::FillTexts()
{
    if (m_parameters != nullptr)
    {
        for (const auto& text : m_plusMovesCostTexts)
        {
            SetNumber(text, "cost", m_parameters->ExtraMovesPurchasePrice());
        }
        for (const auto& text : m_plusMovesAmountText)
        {
            SetNumber(text, "amount", m_parameters->ExtraMovesPurchaseAmount());
        }
        SetNumber(m_videoMovesAmountText, "amount", m_parameters->ExtraMovesAmount());
    }
    UpdateCoinValue();
}

void OutOfMovesPopup::SetContent(std::optional<Vantu::UI::Hashtable> content)
{
    // The base class takes the content first; the video offer is then checked anew each time
    // content is set.
    TwoButtonCallbackPopup::SetContent(std::move(content));
    ShowVideoLayout(RewardedVideoOffer::Offer(m_ads, VIDEO_PLACEMENT));
}

// Exactly one of the two layouts is active, and m_offersVideo records which.
void OutOfMovesPopup::ShowVideoLayout(bool offered)
{
    m_offersVideo = offered;
    SetActive(m_videoLayout, offered);
    SetActive(m_noVideoLayout, !offered);
}

// The streak tokens and the goal row replace each other, so they are never both switched on.
void OutOfMovesPopup::ShowWinStreak(bool showWinStreak)
{
    m_showWinStreak = showWinStreak;
    SetActive(m_winStreakTokens, showWinStreak);
    SetActive(m_goalInfoContainer, !showWinStreak);
}

void OutOfMovesPopup::Button1Clicked()
{
    PopupActions::CloseThenRun(*this, callback1);
}

void OutOfMovesPopup::Button2Clicked()
{
    PopupActions::CloseThenRun(*this, callback2);
}

void OutOfMovesPopup::BackButtonPress()
{
    AudioWrapper::Post("ui/ui_back");
    // Going back counts as declining. With no decline callback set, the popup simply closes.
    if (callback2)
    {
        Button2Clicked();
    }
    else
    {
        Close();
    }
}

void OutOfMovesPopup::ExtraMovesButtonClicked()
{
    RewardedVideoOffer::Show(m_ads, VIDEO_PLACEMENT, *this, &OutOfMovesPopup::OnVideoRewardComplete,
                             &OutOfMovesPopup::OnVideoRewardFailed);
}

void OutOfMovesPopup::OnVideoRewardComplete()
{
    RewardedVideoOffer::AnnounceClosed();
    CloseWithVideoResult(true);
}

void OutOfMovesPopup::OnVideoRewardFailed()
{
    RewardedVideoOffer::AnnounceClosed();
    // A skipped or cancelled video is no network fault: only offline or logged out is.
    const bool offline = m_ads != nullptr && !(m_ads->IsLoggedIn() && m_ads->IsReachable());
    CloseWithVideoResult(false);
    // Raised only after the close has been requested, and only if an ads provider exists and
    // reports no login or no network.
    if (offline && m_networkErrorGameEvent != nullptr)
    {
        TamselMeta::CallbackData data;
        m_networkErrorGameEvent->Raise(this, data);
    }
}

void OutOfMovesPopup::CloseWithVideoResult(bool success)
{
    // Taking the callback out of the member leaves it empty, so a second result neither closes the
    // popup again nor reports twice. If none was set, the popup stays open.
    if (auto callback = std::exchange(callbackExtraMoves, nullptr))
    {
        // The callback and the result move into the closure, so running it later doesn't depend on
        // the popup's members.
        PopupActions::CloseThenRun(*this, [callback = std::move(callback), success] { callback(success); });
    }
}

void OutOfMovesPopup::OpenShop(std::function<void()> callback)
{
    PopupActions::OpenShop(SHOP_LANDING_SCREEN, std::move(callback));
}

// State 0 previews the video layout, 1 the layout without video, and 2 that same layout with the
// win streak in place of the goals. Any other state is refused and changes nothing.
bool OutOfMovesPopup::ShowPopupPreview(int state)
{
    if (state < 0 || state > 2)
    {
        return false;
    }
    ShowVideoLayout(state == 0);
    ShowWinStreak(state == 2);
    return true;
}
