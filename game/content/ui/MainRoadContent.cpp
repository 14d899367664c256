/*
 * Builds the map scene, the splash, the resource bar and the play popups as widget trees in code,
 * and wires their components to assets looked up by name. RegisterMainRoadContent creates the
 * assets of this feature and hands the builder functions to the template registry and the scene
 * manager; the builders then find those assets under the same strings, so a name has to change on
 * both sides at once. Click handlers written as lambdas over a component hold an engine::Ref and
 * test it when pressed, because the component may be gone by then. A play popup leads to a level
 * through an event channel: its raiser targets the channel, and a listener on CorePlayLevelFlow
 * answers it.
 */
#include "content/ui/MainRoadContent.h"

#include <string>

#include "content/atlas/ArtNames.h"
#include "content/atlas/ArtSprites.h"
#include "content/builders/GoalRow.h"
#include "content/builders/UIBuilders.h"
#include "content/flow/FlowExits.h"
#include "content/style/UIStyle.h"
#include "content/ui/CorePlayLevelFlow.h"
#include "content/ui/EventsContent.h"
#include "content/ui/LandingStep.h"
#include "content/ui/OfferContent.h"
#include "content/ui/ProfileContent.h"
#include "content/ui/ProgressTrackContent.h"
#include "content/ui/RewardContent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "flow/CoreManager.h"
#include "framework/events/GameEvent.h"
#include "framework/events/GameEventRaiser.h"
#include "framework/save/UserPrefs.h"
#include "framework/ui/animation/UIAnimSequence.h"
#include "framework/ui/animation/UIAnimSequencePlayer.h"
#include "framework/ui/popups/PopupHost.h"
#include "level/runtime/SceneContainer.h"
#include "meta/GameParameters.h"
#include "meta/Inventory.h"
#include "meta/LifeManager.h"
#include "meta/events/SovraPeakManager.h"
#include "screens/level/LevelGoalsPopup.h"
#include "screens/main_road/LandingScreen.h"
#include "screens/main_road/MessageBadge.h"
#include "screens/main_road/MetaManager.h"
#include "screens/main_road/PendingRewardsStep.h"
#include "screens/main_road/PlayButton.h"
#include "screens/main_road/SettingsPopup.h"
#include "screens/main_road/SplashScreen.h"
#include "screens/play/PlayLevelPopup.h"
#include "screens/play/SovraPeakPlayButton.h"
#include "screens/play/SovraPeakPlayPopup.h"
#include "screens/shop/ShopPopup.h"
#include "screens/widgets/ResourceBar.h"
#include "screens/widgets/RewardObjectTarget.h"
#include "screens/widgets/RewardObjectTargets.h"
#include "screens/widgets/TimeCounter.h"

