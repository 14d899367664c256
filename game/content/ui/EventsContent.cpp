/*
 * Builds the event UI in code: the trophy flier, the leaderboard row and popup, and the map badge.
 * RegisterEventsContent comes first, as it creates the channels, the flight curve and the
 * templates that the other builders look up by name. BuildEventBadge then creates the badge, hooks
 * its three steps to those channels and adds them to the landing sequence. The builders hand their
 * parts to EventBadge, EventLeaderboardPopup and EventLeaderboardRow through public fields, so a
 * field left unset here has no other source in this code. Countdown labels and text styling are
 * shared between badge and popup.
 */
#include "content/ui/EventsContent.h"

#include "content/builders/UIBuilders.h"
#include "content/style/UIStyle.h"
#include "content/ui/LandingStep.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "framework/events/IErrorHandler.h"
#include "framework/kernel/Variable.h"
#include "framework/ui/localisation/LocalizedTextMeshProText.h"
#include "meta/RewardManager.h"
#include "meta/events/LevelCollectionEventManager.h"
#include "meta/shop/ShopSpriteMapping.h"
#include "screens/events/EventBadge.h"
#include "screens/events/EventLeaderboardPopup.h"
#include "screens/events/EventLeaderboardRow.h"
#include "screens/events/EventPopups.h"
#include "screens/main_road/LandingScreen.h"
#include "screens/widgets/RewardObjectFloater.h"

