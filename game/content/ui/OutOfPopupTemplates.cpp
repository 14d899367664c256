/*
 * Builds the object trees of the popups for running out of moves, lives, coins and power-ups, and
 * ties each popup component to the assets and nodes it works with. Every builder starts with
 * Frame, which makes the root, the component and the titled panel, then hangs nodes on the panel
 * and stores references to those the popup must change later. Clicks go back into the popup's own
 * methods. Changing numbers are left to the popup, through the coin listener and the labels that
 * take an argument, so the layout here holds only their starting text.
 */
#include "content/ui/OutOfPopupTemplates.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "content/atlas/ArtNames.h"
#include "content/builders/GoalRow.h"
#include "content/builders/UIBuilders.h"
#include "content/style/UIStyle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "framework/events/GameEvent.h"
#include "framework/events/IErrorHandler.h"
#include "meta/GameParameters.h"
#include "meta/Inventory.h"
#include "meta/InventoryItemTypes.h"
#include "meta/LifeManager.h"
#include "screens/level/IRewardedVideoAds.h"
#include "screens/level/OutOfCoinsPopup.h"
#include "screens/level/OutOfLivesPopup.h"
#include "screens/level/OutOfMovesPopup.h"
#include "screens/level/OutOfPowerupsPopup.h"

namespace
{

using engine::RectTransform;
using engine::Runtime;
using engine::Transform;
using UIBuild::Call;
namespace Style = UIStyle;

/// The screen-filling root with the popup and its panel with the title on its ribbon.
template <typename T>
std::pair<T&, RectTransform&> Frame(Runtime& runtime, Transform* parent, const char* name, float height,
                                    const char* titleKey)
{
    // The component sits on the root, so a builder that returns popup.GetGameObject() hands back
    // the whole tree with the panel in it. The pair holds references, so callers can unpack it and
    // write straight into the component.
    RectTransform& root = UIBuild::Stretched(runtime, name, parent);
    T& popup = root.GetGameObject().AddComponent<T>();
    return {popup, UIBuild::TitledPanel(runtime, root, {Style::Size::Popup.x, height}, titleKey)};
}

/// The popup's picture: a large drawn icon in a dark disc.
void Emblem(Runtime& runtime, RectTransform& panel, float y, const char* art)
{
    // The radius of 85 is half of the 170 unit side, which rounds the square into a full circle.
    // The 130 unit icon leaves 20 units on each side.
    RectTransform& disc = UIBuild::Placed(runtime, "Emblem", &panel, {0.0f, y}, {170.0f, 170.0f});
    UIBuild::Panel(disc, Style::Palette::PanelDark, 85.0f);
    UIBuild::ArtIcon(runtime, "Icon", &disc, {0.0f, 0.0f}, {130.0f, 130.0f}, art);
}

/// A label whose key takes one argument, filled later by the popup.
engine::Ref<Vantu::UI::LocalizedText> ArgumentLabel(Vantu::UI::LocalizedText& label, const char* argument)
{
    // The name must match the argument in the text behind the label's key, and it differs between
    // popups: "amount", "cost" or "number". The value starts at 0 so that the argument is defined
    // before the popup fills it.
    label.SetArguments({{argument, "0"}});
    return label;
}

/// The caption of a button made by UIBuild::Button.
Vantu::UI::LocalizedText& Caption(RectTransform& button)
{
    // Both lookups are dereferenced untested, so the button must have a child named "Label" that
    // carries a LocalizedText.
    return *button.Find("Label")->GetGameObject().GetComponent<Vantu::UI::LocalizedText>();
}

/// A node of the panel that a popup shows or hides.
RectTransform& Group(Runtime& runtime, const char* name, RectTransform& panel, float y, float height)
{
    // Two groups may be given the same y. Showing one and hiding the other then swaps the content
    // without moving the rest of the panel.
    return UIBuild::Placed(runtime, name, &panel, {0.0f, y}, {600.0f, height});
}

/// The coin chip with the balance, listening to the coins-changed channel while the popup is
/// enabled.
template <typename T>
engine::GameObject& CoinCounter(Runtime& runtime, T& popup, RectTransform& panel, float y)
{
    // Offsets are from the chip's centre. The icon covers -106 to -54 and the number's box -55 to
    // 95, so the number is centred in the space right of the icon and not in the whole chip.
    RectTransform& chip = UIBuild::Placed(runtime, "CoinCounter", &panel, {0.0f, y}, {220.0f, 56.0f});
    UIBuild::Panel(chip, Style::Palette::PanelDark, Style::Radius::Chip);
    UIBuild::ArtIcon(runtime, "Icon", &chip, {-80.0f, 0.0f}, {52.0f, 52.0f}, ArtNames::COIN);
    auto& coins = UIBuild::Placed(runtime, "Coins", &chip, {20.0f, 0.0f}, {150.0f, 50.0f})
                      .GetGameObject()
                      .AddComponent<engine::Text>();
    UIBuild::DisplayText(coins);
    coins.SetFontSize(Style::FontSize::Counter);
    coins.SetColor(Style::Palette::Text);
    coins.SetAlignment(engine::TextAnchor::MiddleCenter);
    coins.SetRaycastTarget(false);

    engine::AssetRegistry& assets = runtime.GetAssets();
    CoinBalance& balance = popup.coinBalance;
    balance.label = coins;
    balance.inventory = assets.Find<TamselMeta::Inventory>("Inventory");
    // The channel's name is put together from the currency's item name and "ItemsChanged", so it
    // has to follow the name under which the event asset is registered. The response calls
    // UpdateCoinValue on this popup, which is why T needs both that method and a coinBalance
    // field.
    balance.listener.SetListenEvent(assets.Find<Vantu::GameEvent>(
        std::string(TamselMeta::ItemName(TamselMeta::ItemType::Currency)) + "ItemsChanged"));
    balance.listener.Response().Add(popup, "UpdateCoinValue", &T::UpdateCoinValue);
    return chip.GetGameObject();
}

/// The video choice and, in its place when no video is offered, a note.
template <typename T>
std::pair<RectTransform&, RectTransform&> VideoLayouts(Runtime& runtime, T& popup, RectTransform& panel, float y,
                                                       const char* videoKey, const char* noVideoKey,
                                                       void (T::*onVideo)())
{
    // Both layouts get the same y and height because they stand in for each other. Neither is
    // switched off here, so the popup has to choose between them.
    RectTransform& video = Group(runtime, "VideoLayout", panel, y, Style::Size::WideButton.y);
    RectTransform& button = UIBuild::Button(runtime, "Video", &video, {0.0f, 0.0f}, {420.0f, Style::Size::WideButton.y},
                                            Style::Palette::Accent, videoKey, Call(popup, onVideo));
    RectTransform& noVideo = Group(runtime, "NoVideoLayout", panel, y, Style::Size::WideButton.y);
    UIBuild::Label(noVideo, Style::FontSize::Small, noVideoKey).SetColor(Style::Palette::TextDim);
    // The button is returned, not its layout, because callers need its caption. They reach the
    // layout to show or hide through the button's parent.
    return {button, noVideo};
}

} // namespace