namespace
{

using engine::RectTransform;
using Vantu::UI::PopupHost;
namespace Style = UIStyle;

// Looks an asset up by type and name. The result can be null, so callers either test it or store
// it as it is in a field.
template <typename T>
T* Find(engine::Runtime& runtime, const char* name)
{
    return runtime.GetAssets().Find<T>(name);
}

// A screen-space canvas over the reference resolution with a backdrop filling it.
RectTransform& ScreenCanvas(engine::Runtime& runtime, const char* name)
{
    // The null parent makes the canvas a root of its own, outside the caller's hierarchy.
    RectTransform& root = UIBuild::Stretched(runtime, name, nullptr);
    root.GetGameObject().AddComponent<engine::Canvas>();
    root.GetGameObject().AddComponent<engine::CanvasScaler>().SetScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    // Added before the callers' content, so the backdrop is the first child and the titles or
    // sub-screens come after it.
    UIBuild::Panel(UIBuild::Stretched(runtime, "Backdrop", &root), Style::Palette::Backdrop, 0.0f);
    return root;
}

// Gives back either an empty object or the whole splash screen, depending on whether FlowExits
// asks to quit after one level. A missing FlowExits asset counts as a normal run.
engine::GameObject& BuildSplash(engine::Runtime& runtime, engine::Transform* parent)
{
    // A run that plays its own level has no splash to hand over, nor clouds to leave behind.
    if (const auto* exits = Find<FlowExits>(runtime, "FlowExits"); exits != nullptr && exits->quitAfterLevel)
    {
        // The builder returns a reference and so can't answer with null; an empty object under the
        // parent takes the splash's place.
        return runtime.CreateGameObject("NoSplash", parent);
    }
    RectTransform& root = ScreenCanvas(runtime, "SplashScreen");
    auto& splash = root.GetGameObject().AddComponent<SplashScreen>();
    splash.m_userPrefs = Find<Vantu::IO::UserPrefs>(runtime, "UserPrefs");
    splash.m_coreProgress = Find<TamselMeta::Inventory>(runtime, "Inventory");
    splash.m_parameters = Find<TamselMeta::GameParameters>(runtime, "GameParameters");
    splash.m_loadCoreLevelEvent = Find<Vantu::GameEvent>(runtime, "SplashLoadLevelEvent");
    splash.onSplashShownEvent = Find<Vantu::GameEvent>(runtime, "SplashShownEvent");
    // Without a CoreManager the callback stays unset, and the rest of the splash is still built.
    if (auto* manager = Find<VurOzaCore::CoreManager>(runtime, "CoreManager"))
    {
        // The lambda outlives this function, so it captures a Ref and not the raw pointer; the
        // test inside turns the call into a no-op once the manager is gone.
        const engine::Ref<VurOzaCore::CoreManager> core = manager;
        splash.SetOriginScreenToMap = [core] {
            if (core)
            {
                core->OriginScreen = VurOzaCore::CoreManager::Screens::Map;
            }
        };
    }
    UIBuild::Label(UIBuild::Placed(runtime, "Title", &root, {0.0f, 120.0f}, {640.0f, 120.0f}), 72, "Splash/Title");
    UIBuild::Label(UIBuild::Placed(runtime, "Loading", &root, {0.0f, -160.0f}, {640.0f, 60.0f}), Style::FontSize::Body,
                   "Splash/Loading");
    return root.GetGameObject();
}

// The bar at the top: coins on the left, lives on the right, each a chip with its count where
// flying icons of its item land.
engine::Ref<engine::RichText> Counter(engine::Runtime& runtime, RectTransform& bar, const char* name, float x,
                                      engine::Color color, const char* targetId, const char* icon)
{
    // x is measured from the bar's centre. With a width of 220, the coins chip at -200 covers -310
    // to -90 and the lives chip at 200 covers 90 to 310, both inside the 750 wide bar.
    RectTransform& chip = UIBuild::Placed(runtime, name, &bar, {x, 0.0f}, {220.0f, 64.0f});
    UIBuild::Panel(chip, color, Style::Radius::Chip);
    // The item's icon overlaps the chip's left end; it waits for the atlas art.
    auto& iconImage = UIBuild::Placed(runtime, "Icon", &chip, {-105.0f, 2.0f}, {80.0f, 80.0f})
                          .GetGameObject()
                          .AddComponent<engine::Image>();
    iconImage.SetPreserveAspect(true);
    iconImage.SetRaycastTarget(false);
    // Disabled before Show and not after it: if the art were shown at once, a later disable would
    // hide the icon again.
    iconImage.SetEnabled(false);
    ArtSprites::Of(runtime).Show(iconImage, icon);
    // The target identifies its item by type and id, not by the chip's name: the chip "Coins"
    // receives the item "HardCoin". A wrong id would leave flying icons of that item without this
    // landing place.
    auto& target = chip.GetGameObject().AddComponent<RewardObjectTarget>();
    target.itemType = TamselMeta::ItemType::Currency;
    target.itemId = targetId;
    target.Targets = Find<RewardObjectTargets>(runtime, "RewardObjectTargets");
    // WireResourceChips looks this child up as "Count" to tell the limited display from the
    // unlimited one, so the name must stay the same in both places.
    RectTransform& count = UIBuild::Stretched(runtime, "Count", &chip);
    auto& text = count.GetGameObject().AddComponent<engine::RichText>();
    text.SetFontSize(Style::FontSize::Counter);
    text.SetColor(Style::Palette::Text);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    // Kept out of pointer hits, because the chip beneath it becomes a button later.
    text.SetRaycastTarget(false);
    UIBuild::DisplayText(text);
    return text;
}

// A small label of the bar in the display style.
Vantu::UI::LocalizedTextMeshProText& BarLabel(RectTransform& rect, const char* key)
{
    // Returned by reference so that a caller can override the style afterwards, as the "Unlimited"
    // label does with its larger font size.
    auto& text = rect.GetGameObject().AddComponent<Vantu::UI::LocalizedTextMeshProText>();
    text.SetFontSize(Style::FontSize::Small);
    text.SetColor(Style::Palette::Text);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    text.SetRaycastTarget(false);
    UIBuild::DisplayText(text);
    text.SetText(key);
    return text;
}

// The chips as buttons (coins open the shop, lives the refill offer), and under the lives chip the
// refill countdown or the "full" label, the purchase mark at no life and the unlimited display.
void WireResourceChips(engine::Runtime& runtime, RectTransform& bar, ResourceBar& resources)
{
    // Finds a chip by the name Counter gave it. The cast yields null both for a missing child and
    // for one that is not a RectTransform, so one test covers both cases.
    auto chipOf = [&bar](const char* name) { return dynamic_cast<RectTransform*>(bar.GetTransform().Find(name)); };
    RectTransform* coins = chipOf("Coins");
    RectTransform* lives = chipOf("Lives");
    // Both chips are needed. If either is missing, the function leaves before it sets any field of
    // the resource bar, so the wiring is never half done.
    if (coins == nullptr || lives == nullptr)
    {
        return;
    }
    // Locked while the landing's steps run, the counters keep their look.
    engine::ColorBlock colors;
    colors.disabled = engine::Color::White();
    // Holds the colours by reference, which is fine because the lambda is used only inside this
    // function. The handler is moved into the button's listener list.
    auto chipButton = [&colors](RectTransform& chip, std::function<void()> onClick) -> engine::Button& {
        auto& button = chip.GetGameObject().AddComponent<engine::Button>();
        button.SetColors(colors);
        button.OnClick().AddListener(std::move(onClick));
        return button;
    };
    resources.CoinsButton = chipButton(*coins, UIBuild::Call<ResourceBar>(resources, &ResourceBar::OpenShop));
    resources.LivesButton = chipButton(*lives, UIBuild::Call<ResourceBar>(resources, &ResourceBar::OpenLives));
    // Depends on Counter having put its text directly under the chip. The result of the lookup is
    // used at once, so this must run after the chip is complete.
    resources.LimitedLives = lives->GetTransform().Find("Count")->GetGameObject();
    RectTransform& unlimited = UIBuild::Stretched(runtime, "Unlimited", lives);
    BarLabel(unlimited, "Lives/Unlimited").SetFontSize(Style::FontSize::Counter);
    // The unlimited label covers the same area as the count. It starts inactive so that the two
    // texts don't lie on top of each other.
    unlimited.GetGameObject().SetActive(false);
    resources.UnlimitedLives = unlimited.GetGameObject();

    // Hangs below the chip: the chip's lower edge is at -32 and the row, 34 high around -64,
    // starts at -47, which leaves a gap of 15.
    RectTransform& row = UIBuild::Placed(runtime, "TimeRow", lives, {0.0f, -64.0f}, {220.0f, 34.0f});
    RectTransform& time = UIBuild::Stretched(runtime, "Time", &row);
    // Keeps the right end of the row free for the purchase mark. The row ends at 110, so the time
    // ends at 110 - 48 = 62, while the mark, 40 wide around 88, begins at 68.
    time.SetOffsetMax({-48.0f, 0.0f});
    resources.timeContainer = time;
    auto& counter = time.GetGameObject().AddComponent<TimeCounter>();
    // The three formats of the countdown fill the same rectangle, so they are meant to be shown
    // one at a time; two active labels would overlap.
    counter.TimeLeftDaysHours = BarLabel(UIBuild::Stretched(runtime, "DaysHours", &time), "Lives/TimeDaysHours");
    counter.TimeLeftHoursMinutes =
        BarLabel(UIBuild::Stretched(runtime, "HoursMinutes", &time), "Lives/TimeHoursMinutes");
    counter.TimeLeftMinutesSeconds =
        BarLabel(UIBuild::Stretched(runtime, "MinutesSeconds", &time), "Lives/TimeMinutesSeconds");
    resources.timeCounter = counter;
    // A sibling of the time container and not a child, so hiding the countdown does not hide the
    // "full" label with it.
    RectTransform& full = UIBuild::Stretched(runtime, "Full", &row);
    BarLabel(full, "Lives/Full");
    resources.livesFull = full.GetGameObject();
    RectTransform& plus = UIBuild::Placed(runtime, "Purchase", &row, {88.0f, 0.0f}, {40.0f, 40.0f});
    auto& mark = plus.GetGameObject().AddComponent<engine::Image>();
    mark.SetColor(Style::Palette::Confirm);
    mark.SetRaycastTarget(false);
    BarLabel(UIBuild::Stretched(runtime, "Plus", &plus), "Lives/Buy");
    // Switched off at the object, which also hides the "Plus" label beneath it. The field below
    // holds the Image component, so showing the mark means activating that component's object.
    plus.GetGameObject().SetActive(false);
    resources.m_lifePurchaseIcon = mark;
}

// Order matters here: the two Counter calls create the chips, and WireResourceChips then finds
// them by name and turns them into buttons.
engine::GameObject& BuildResourceBar(engine::Runtime& runtime, engine::Transform* parent)
{
    RectTransform& root = UIBuild::Stretched(runtime, "ResourceBar", parent);
    // The root fills its parent, while the bar itself hangs from the middle of the top edge and
    // keeps its fixed width of 750.
    RectTransform& bar =
        UIBuild::Anchored(runtime, "Bar", &root, {0.5f, 1.0f}, {0.0f, 0.0f}, {750.0f, Style::Size::ResourceBarHeight});
    UIBuild::Panel(bar, Style::Palette::PanelDark, 0.0f);
    auto& resources = root.GetGameObject().AddComponent<ResourceBar>();
    resources.coins = Counter(runtime, bar, "Coins", -200.0f, Style::Palette::Coin, "HardCoin", ArtNames::COIN);
    // The heart reaches further left than its chip: 200 - 105 - 40 = 55. The shop button is 84
    // wide and ends at 42, so 13 units stay between them; widening either one uses up that gap.
    resources.lives = Counter(runtime, bar, "Lives", 200.0f, Style::Palette::Life, "Lives", ArtNames::HEART);
    resources.inventory = Find<TamselMeta::Inventory>(runtime, "Inventory");
    resources.lifeManager = Find<TamselMeta::LifeManager>(runtime, "LifeManager");
    resources.m_gameParameters = Find<TamselMeta::GameParameters>(runtime, "GameParameters");
    resources.m_rewardObjectTargets = Find<RewardObjectTargets>(runtime, "RewardObjectTargets");
    // In the bar's middle, clear of both counters and the heart.
    UIBuild::Button(runtime, "ShopButton", &bar, {0.0f, 0.0f}, {84.0f, 60.0f}, Style::Palette::Confirm,
                    "ResourceBar/Shop", UIBuild::Call<ResourceBar>(resources, &ResourceBar::OpenShop));
    // Runs after both counters exist. Called earlier, it would find no chips and leave the buttons
    // and the countdown unwired.
    WireResourceChips(runtime, bar, resources);
    // The flag of the callback has no effect here: the settings popup opens the same way for
    // either value.
    resources.showSettings = [](bool /*supportTicketsUpdated*/) { PopupHost::Show<SettingsPopup>(); };
    return root.GetGameObject();
}

// A label naming a level: its key's "LevelNumber" argument is set later.
Vantu::UI::LocalizedTextMeshProText& LevelLabel(RectTransform& rect, int fontSize, const char* key)
{
    auto& text = rect.GetGameObject().AddComponent<Vantu::UI::LocalizedTextMeshProText>();
    // The argument gets a value before the key is set, so the label can be formatted at once and
    // reads as level 1 until the real number arrives.
    text.SetArguments({{"LevelNumber", "1"}});
    text.SetFontSize(fontSize);
    text.SetColor(Style::Palette::Text);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    text.SetRaycastTarget(false);
    text.SetText(key);
    return text;
}

// A play popup's panel: the goals caption and row, the loading and error notes, play and close. The
// load channel's raiser goes on the popup's object.
RectTransform& PlayPopupPanel(engine::Runtime& runtime, RectTransform& root, GenericPlayPopup& popup,
                              const char* loadChannel, const char* playKey)
{
    // Both play popups share this one flow object; what differs between them is the channel their
    // raiser targets.
    popup.CoreManager = Find<CorePlayLevelFlow>(runtime, "CorePlayLevelFlow");
    // The channel name decides which load request the popup can raise. "LoadSagaLevelEvent" is the
    // one that RegisterMainRoadContent connects to CorePlayLevelFlow::LoadSagaLevel.
    root.GetGameObject().AddComponent<Vantu::GameEventRaiser>().targetEvent =
        Find<Vantu::GameEvent>(runtime, loadChannel);
    RectTransform& panel = UIBuild::Placed(runtime, "Panel", &root, {0.0f, 0.0f}, {Style::Size::Popup.x, 560.0f});
    UIBuild::Panel(panel, Style::Palette::Panel, Style::Radius::Panel);
    // Groups the caption and the row so that they can be hidden together. BuildSovraPeakPlayPopup
    // looks the group up by this name.
    RectTransform& goals = UIBuild::Stretched(runtime, "GoalsGroup", &panel);
    UIBuild::Label(UIBuild::Placed(runtime, "GoalsCaption", &goals, {0.0f, 140.0f}, {600.0f, 50.0f}),
                   Style::FontSize::Body, "PlayPopup/Goals");
    popup.GoalInfo = GoalRow(runtime, goals, {0.0f, 30.0f});
    // The loading note, the error note and the goal row are centred on the same point, y = 30.
    // They overlap if shown together, so the popup gets the two notes as objects it can switch.
    RectTransform& loading = UIBuild::Placed(runtime, "Loading", &panel, {0.0f, 30.0f}, {600.0f, 60.0f});
    UIBuild::Label(loading, Style::FontSize::Body, "PlayPopup/Loading");
    popup.LoadingParent = loading.GetGameObject();
    RectTransform& error = UIBuild::Placed(runtime, "Error", &panel, {0.0f, 30.0f}, {600.0f, 110.0f});
    UIBuild::Label(error, Style::FontSize::Body, "PlayPopup/Error");
    popup.ErrorParent = error.GetGameObject();
    // Shared by the play and the close handler. It refers to the base type, so the same lambdas
    // serve both kinds of play popup.
    const engine::Ref<GenericPlayPopup> owner = popup;
    RectTransform& play = UIBuild::Button(runtime, "Play", &panel, {0.0f, -120.0f}, Style::Size::WideButton,
                                          Style::Palette::Confirm, playKey, [owner] {
                                              if (GenericPlayPopup* live = owner.Get())
                                              {
                                                  live->PlayLevel();
                                              }
                                          });
    // The popup also gets the button component itself, beside the click handler, so that it can
    // act on the button's state.
    popup.PlayButton = play.GetGameObject().GetComponent<engine::Button>();
    UIBuild::Button(runtime, "Close", &panel, {0.0f, -220.0f}, Style::Size::Button, Style::Palette::Neutral,
                    "Common/Close", [owner] {
                        if (GenericPlayPopup* live = owner.Get())
                        {
                            live->Close();
                        }
                    });
    return panel;
}

engine::GameObject& BuildPlayLevelPopup(engine::Runtime& runtime, engine::Transform* parent)
{
    RectTransform& root = UIBuild::Stretched(runtime, "PlayLevelPopup", parent);
    auto& popup = root.GetGameObject().AddComponent<PlayLevelPopup>();
    popup.CoreProgress = Find<TamselMeta::Inventory>(runtime, "Inventory");
    // Fills the fields of the shared base and returns the panel, to which this popup then adds its
    // own title with the level number.
    RectTransform& panel = PlayPopupPanel(runtime, root, popup, "LoadSagaLevelEvent", "PlayPopup/Play");
    popup.TitleText = LevelLabel(UIBuild::Placed(runtime, "Title", &panel, {0.0f, 210.0f}, {600.0f, 80.0f}),
                                 Style::FontSize::Title, "PlayPopup/Title");
    return root.GetGameObject();
}

// The peak level's: its goals show only once they are known.
engine::GameObject& BuildSovraPeakPlayPopup(engine::Runtime& runtime, engine::Transform* parent)
{
    RectTransform& root = UIBuild::Stretched(runtime, "SovraPeakPlayPopup", parent);
    auto& popup = root.GetGameObject().AddComponent<SovraPeakPlayPopup>();
    popup.SovraPeakManager = Find<TamselMeta::SovraPeakManager>(runtime, "SovraPeakManager");
    popup.ClientOperationManager = Find<ClientOperationManager>(runtime, "ClientOperationManager");
    // Same panel and same play text as the saga popup, but a different load channel, so pressing
    // play does not start a saga level.
    RectTransform& panel = PlayPopupPanel(runtime, root, popup, "LoadChampionsLeagueLevelEvent", "PlayPopup/Play");
    // The group was created by PlayPopupPanel just above and is used without a test, so its name
    // and its place directly under the panel must not change alone.
    popup.Goals = panel.GetTransform().Find("GoalsGroup")->GetGameObject();
    UIBuild::Label(UIBuild::Placed(runtime, "Title", &panel, {0.0f, 210.0f}, {600.0f, 80.0f}), Style::FontSize::Title,
                   "SovraPeak/Title");
    return root.GetGameObject();
}

// The goals before play: the level's title over its goal row; nothing to press, it closes itself.
engine::GameObject& BuildLevelGoalsPopup(engine::Runtime& runtime, engine::Transform* parent)
{
    RectTransform& root = UIBuild::Stretched(runtime, "LevelGoalsPopup", parent);
    auto& popup = root.GetGameObject().AddComponent<LevelGoalsPopup>();
    // Without a CoreManager the number source stays unset here; the panel and its labels are built
    // all the same.
    if (const auto* manager = Find<VurOzaCore::CoreManager>(runtime, "CoreManager"))
    {
        const engine::Ref<const VurOzaCore::CoreManager> core = manager;
        // Asks the manager at call time, so the popup names the level being played then and not
        // the one at build time. If the manager has gone meanwhile, the answer is 1.
        popup.PlayingLevelNumber = [core] { return core ? core->PlayingLevelNumber() : 1; };
    }
    popup.SovraPeak = Find<TamselMeta::SovraPeakManager>(runtime, "SovraPeakManager");
    RectTransform& panel = UIBuild::Placed(runtime, "Panel", &root, {0.0f, 0.0f}, {Style::Size::Popup.x, 400.0f});
    UIBuild::Panel(panel, Style::Palette::Panel, Style::Radius::Panel);
    popup.TitleText = LevelLabel(UIBuild::Placed(runtime, "Title", &panel, {0.0f, 130.0f}, {600.0f, 80.0f}),
                                 Style::FontSize::Title, "LevelGoals/Title");
    UIBuild::Label(UIBuild::Placed(runtime, "GoalsCaption", &panel, {0.0f, 60.0f}, {600.0f, 50.0f}),
                   Style::FontSize::Body, "PlayPopup/Goals");
    popup.GoalInfo = GoalRow(runtime, panel, {0.0f, -70.0f});
    return root.GetGameObject();
}

// The play button's sparkle for a new level number: stars around it that flash and fade out as
// the button swells, played by the button's sequence player.
RectTransform& LevelChangeSparkles(engine::Runtime& runtime, RectTransform& button)
{
    // The name must match the "Sparkles" element of the "PlayButtonLevelChange" sequence, which
    // addresses its objects by name.
    RectTransform& sparkles = UIBuild::Stretched(runtime, "Sparkles", &button);
    // Zero is the resting state of the stars and the end of their fade: the sequence starts from
    // alpha 1 and runs towards the value set here. A group resting at 1 would never fade out.
    sparkles.GetGameObject().AddComponent<engine::CanvasGroup>().SetAlpha(0.0f);
    // Four positions mirrored around the button's centre, two above and two below it, near its
    // left and right ends.
    for (const engine::Vector2 at : {engine::Vector2{-170.0f, 40.0f}, engine::Vector2{170.0f, 40.0f},
                                     engine::Vector2{-140.0f, -40.0f}, engine::Vector2{140.0f, -40.0f}})
    {
        auto& star = UIBuild::Placed(runtime, "Star", &sparkles, at, {56.0f, 56.0f})
                         .GetGameObject()
                         .AddComponent<engine::Image>();
        star.SetColor(Style::Palette::Accent);
        star.SetRaycastTarget(false);
        ArtSprites::Of(runtime).Show(star, ArtNames::STAR);
    }
    sparkles.GetGameObject().SetActive(false);
    auto& player = button.GetGameObject().AddComponent<Vantu::UI::UIAnimSequencePlayer>();
    // Keeps the sparkle from playing when the map is built; it belongs to a change of the level
    // number.
    player.PlayOnAwake = false;
    player.m_defaultAnimSequence = Find<Vantu::UI::UIAnimSequence>(runtime, "PlayButtonLevelChange");
    return sparkles;
}

// Assembles the landing screen in dependency order: first its managers, then the landing steps
// that reuse them, then the play screen with its buttons. The progress track and the event badge
// come last because they take the finished landing screen, and the track also takes the play
// button.
void BuildMap(engine::Runtime& runtime)
{
    RectTransform& root = ScreenCanvas(runtime, "Map");
    auto& landing = root.GetGameObject().AddComponent<LandingScreen>();
    landing.m_parameters = Find<TamselMeta::GameParameters>(runtime, "GameParameters");
    landing.m_rewardManager = Find<TamselMeta::RewardManager>(runtime, "RewardManager");
    landing.clientOperationManager = Find<ClientOperationManager>(runtime, "ClientOperationManager");
    landing.m_userPrefs = Find<Vantu::IO::UserPrefs>(runtime, "UserPrefs");
    // Steps placed Last line up in the order of these calls, so moving a call moves its step. The
    // flag splits the profile steps into a group before the chests and messages and a group after
    // them.
    AddProfileSteps(runtime, landing, true);
    // Until the profile bar has its own step, one step shows the level-up chests (and a saga chest
    // the track left); the gifts from the server come after the chests.
    if (auto* step = AddLandingStep<PendingRewardsStep>(runtime, landing, root.GetGameObject(),
                                                        "PendingRewardsStepEvent", LandingStepPlace::Last,
                                                        "ShowPendingRewards", &PendingRewardsStep::ShowPendingRewards))
    {
        // Reuses the manager found for the landing screen, so that assignment has to come before
        // the steps are added.
        step->m_rewardManager = landing.m_rewardManager;
    }
    // The step may come back null, in which case the landing screen simply goes on without a
    // message check.
    if (auto* badge =
            AddLandingStep<MessageBadge>(runtime, landing, root.GetGameObject(), "MessageBadgeStepEvent",
                                         LandingStepPlace::Last, "CheckMessages", &MessageBadge::CheckMessages))
    {
        badge->RewardManager = landing.m_rewardManager;
    }
    AddProfileSteps(runtime, landing, false);
    // Stretched over the canvas, so its size follows the real screen, unlike the play screen below
    // with its fixed 750 by 1334.
    RectTransform& reference = UIBuild::Stretched(runtime, "Reference", &root);
    landing.referenceTransform = reference;

    // Centred anchors: the landing screen sizes its sub-screens to the reference.
    RectTransform& play = UIBuild::Placed(runtime, "PlayScreen", &root, {0.0f, 0.0f}, {750.0f, 1334.0f});
    // The play screen is entered twice: in the list of sub-screens that are sized together, and as
    // the object the landing screen addresses directly.
    landing.screens.emplace_back(play);
    landing.m_playScreen = play.GetGameObject();
    // Created without a handler because PlayButton is added to this very object afterwards; the
    // click listener follows once there is a component to refer to.
    RectTransform& buttonRect = UIBuild::Button(runtime, "PlayButton", &play, {0.0f, -360.0f}, Style::Size::WideButton,
                                                Style::Palette::Confirm, "Landing/Play", nullptr);
    auto& button = buttonRect.GetGameObject().AddComponent<PlayButton>();
    button.m_lifeManager = Find<TamselMeta::LifeManager>(runtime, "LifeManager");
    // Also puts the sequence player on the button's object, so the stars and the label, both
    // beneath it, can be animated by one player.
    button.m_levelChangeParticles = LevelChangeSparkles(runtime, buttonRect).GetGameObject();
    const engine::Ref<PlayButton> owner = button;
    buttonRect.GetGameObject().GetComponent<engine::Button>()->OnClick().AddListener([owner] {
        if (PlayButton* live = owner.Get())
        {
            live->OpenPlayPopup();
        }
    });
    // The peak event's play control, shown while an event runs.
    RectTransform& peakRect = UIBuild::Button(runtime, "SovraPeakButton", &play, {0.0f, -460.0f}, Style::Size::Button,
                                              Style::Palette::Accent, "SovraPeak/Play", nullptr);
    auto& peak = peakRect.GetGameObject().AddComponent<SovraPeakPlayButton>();
    // Uses the same life manager as the normal play button, so both buttons go by one count of
    // lives.
    peak.m_lifeManager = button.m_lifeManager;
    const engine::Ref<SovraPeakPlayButton> peakOwner = peak;
    peakRect.GetGameObject().GetComponent<engine::Button>()->OnClick().AddListener([peakOwner] {
        if (SovraPeakPlayButton* live = peakOwner.Get())
        {
            live->OpenPlayPopup();
        }
    });
    landing.m_sovraPeakManager = Find<TamselMeta::SovraPeakManager>(runtime, "SovraPeakManager");
    landing.sovraPeakPlayButton = peakRect.GetGameObject();
    // Adds the offer's landing step as well as its button. Its step is also placed Last, so it
    // queues behind the chest, message and profile steps added above.
    AddOfferEntryPoint(runtime, landing, play);
    // The map's corner buttons; their pages come later, in plain popups meanwhile.
    UIBuild::Button(runtime, "SettingsButton", &play, {-250.0f, -560.0f}, Style::Size::Button, Style::Palette::Neutral,
                    "Landing/Settings", [] {
                        // Goes through the resource bar when its banner is open, and opens the
                        // popup directly otherwise. The cast gives null both when no banner is
                        // open and when it has another type, so the fallback covers both.
                        if (auto* bar = dynamic_cast<ResourceBar*>(PopupHost::GetOpenedBanner<ResourceBar>()))
                        {
                            bar->OpenSettings();
                        }
                        else
                        {
                            PopupHost::Show<SettingsPopup>();
                        }
                    });
    UIBuild::Button(runtime, "ShopButton", &play, {250.0f, -560.0f}, Style::Size::Button, Style::Palette::Accent,
                    "Landing/Shop", [] {
                        if (auto* shop = PopupHost::Show<ShopPopup>())
                        {
                            shop->SetLandingScreen("map");
                        }
                    });
    RectTransform& level = UIBuild::Placed(runtime, "LevelNumber", &play, {0.0f, 0.0f}, {640.0f, 120.0f});
    // Has to be set before UpdateLevelNumber is called below, since this is the label in which the
    // play button shows the number.
    button.m_localizedText = LevelLabel(level, 64, "Landing/Level");
    auto* inventory = Find<TamselMeta::Inventory>(runtime, "Inventory");
    // Without an inventory the map shows level 1, the same number LevelLabel starts with.
    button.UpdateLevelNumber(inventory != nullptr ? inventory->GetCurrentLevel() : 1, false);
    BuildProgressTrack(runtime, play, landing, button);
    BuildEventBadge(runtime, play, landing);
}

} // namespace