namespace
{

using engine::RectTransform;
namespace Style = UIStyle;

// Also sets the width of the labels made by BadgeText, including those in the leaderboard row and
// popup: 200 - 16 = 184 units. Changing the badge's width changes them too.
constexpr engine::Vector2 BADGE_SIZE{200.0f, 150.0f};
constexpr float TROPHY_SIZE = 44.0f;

/// A centred text of the badge, in the display style, on its own rect.
template <typename Text>
Text& BadgeText(engine::Runtime& runtime, const char* name, RectTransform& parent, engine::Vector2 position, int size,
                const char* text)
{
    // The Text type decides how the last argument is read: a LocalizedTextMeshProText gets a key
    // such as "Events/Rank", a plain Text or RichText gets the literal characters, such as "--".
    RectTransform& rect = UIBuild::Placed(runtime, name, &parent, position, {BADGE_SIZE.x - 16.0f, 40.0f});
    auto& label = rect.GetGameObject().AddComponent<Text>();
    label.SetFontSize(size);
    label.SetColor(Style::Palette::Text);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    // Labels lie on top of tappable areas such as the Claim button and the badge, so they must not
    // take the pointer themselves.
    label.SetRaycastTarget(false);
    UIBuild::DisplayText(label);
    label.SetText(text);
    return label;
}

/// The countdown's three labels, one over the other on rect.
void WireCountdown(engine::Runtime& runtime, RectTransform& rect, TimeCounter& counter)
{
    using Label = Vantu::UI::LocalizedTextMeshProText;
    // Each label names its two arguments up front with blank values, for example "d" and "h" for
    // Time/DaysHours. The names have to match the placeholders in the localised text. The lambda
    // captures by reference and is used only within this call.
    const auto label = [&](const char* name, const char* key, const char* first, const char* second) -> Label& {
        Label& made = BadgeText<Label>(runtime, name, rect, {0.0f, 0.0f}, Style::FontSize::Small, key);
        made.SetArguments({{first, ""}, {second, ""}});
        return made;
    };
    counter.TimeLeftDaysHours = label("DaysHours", "Time/DaysHours", "d", "h");
    counter.TimeLeftHoursMinutes = label("HoursMinutes", "Time/HoursMinutes", "h", "m");
    counter.TimeLeftMinutesSeconds = label("MinutesSeconds", "Time/MinutesSeconds", "m", "s");
}

// Builds one flying trophy icon, a plain disc that carries a RewardObjectFloater. The
// EventTrophyFlight curve must be in the asset registry by the time this runs.
engine::GameObject& BuildTrophyFlier(engine::Runtime& runtime, engine::Transform* parent)
{
    RectTransform& rect =
        UIBuild::Placed(runtime, "EventTrophyFlier", parent, {0.0f, 0.0f}, {TROPHY_SIZE, TROPHY_SIZE});
    // A corner radius of half the side, 44 / 2 = 22, turns the square into a circle.
    UIBuild::Panel(rect, Style::Palette::Accent, TROPHY_SIZE / 2.0f);
    auto& floater = rect.GetGameObject().AddComponent<RewardObjectFloater>();
    floater.Position = runtime.GetAssets().Find<Vantu::AnimationCurveVariable>("EventTrophyFlight");
    return rect.GetGameObject();
}

constexpr engine::Vector2 ROW_SIZE{560.0f, 80.0f};
// At 80 units a row, the 560-unit height shows seven full rows; the width leaves 10 units on
// either side of a 560-unit row.
constexpr engine::Vector2 LIST_SIZE{580.0f, 560.0f};

// Builds one leaderboard row with every variant in place at once: both backgrounds, the
// placeholder bar and three medals. They overlap, so EventLeaderboardRow has to choose which of
// them are active.
engine::GameObject& BuildLeaderboardRow(engine::Runtime& runtime, engine::Transform* parent)
{
    RectTransform& root =
        UIBuild::Anchored(runtime, "EventLeaderboardRow", parent, {0.5f, 1.0f}, {0.0f, 0.0f}, ROW_SIZE);
    auto& row = root.GetGameObject().AddComponent<EventLeaderboardRow>();
    // Taking 8 units off the height gives a 72-unit panel in an 80-unit row, which leaves a
    // visible gap between neighbouring rows. Own and Other must stay the same size, as they stand
    // in the same place.
    RectTransform& own = UIBuild::Placed(runtime, "Own", &root, {0.0f, 0.0f}, ROW_SIZE - engine::Vector2{0.0f, 8.0f});
    UIBuild::Panel(own, Style::Palette::Accent, 14.0f);
    row.LocalPlayerBackground = own.GetGameObject();
    RectTransform& other =
        UIBuild::Placed(runtime, "Other", &root, {0.0f, 0.0f}, ROW_SIZE - engine::Vector2{0.0f, 8.0f});
    UIBuild::Panel(other, Style::Palette::PanelDark, 14.0f);
    row.OtherPlayerBackground = other.GetGameObject();
    row.Position = BadgeText<engine::Text>(runtime, "Position", root, {-240.0f, 0.0f}, Style::FontSize::Counter, "");
    row.PlayerName = BadgeText<engine::Text>(runtime, "Name", root, {-60.0f, 0.0f}, Style::FontSize::Small, "");
    row.Score = BadgeText<engine::Text>(runtime, "Score", root, {110.0f, 0.0f}, Style::FontSize::Counter, "");
    RectTransform& placeholder = UIBuild::Placed(runtime, "Placeholder", &root, {0.0f, 0.0f}, {200.0f, 8.0f});
    UIBuild::Panel(placeholder, Style::Palette::Panel, 4.0f);
    row.Placeholder = placeholder.GetGameObject();
    // Medals are added in index order, so Medal[0] has the Accent colour, Medal[1] Neutral and
    // Medal[2] Confirm. All three share the position of the rank number.
    for (int i = 0; i < 3; ++i)
    {
        const engine::Color medal = i == 0   ? Style::Palette::Accent
                                    : i == 1 ? Style::Palette::Neutral
                                             : Style::Palette::Confirm;
        RectTransform& mark = UIBuild::Placed(runtime, "Medal", &root, {-240.0f, 0.0f}, {56.0f, 56.0f});
        UIBuild::Panel(mark, medal, 28.0f);
        mark.SetAsFirstSibling();
        row.Medal.emplace_back(mark.GetGameObject());
    }
    row.RewardContainer = UIBuild::Placed(runtime, "Prizes", &root, {220.0f, 0.0f}, {120.0f, 60.0f});
    row.RewardTemplate = runtime.GetTemplates().Find("RewardIcon");
    row.ShopSpriteMapping = runtime.GetAssets().Find<TamselMeta::ShopSpriteMapping>("ShopSpriteMapping");
    return root.GetGameObject();
}

// Builds the leaderboard popup with the parts for its waiting, ongoing and ended states together.
// Several of them share a place on the panel, so the popup must switch them on and off by state.
engine::GameObject& BuildLeaderboardPopup(engine::Runtime& runtime, engine::Transform* parent)
{
    RectTransform& root = UIBuild::Stretched(runtime, "EventLeaderboardPopup", parent);
    auto& popup = root.GetGameObject().AddComponent<EventLeaderboardPopup>();
    engine::AssetRegistry& assets = runtime.GetAssets();
    popup.ClientOperationManager = assets.Find<ClientOperationManager>("ClientOperationManager");
    popup.RewardManager = assets.Find<TamselMeta::RewardManager>("RewardManager");
    popup.NetworkErrorGameEvent = assets.Find<Vantu::GameEvent>(std::string(Vantu::ErrorChannels::NETWORK_ERROR_EVENT));
    popup.RowTemplate = runtime.GetTemplates().Find("EventLeaderboardRow");
    // Taken from the same constant as the row template, so the popup's row step follows any change
    // to the row's size.
    popup.RowHeight = ROW_SIZE.y;
    RectTransform& panel = UIBuild::TitledPanel(runtime, root, {640.0f, 1000.0f}, "Events/Leaderboard");
    RectTransform& container = UIBuild::Placed(runtime, "List", &panel, {0.0f, 40.0f}, LIST_SIZE);
    // Clips the rows to the list's rectangle; without it a long leaderboard would draw over the
    // rest of the panel.
    container.GetGameObject().AddComponent<engine::RectMask2D>();
    popup.LeaderBoardContainer = container;
    // Anchored to the top centre of the list with no height of its own, since the number of rows
    // isn't known yet.
    popup.LeaderBoardContents =
        UIBuild::Anchored(runtime, "Contents", &container, {0.5f, 1.0f}, {0.0f, 0.0f}, {ROW_SIZE.x, 0.0f});
    // Makes inactive rectangles that record where the list goes in each state. The formula keeps
    // the top edge fixed at 320 and lets only the bottom move: height 640 gives a centre of 0, 520
    // gives 60 and 120 gives 260, and adding half the height yields 320 each time. The list itself
    // starts with the same top edge, 40 + 560 / 2.
    const auto layout = [&](const char* name, float height) -> RectTransform& {
        RectTransform& made =
            UIBuild::Placed(runtime, name, &panel, {0.0f, 360.0f - height / 2.0f - 40.0f}, {LIST_SIZE.x, height});
        made.GetGameObject().SetActive(false);
        return made;
    };
    popup.LeaderBoardSizeOngoing = layout("SizeOngoing", 640.0f);
    popup.LeaderBoardSizeEnded = layout("SizeEnded", 520.0f);
    popup.LeaderBoardSizeWaiting = layout("SizeWaiting", 120.0f);

    RectTransform& timer = UIBuild::Placed(runtime, "Timer", &panel, {0.0f, -400.0f}, {300.0f, 48.0f});
    popup.Timer = timer.GetGameObject();
    auto& counter = timer.GetGameObject().AddComponent<TimeCounter>();
    WireCountdown(runtime, timer, counter);
    popup.TimeCounter = counter;
    popup.WaitingForGroup = BadgeText<Vantu::UI::LocalizedTextMeshProText>(runtime, "Waiting", panel, {0.0f, 200.0f},
                                                                           Style::FontSize::Body, "Events/Waiting")
                                .GetGameObject();
    popup.EndText = BadgeText<Vantu::UI::LocalizedTextMeshProText>(runtime, "EndText", panel, {0.0f, -300.0f},
                                                                   Style::FontSize::Body, "Events/EndText");
    // Gives the text a value for "rank" from the start, before a real rank is known.
    popup.EndText->SetArguments({{"rank", "0"}});
    // Stands at the same position as the timer, so the two overlap if both are active. It gets no
    // caption of its own because two alternative labels, Rewards and Ok, are laid over it below.
    RectTransform& claim =
        UIBuild::Button(runtime, "Claim", &panel, {0.0f, -400.0f}, Style::Size::WideButton, Style::Palette::Confirm,
                        nullptr, UIBuild::Call(popup, &EventLeaderboardPopup::ClaimRewards));
    // The dereference relies on UIBuild::Button putting an engine::Button on the object it
    // returns.
    popup.ClaimButton = *claim.GetGameObject().GetComponent<engine::Button>();
    popup.ClaimButtonRewardsText = BadgeText<Vantu::UI::LocalizedTextMeshProText>(
                                       runtime, "Rewards", claim, {0.0f, 0.0f}, Style::FontSize::Button, "Events/Claim")
                                       .GetGameObject();
    popup.ClaimButtonOkText = BadgeText<Vantu::UI::LocalizedTextMeshProText>(runtime, "Ok", claim, {0.0f, 0.0f},
                                                                             Style::FontSize::Button, "Common/OK")
                                  .GetGameObject();
    // Close is a member of the base Popup while popup is the derived type, so the base is named
    // explicitly to make the object and the method pointer agree.
    popup.CloseButton =
        UIBuild::Button(runtime, "Close", &panel, {270.0f, 470.0f}, {70.0f, 70.0f}, Style::Palette::Neutral,
                        "Events/Close", UIBuild::Call<Vantu::UI::Popup>(popup, &Vantu::UI::Popup::Close))
            .GetGameObject();
    popup.Spinner = BadgeText<Vantu::UI::LocalizedTextMeshProText>(runtime, "Spinner", panel, {0.0f, 40.0f},
                                                                   Style::FontSize::Body, "Events/Loading")
                        .GetGameObject();
    return root.GetGameObject();
}

} // namespace