engine::GameObject& BuildOutOfMovesPopup(Runtime& runtime, Transform* parent)
{
    auto [popup, panel] = Frame<OutOfMovesPopup>(runtime, parent, "OutOfMovesPopup", 800.0f, "OutOfMoves/Title");
    engine::AssetRegistry& assets = runtime.GetAssets();
    popup.m_parameters = assets.Find<TamselMeta::GameParameters>("GameParameters");
    popup.m_ads = assets.Find<IRewardedVideoAds>(IRewardedVideoAds::ASSET_NAME);
    popup.m_networkErrorGameEvent =
        assets.Find<Vantu::GameEvent>(std::string(Vantu::ErrorChannels::NETWORK_ERROR_EVENT));
    CoinCounter(runtime, popup, panel, 260.0f);

    // The goals and the win streak share one place, 50 to 210 above the panel's centre. The streak
    // is switched off below, so the popup opens on the goals unless it swaps the two.
    RectTransform& goals = Group(runtime, "GoalContainer", panel, 130.0f, 160.0f);
    popup.GoalInfo = GoalRow(runtime, goals, {0.0f, 0.0f});
    popup.m_goalInfoContainer = goals.GetGameObject();
    RectTransform& streak = Group(runtime, "WinStreakTokens", panel, 130.0f, 160.0f);
    UIBuild::Panel(streak, Style::Palette::PanelDark, Style::Radius::Chip);
    UIBuild::Label(streak, Style::FontSize::Body, "OutOfMoves/WinStreak");
    streak.GetGameObject().SetActive(false);
    popup.m_winStreakTokens = streak.GetGameObject();

    popup.m_plusMovesAmountText.push_back(
        ArgumentLabel(UIBuild::Label(UIBuild::Placed(runtime, "Amount", &panel, {0.0f, 10.0f}, {600.0f, 60.0f}),
                                     Style::FontSize::Body, "OutOfMoves/Amount"),
                      "amount"));
    RectTransform& buy = UIBuild::Button(runtime, "Buy", &panel, {0.0f, -80.0f}, {420.0f, Style::Size::WideButton.y},
                                         Style::Palette::Confirm, "OutOfMoves/Buy",
                                         Call<OutOfMovesPopup>(popup, &OutOfMovesPopup::Button1Clicked));
    popup.m_plusMovesCostTexts.push_back(ArgumentLabel(Caption(buy), "cost"));
    // T is named because a pointer to an inherited method has the type of the class that declares
    // it, which would clash with the popup's type in deduction. With T fixed, such a pointer
    // converts to the popup's class.
    auto [video, noVideo] =
        VideoLayouts<OutOfMovesPopup>(runtime, popup, panel, -190.0f, "OutOfMoves/Video", "OutOfMoves/NoVideo",
                                      &OutOfMovesPopup::ExtraMovesButtonClicked);
    popup.m_videoMovesAmountText = ArgumentLabel(Caption(video), "amount");
    popup.m_videoLayout = video.GetParent()->GetGameObject();
    popup.m_noVideoLayout = noVideo.GetGameObject();
    UIBuild::Button(runtime, "GiveUp", &panel, {0.0f, -310.0f}, Style::Size::Button, Style::Palette::Decline,
                    "OutOfMoves/GiveUp", Call<OutOfMovesPopup>(popup, &OutOfMovesPopup::Button2Clicked));
    return popup.GetGameObject();
}