// Lookups made right here, such as SceneContainer, GameParameters and CoreManager, need assets
// that were registered earlier; a missing one leaves a null field. Lookups inside the builders
// happen when a template or the scene is built, so their assets may also come from later
// registrations.
void RegisterMainRoadContent(engine::Runtime& runtime)
{
    engine::AssetRegistry& assets = runtime.GetAssets();
    auto& meta = assets.Create<MetaManager>("MetaManager");
    meta.sceneContainer = assets.Find<VurOzaCore::SceneContainer>("SceneContainer");
    meta.gameParameters = assets.Find<TamselMeta::GameParameters>("GameParameters");
    // If the channel is missing, the listener stays unbound, and no event leads to
    // MetaManager::LoadMetaLevel.
    if (auto* loadMap = assets.Find<Vantu::GameEvent>("LoadMetaLevelEvent"))
    {
        meta.loadMetaLevelListener.SetListenEvent(loadMap);
        meta.loadMetaLevelListener.Response().Add(meta, "LoadMetaLevel", &MetaManager::LoadMetaLevel);
    }
    RegisterRewardContent(runtime);
    // The step events must exist before the map is built, because BuildMap passes these names on
    // when it adds the landing steps.
    assets.Create<Vantu::GameEvent>("PendingRewardsStepEvent");
    assets.Create<Vantu::GameEvent>("MessageBadgeStepEvent");
    assets.Create<Vantu::GameEvent>("ProgressTrackStepEvent");
    RegisterEventsContent(runtime);
    auto& levelChange = assets.Create<Vantu::UI::UIAnimSequence>("PlayButtonLevelChange");
    // Makes one action with both a vector and a number, of which a caller fills the one its type
    // needs: a fade passes an empty vector and 1, a scale passes its factors and 0.
    const auto action = [](Vantu::UI::UIAnimSequence::ActionType type, engine::Vector3 vector, float value) {
        Vantu::UI::UIAnimSequence::SequenceAction made;
        made.Type = type;
        // From means that the given value is the start and the object's own state is the end. A
        // label scaled from 1.25 therefore shrinks back to its normal size, and the stars grow
        // from 0.4 to full size while they fade.
        made.Dir = Vantu::UI::UIAnimSequence::Direction::From;
        made.Vector = vector;
        made.Float = value;
        return made;
    };
    using Type = Vantu::UI::UIAnimSequence::ActionType;
    levelChange.Elements = {
        {false, "Sparkles", 0.0f, 0.6f, {action(Type::Fade, {}, 1.0f), action(Type::Scale, {0.4f, 0.4f, 1.0f}, 0.0f)}},
        {false, "Label", 0.0f, 0.3f, {action(Type::Scale, {1.25f, 1.25f, 1.0f}, 0.0f)}},
    };
    // Created as a named asset because PlayPopupPanel finds it by this name when a popup is built.
    auto& playFlow = assets.Create<CorePlayLevelFlow>("CorePlayLevelFlow");
    playFlow.coreManager = assets.Find<VurOzaCore::CoreManager>("CoreManager");
    auto& loadSagaLevel = assets.Create<Vantu::GameEvent>("LoadSagaLevelEvent");
    playFlow.loadSagaLevelListener.SetListenEvent(&loadSagaLevel);
    playFlow.loadSagaLevelListener.Response().Add(playFlow, "LoadSagaLevel", &CorePlayLevelFlow::LoadSagaLevel);
    // Listening starts after the channel and the response are in place, so a raised event can't
    // reach a listener that has nothing to call.
    playFlow.loadSagaLevelListener.StartListening(playFlow);
    RegisterProfileContent(runtime);
    engine::TemplateRegistry& templates = runtime.GetTemplates();
    // The registry receives functions, not objects, so no widget is created here. The names are
    // the keys under which the builders are requested.
    templates.Register({"SplashScreen", BuildSplash});
    templates.Register({"PlayLevelPopup", BuildPlayLevelPopup});
    templates.Register({"LevelGoalsPopup", BuildLevelGoalsPopup});
    templates.Register({"SovraPeakPlayPopup", BuildSovraPeakPlayPopup});
    templates.Register({"ResourceBar", BuildResourceBar});
    // The callback keeps a reference to the runtime, which must therefore outlive the scene
    // registration. The scene argument goes unused because BuildMap creates its own root canvas.
    runtime.GetSceneManager().RegisterScene(MAP_SCENE_INDEX, "Map", [&runtime](engine::Scene&) { BuildMap(runtime); });
}