void RegisterEventsContent(engine::Runtime& runtime)
{
    engine::AssetRegistry& assets = runtime.GetAssets();
    assets.Create<Vantu::GameEvent>("EventBadgeUpdateTrophiesEvent");
    assets.Create<Vantu::GameEvent>("EventBadgeShowJoinEvent");
    assets.Create<Vantu::GameEvent>("EventBadgeEnableUpdatesEvent");
    // The curve climbs evenly from 0 at time 0 to 1 at time 0.6; the last two numbers are the end
    // time and the end value.
    assets.Create<Vantu::AnimationCurveVariable>("EventTrophyFlight",
                                                 engine::AnimationCurve::Linear(0.0f, 0.0f, 0.6f, 1.0f));
    runtime.GetTemplates().Register({"EventTrophyFlier", BuildTrophyFlier});
    runtime.GetTemplates().Register({"EventLeaderboardRow", BuildLeaderboardRow});
    runtime.GetTemplates().Register({"EventLeaderboardPopup", BuildLeaderboardPopup});
    auto& popups = assets.Create<EventPopups>("EventPopups");
    // Reaches only the event managers already in the registry, so they must be created before this
    // function runs; a later one would not get its Popups from here.
    for (TamselMeta::EventManager* manager : assets.FindAll<TamselMeta::EventManager>())
    {
        manager->Popups = &popups;
    }
}