engine::GameObject& BuildOutOfLivesPopup(Runtime& runtime, Transform* parent)
{
    auto [popup, panel] = Frame<OutOfLivesPopup>(runtime, parent, "OutOfLivesPopup", 860.0f, "OutOfLives/Title");
    engine::AssetRegistry& assets = runtime.GetAssets();
    popup.LifeManager = assets.Find<TamselMeta::LifeManager>("LifeManager");
    popup.GameParameters = assets.Find<TamselMeta::GameParameters>("GameParameters");
    popup.m_ads = assets.Find<IRewardedVideoAds>(IRewardedVideoAds::ASSET_NAME);
    popup.m_coinCounter = CoinCounter(runtime, popup, panel, 280.0f);
    Emblem(runtime, panel, 140.0f, ArtNames::HEART);
    UIBuild::Label(UIBuild::Placed(runtime, "Message", &panel, {0.0f, 20.0f}, {600.0f, 60.0f}), Style::FontSize::Body,
                   "OutOfLives/Message");
    RectTransform& buy = UIBuild::Button(runtime, "Buy", &panel, {0.0f, -80.0f}, {420.0f, Style::Size::WideButton.y},
                                         Style::Palette::Confirm, "OutOfLives/Buy",
                                         Call<OutOfLivesPopup>(popup, &OutOfLivesPopup::Button1Clicked));
    // The price is the argument of the button's own caption, so changing it leaves the rest of the
    // caption's text alone.
    popup.m_priceLabels.push_back(ArgumentLabel(Caption(buy), "number"));
    auto [video, noVideo] = VideoLayouts<OutOfLivesPopup>(runtime, popup, panel, -190.0f, "OutOfLives/Video",
                                                          "OutOfLives/NoVideo", &OutOfLivesPopup::ShowAdButton);
    popup.LayoutAds = video.GetParent()->GetGameObject();
    popup.LayoutNoAds = noVideo.GetGameObject();
    UIBuild::Button(runtime, "Back", &panel, {0.0f, -320.0f}, Style::Size::Button, Style::Palette::Neutral,
                    "Common/Back", Call<OutOfLivesPopup>(popup, &OutOfLivesPopup::Button2Clicked));
    return popup.GetGameObject();
}