// Builds the badge under parent and adds its steps to landing. Call it after
// RegisterEventsContent: ListenLandingStep skips a step whose channel is not registered, and the
// result is not checked here.
void BuildEventBadge(engine::Runtime& runtime, engine::Transform& parent, LandingScreen& landing)
{
    RectTransform& root = UIBuild::Placed(runtime, "LevelCollectionBadge", &parent, {250.0f, 190.0f}, BADGE_SIZE);
    auto& badge = root.GetGameObject().AddComponent<EventBadge>();
    // This table and the two arrays below are matched by index, so entry 1 joins the
    // EventBadgeShowJoinEvent channel, showJoinEventListener and ShowJoinEvent. Reorder all three
    // together. As each step is appended with Last, the table's order is also the order in the
    // landing sequence.
    const char* steps[][2] = {{"EventBadgeUpdateTrophiesEvent", "UpdateTrophies"},
                              {"EventBadgeShowJoinEvent", "ShowJoinEvent"},
                              {"EventBadgeEnableUpdatesEvent", "EnableUpdates"}};
    Vantu::GameEventListener* listeners[] = {&badge.updateTrophiesListener, &badge.showJoinEventListener,
                                             &badge.enableUpdatesListener};
    void (EventBadge::*methods[])(TamselMeta::CallbackData*) = {&EventBadge::UpdateTrophies, &EventBadge::ShowJoinEvent,
                                                                &EventBadge::EnableUpdates};
    for (int i = 0; i < 3; ++i)
    {
        ListenLandingStep(runtime, landing, badge, *listeners[i], steps[i][0], LandingStepPlace::Last, steps[i][1],
                          methods[i]);
    }
    badge.Manager = runtime.GetAssets().Find<TamselMeta::LevelCollectionEventManager>("LevelCollectionEventManager");
    // Read from the landing screen at this moment, so landing must already have its manager.
    badge.ClientOperationManager = landing.clientOperationManager;
    badge.FloatingTextEvent = runtime.GetAssets().Find<Vantu::GameEvent>("FloatingTextEvent");
    badge.NetworkConnectionRequiredText = "Events/ConnectionRequired";
    badge.TrophyFlier = runtime.GetTemplates().Find("EventTrophyFlier");
    badge.FlierParent = parent;

    // A child separate from the root: switching Contents off hides the visuals and the tap area
    // but leaves the root, which holds EventBadge, active.
    RectTransform& contents = UIBuild::Stretched(runtime, "Contents", &root);
    badge.Contents = contents.GetGameObject();
    UIBuild::Panel(contents, Style::Palette::PanelDark, 18.0f);
    auto& tap = contents.GetGameObject().AddComponent<engine::Button>();
    UIBuild::Clicks(tap);
    // Holds a Ref rather than a plain reference, so a tap that arrives after the badge is gone
    // finds null and does nothing.
    tap.OnClick().AddListener([owner = engine::Ref<EventBadge>(badge)] {
        if (EventBadge* live = owner.Get())
        {
            live->ShowLeaderboard();
        }
    });
    badge.RankText = BadgeText<Vantu::UI::LocalizedTextMeshProText>(runtime, "RankText", contents, {-40.0f, 44.0f},
                                                                    Style::FontSize::Small, "Events/Rank")
                         .GetGameObject();
    // Lies on the same line, y 44, as RankText and Rank, so the name and the rank can't be
    // readable together.
    badge.EventNameText = BadgeText<Vantu::UI::LocalizedTextMeshProText>(runtime, "EventName", contents, {0.0f, 44.0f},
                                                                         Style::FontSize::Small, "Events/Name")
                              .GetGameObject();
    // Shows dashes until a rank is written.
    badge.Rank = BadgeText<engine::RichText>(runtime, "Rank", contents, {50.0f, 44.0f}, Style::FontSize::Counter, "--");
    badge.Trophies =
        BadgeText<engine::RichText>(runtime, "Trophies", contents, {0.0f, 2.0f}, Style::FontSize::Title, "0");
    badge.TrophyStartPosition = contents.GetGameObject();

    // Shares the bottom line, y -46, with the Ended label below; the countdown and that label are
    // alternatives.
    RectTransform& ongoing = UIBuild::Placed(runtime, "Ongoing", &contents, {0.0f, -46.0f}, {BADGE_SIZE.x, 40.0f});
    badge.EventOngoing = ongoing.GetGameObject();
    auto& counter = ongoing.GetGameObject().AddComponent<TimeCounter>();
    WireCountdown(runtime, ongoing, counter);
    badge.TimeCounter = counter;
    using Label = Vantu::UI::LocalizedTextMeshProText;
    badge.EventEnded =
        BadgeText<Label>(runtime, "Ended", contents, {0.0f, -46.0f}, Style::FontSize::Small, "Events/Ended")
            .GetGameObject();
    badge.OfflineMarker =
        BadgeText<engine::RichText>(runtime, "Offline", contents, {84.0f, -60.0f}, Style::FontSize::Counter, "!")
            .GetGameObject();
    // Built active and then switched off, so a new badge starts without the offline mark.
    badge.OfflineMarker->SetActive(false);
}