engine::GameObject& BuildOutOfCoinsPopup(Runtime& runtime, Transform* parent)
{
    auto [popup, panel] = Frame<OutOfCoinsPopup>(runtime, parent, "OutOfCoinsPopup", 580.0f, "OutOfCoins/Title");
    Emblem(runtime, panel, 95.0f, ArtNames::COIN);
    UIBuild::Label(UIBuild::Placed(runtime, "Message", &panel, {0.0f, -40.0f}, {600.0f, 80.0f}), Style::FontSize::Body,
                   "OutOfCoins/Message");
    // Half a button plus half the gap puts the buttons at equal distances from the centre with
    // exactly one gap between them. With a width of 240 and a gap of 20, for example, x is 130 and
    // the inner edges lie at -10 and 10.
    const float x = (Style::Size::Button.x + Style::Spacing::Gap) * 0.5f;
    UIBuild::Button(runtime, "Shop", &panel, {-x, -180.0f}, Style::Size::Button, Style::Palette::Confirm,
                    "OutOfCoins/Shop", Call<OutOfCoinsPopup>(popup, &OutOfCoinsPopup::Button1Clicked));
    UIBuild::Button(runtime, "Decline", &panel, {x, -180.0f}, Style::Size::Button, Style::Palette::Neutral,
                    "Common/Cancel", Call<OutOfCoinsPopup>(popup, &OutOfCoinsPopup::Button2Clicked));
    return popup.GetGameObject();
}

engine::GameObject& BuildOutOfPowerupsPopup(Runtime& runtime, Transform* parent)
{
    auto [popup, panel] =
        Frame<OutOfPowerupsPopup>(runtime, parent, "OutOfPowerupsPopup", 560.0f, "OutOfPowerups/Title");
    CoinCounter(runtime, popup, panel, 130.0f);
    popup.amount =
        ArgumentLabel(UIBuild::Label(UIBuild::Placed(runtime, "Amount", &panel, {0.0f, 30.0f}, {600.0f, 60.0f}),
                                     Style::FontSize::Body, "OutOfPowerups/Amount"),
                      "number");
    RectTransform& buy = UIBuild::Button(runtime, "Buy", &panel, {0.0f, -80.0f}, {420.0f, Style::Size::WideButton.y},
                                         Style::Palette::Confirm, "OutOfPowerups/Buy",
                                         Call<OutOfPowerupsPopup>(popup, &OutOfPowerupsPopup::BuyClicked));
    popup.price = ArgumentLabel(Caption(buy), "number");
    // The lambda keeps a Ref to the popup and asks it for the live object at each click. When it
    // gives null, the click does nothing.
    UIBuild::Button(runtime, "Close", &panel, {0.0f, -200.0f}, Style::Size::Button, Style::Palette::Neutral,
                    "Common/Close", [owner = engine::Ref<OutOfPowerupsPopup>(popup)] {
                        if (OutOfPowerupsPopup* live = owner.Get())
                        {
                            live->Close();
                        }
                    });
    return popup.GetGameObject();
}
