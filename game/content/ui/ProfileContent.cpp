/*
 * Builds the profile bar, the profile editor, the rating popup and the settings popup in code, and
 * wires them to the game's shared assets and events. RegisterProfileContent has to run first: it
 * creates the two landing-step events and the RatingPrompt asset, and registers each builder under
 * a template name. AddProfilePrefabs then looks up three of those names for the popup host, and
 * AddProfileSteps appends the events to the landing screen's sequence. The builders find assets
 * and events by name when they run, so the strings have to match between registration and use.
 */
#include "content/ui/ProfileContent.h"

#include "backend/ClientOperationManager.h"
#include "backend/ServerRequestHandler.h"
#include "backend/Vossel.h"
#include "backend/VosselServices.h"
#include "content/builders/UIBuilders.h"
#include "content/style/UIStyle.h"
#include "content/ui/PopupTemplates.h"
#include "engine/ui/Text.h"
#include "framework/events/GameEvent.h"
#include "framework/ui/popups/PopupHost.h"
#include "meta/GameParameters.h"
#include "meta/Inventory.h"
#include "meta/RewardManager.h"
#include "meta/UserData.h"
#include "screens/main_road/EditProfilePopup.h"
#include "screens/main_road/LandingScreen.h"
#include "screens/main_road/RatingPrompt.h"
#include "screens/main_road/RatingPromptPopup.h"
#include "screens/main_road/SettingsPopup.h"
#include "screens/widgets/ProfileBar.h"

namespace
{

using engine::RectTransform;
using UIBuild::Call;
using Vantu::UI::PopupHost;
namespace Style = UIStyle;

// RegisterProfileContent creates the events under these names and AddProfileSteps looks them up
// again; BuildProfileBar also looks up the first. Sharing the constants keeps the event in the
// landing sequence and the event listened to the same object.
constexpr const char* PROFILE_STEP = "ProfileBarStepEvent";
constexpr const char* RATING_STEP = "RatingPromptStepEvent";
// Distance down from the top edge. It is negated where it is used, because the bar is anchored at
// the top centre and y grows upwards.
constexpr float PROFILE_BAR_TOP = 250.0f;

// Looks up an asset by type and name. The result can be null: code here that wires an event tests
// it first, while plain fields take the pointer as it comes.
template <typename T>
T* Find(engine::Runtime& runtime, const char* name)
{
    return runtime.GetAssets().Find<T>(name);
}

// A label whose text the code sets (a name, a number, a code), not a localisation key.
engine::Text& PlainText(RectTransform& rect, int fontSize, engine::TextAnchor alignment)
{
    auto& text = rect.GetGameObject().AddComponent<engine::Text>();
    text.SetFontSize(fontSize);
    text.SetColor(Style::Palette::Text);
    text.SetAlignment(alignment);
    // Labels ignore pointer hits, so one laid over an input field or a button doesn't take the
    // click meant for it.
    text.SetRaycastTarget(false);
    return text;
}

// A small round mark, shown or hidden by the popup.
engine::GameObject& Mark(engine::Runtime& runtime, const char* name, engine::Transform* parent,
                         engine::Vector2 position, engine::Color color)
{
    // The corner radius is half the 36-unit side, which turns the square panel into a disc. The
    // same halving gives the 90-unit level chip a radius of 45 and the 120-unit profile picture a
    // radius of 60.
    RectTransform& rect = UIBuild::Placed(runtime, name, parent, position, {36.0f, 36.0f});
    UIBuild::Panel(rect, color, 18.0f);
    return rect.GetGameObject();
}

// The bar under the resource bar: the name over the experience bar, the level in a chip at its
// left end, the profile button at its right.
engine::GameObject& BuildProfileBar(engine::Runtime& runtime, engine::Transform* parent)
{
    // The root fills its parent so that the bar can hang from the top edge while the icons' start
    // point is anchored to the bottom edge of the same area.
    RectTransform& root = UIBuild::Stretched(runtime, "ProfileBar", parent);
    // Clear of the resource bar and the strip of sky below it.
    RectTransform& bar =
        UIBuild::Anchored(runtime, "Bar", &root, {0.5f, 1.0f}, {0.0f, -PROFILE_BAR_TOP}, {700.0f, 110.0f});
    UIBuild::Panel(bar, Style::Palette::PanelDark, Style::Radius::Panel);
    auto& profile = root.GetGameObject().AddComponent<ProfileBar>();
    // These lookups aren't tested here, so an asset that isn't registered before the bar is built
    // leaves a null in its field.
    profile.m_parameters = Find<TamselMeta::GameParameters>(runtime, "GameParameters");
    profile.m_coreProgress = Find<TamselMeta::Inventory>(runtime, "Inventory");
    profile.m_rewardManager = Find<TamselMeta::RewardManager>(runtime, "RewardManager");
    profile.m_rewardObjectFloaterPrefab = runtime.GetTemplates().Find("RewardIcon");
    profile.m_xpIconSpawnedPerXpAmount = 10;
    profile.m_xpFillDuration = 1.5f;

    RectTransform& levelChip = UIBuild::Placed(runtime, "Level", &bar, {-300.0f, 0.0f}, {90.0f, 90.0f});
    UIBuild::Panel(levelChip, Style::Palette::Accent, 45.0f);
    engine::Text& level = PlainText(UIBuild::Stretched(runtime, "Number", &levelChip), Style::FontSize::Title,
                                    engine::TextAnchor::MiddleCenter);
    UIBuild::DisplayText(level);
    profile.m_levelText = level;
    profile.m_flyingXPTarget = levelChip.GetTransform();

    // The name and the track share one column, x -230 to 190. That clears the level chip, which
    // ends at -255, and meets the Edit button, which starts at 190 (260 minus half of 140).
    // Widening the column would run it under the button.
    profile.m_nameText = PlainText(UIBuild::Placed(runtime, "Name", &bar, {-20.0f, 24.0f}, {420.0f, 44.0f}),
                                   Style::FontSize::Body, engine::TextAnchor::MiddleLeft);
    RectTransform& track = UIBuild::Placed(runtime, "XpTrack", &bar, {-20.0f, -24.0f}, {420.0f, 26.0f});
    UIBuild::Panel(track, Style::Palette::Outline, 13.0f);
    RectTransform& fillRect = UIBuild::Stretched(runtime, "XpFill", &track);
    // A filled image shows a share of its width, from 0 to 1. It starts at 0 and is handed to
    // ProfileBar, so the track looks empty until the component sets a share.
    auto& fill = fillRect.GetGameObject().AddComponent<engine::Image>();
    fill.SetColor(Style::Palette::Confirm);
    fill.SetType(engine::ImageType::Filled);
    fill.SetFillMethod(engine::FillMethod::Horizontal);
    fill.SetFillAmount(0.0f);
    fill.SetRaycastTarget(false);
    profile.m_xpFill = fill;
    // Icons start at the bottom of the screen, where the level's result was.
    profile.m_flyingXPStart =
        UIBuild::Anchored(runtime, "XpStart", &root, {0.5f, 0.0f}, {0.0f, 300.0f}, {10.0f, 10.0f}).GetTransform();
    UIBuild::Button(runtime, "Edit", &bar, {260.0f, 0.0f}, {140.0f, 70.0f}, Style::Palette::Neutral, "ProfileBar/Edit",
                    Call<ProfileBar>(profile, &ProfileBar::EditPlayerInfo));

    // Without the event asset the listener is left with neither event nor response. This builder
    // only does the wiring; it makes no StartListening call, unlike RegisterProfileContent for the
    // rating prompt.
    if (auto* load = Find<Vantu::GameEvent>(runtime, "LoadSagaLevelEvent"))
    {
        profile.loadLevelEventListener.SetListenEvent(load);
        profile.loadLevelEventListener.Response().Add(profile, "OnLoadCoreLevel", &ProfileBar::OnLoadCoreLevel);
    }
    // AddProfileSteps puts this same event in the landing sequence, so reaching that step leads to
    // CheckForXPChange. RegisterProfileContent creates it, so registration has to come before the
    // bar is built.
    if (auto* step = Find<Vantu::GameEvent>(runtime, PROFILE_STEP))
    {
        profile.stepListener.SetListenEvent(step);
        profile.stepListener.Response().Add(profile, "CheckForXPChange", &ProfileBar::CheckForXPChange);
    }
    return root.GetGameObject();
}

// Lays the editor out around one input field. Random and Save are methods of the popup, which is
// given the field through m_profileName and the request handler through ServerRequestHandler, so a
// replacement field has to be assigned there too.
engine::GameObject& BuildEditProfilePopup(engine::Runtime& runtime, engine::Transform* parent)
{
    RectTransform& root = UIBuild::Stretched(runtime, "EditProfilePopup", parent);
    auto& popup = root.GetGameObject().AddComponent<EditProfilePopup>();
    popup.ServerRequestHandler = Find<Networking::ServerRequestHandler>(runtime, "ServerRequestHandler");
    // Keeps the common popup width but sets its own height. At 520 high the top edge lies at 260,
    // so the 80-high title centred at 230 covers 190 to 270 and straddles that edge.
    RectTransform& panel = UIBuild::Placed(runtime, "Panel", &root, {0.0f, 0.0f}, {Style::Size::Popup.x, 520.0f});
    UIBuild::Panel(panel, Style::Palette::Panel, Style::Radius::Panel);
    UIBuild::Ribbon(runtime, &panel.GetTransform(), {0.0f, 230.0f}, 520.0f);
    UIBuild::Label(UIBuild::Placed(runtime, "Title", &panel, {0.0f, 230.0f}, {600.0f, 80.0f}), Style::FontSize::Title,
                   "Profile/Title");
    RectTransform& picture = UIBuild::Placed(runtime, "Picture", &panel, {0.0f, 110.0f}, {120.0f, 120.0f});
    UIBuild::Panel(picture, Style::Palette::Accent, 60.0f);
    // Reads back the image that the Panel call put on this object, so the Panel call has to stay
    // before it.
    popup.m_profilePic = picture.GetGameObject().GetComponent<engine::Image>();
    RectTransform& field = UIBuild::Placed(runtime, "Name", &panel, {0.0f, -10.0f}, {520.0f, 70.0f});
    UIBuild::Panel(field, Style::Palette::PanelDark, Style::Radius::Chip);
    auto& input = field.GetGameObject().AddComponent<engine::InputField>();
    input.SetCharacterLimit(24);
    // The field's own object already carries the panel background, so the typed text goes on a
    // child stretched over it, and the input field is told which text to write into.
    input.SetTextComponent(&PlainText(UIBuild::Stretched(runtime, "Text", &field), Style::FontSize::Body,
                                      engine::TextAnchor::MiddleCenter));
    popup.m_profileName = input;
    UIBuild::Button(runtime, "Random", &panel, {-140.0f, -130.0f}, Style::Size::Button, Style::Palette::Accent,
                    "Profile/Random", Call<EditProfilePopup>(popup, &EditProfilePopup::RandomiseName));
    UIBuild::Button(runtime, "Save", &panel, {140.0f, -130.0f}, Style::Size::Button, Style::Palette::Confirm,
                    "Profile/Save", Call<EditProfilePopup>(popup, &EditProfilePopup::Save));
    // Bound to the base class's Close and not to Save, so this button is the way out that doesn't
    // ask for the typed name to be stored.
    UIBuild::Button(runtime, "Close", &panel, {0.0f, -220.0f}, Style::Size::Button, Style::Palette::Neutral,
                    "Common/Close", Call<Vantu::UI::Popup>(popup, &Vantu::UI::Popup::Close));
    return root.GetGameObject();
}

// Offers two answers and no separate close button, so both ways out that are built here go through
// RatingPromptPopup, as RateLater or RateNow.
engine::GameObject& BuildRatingPromptPopup(engine::Runtime& runtime, engine::Transform* parent)
{
    RectTransform& root = UIBuild::Stretched(runtime, "RatingPromptPopup", parent);
    auto& popup = root.GetGameObject().AddComponent<RatingPromptPopup>();
    RectTransform& panel = UIBuild::Placed(runtime, "Panel", &root, {0.0f, 0.0f}, Style::Size::Popup);
    UIBuild::Panel(panel, Style::Palette::Panel, Style::Radius::Panel);
    UIBuild::Ribbon(runtime, &panel.GetTransform(), {0.0f, 150.0f}, 520.0f);
    UIBuild::Label(UIBuild::Placed(runtime, "Title", &panel, {0.0f, 150.0f}, {600.0f, 80.0f}), Style::FontSize::Title,
                   "OKMU_POPUPS/ratingTitle");
    UIBuild::Label(UIBuild::Placed(runtime, "Message", &panel, {0.0f, 40.0f}, {560.0f, Style::Size::MessageHeight}),
                   Style::FontSize::Body, "OKMU_POPUPS/ratingBody");
    UIBuild::Button(runtime, "Later", &panel, {-140.0f, -110.0f}, Style::Size::Button, Style::Palette::Neutral,
                    "Rating/Later", Call<RatingPromptPopup>(popup, &RatingPromptPopup::RateLater));
    UIBuild::Button(runtime, "Now", &panel, {140.0f, -110.0f}, Style::Size::Button, Style::Palette::Confirm,
                    "Rating/Now", Call<RatingPromptPopup>(popup, &RatingPromptPopup::RateNow));
    return root.GetGameObject();
}

// One row of the settings: a caption on the left, the control on the right.
void SettingsRow(engine::Runtime& runtime, RectTransform& panel, const char* name, float y, const char* caption)
{
    // The caption covers x -300 to 0. The toggle buttons cover 70 to 230 and their mute marks 232
    // to 268, so a row's parts don't overlap as long as the control stays right of 0.
    UIBuild::Label(UIBuild::Placed(runtime, name, &panel, {-150.0f, y}, {300.0f, 50.0f}), Style::FontSize::Body,
                   caption);
}

// Builds the settings from top to bottom and hands the popup each object it has to switch or fill
// in: mute marks, sync marks, link captions, support dot and text labels. A new control that
// changes at run time needs the same handover, because the builder keeps no reference of its own.
engine::GameObject& BuildSettingsPopup(engine::Runtime& runtime, engine::Transform* parent)
{
    RectTransform& root = UIBuild::Stretched(runtime, "SettingsPopup", parent);
    auto& popup = root.GetGameObject().AddComponent<SettingsPopup>();
    popup.ClientOperationManager = Find<ClientOperationManager>(runtime, "ClientOperationManager");
    // The services are fetched again on each call and not captured, so the answer follows their
    // current state. With no services the null test stops the evaluation and the account counts as
    // not linked.
    popup.IsAccountLinked = [] {
        const VosselServices* services = Vossel::Services();
        return services != nullptr && services->IsFBConnected();
    };
    // The callback is moved into the services, which decide when to run it. With no services
    // nothing is toggled and onDone isn't called, so code that waits for it can't rely on it in
    // that case.
    popup.AccountLinkButton = [](std::function<void()> onDone) {
        if (VosselServices* services = Vossel::Services())
        {
            services->ToggleAccountLink(std::move(onDone));
        }
    };
    // The panel is centred and 1000 high, so its content has y from 500 down to -500. The setting
    // rows are 90 apart (330, 240, 150) and the small lines near the bottom 40 apart (-170, -210,
    // -250). An added row has to fit that spacing or push the rest down.
    RectTransform& panel = UIBuild::Placed(runtime, "Panel", &root, {0.0f, 0.0f}, {Style::Size::Popup.x, 1000.0f});
    UIBuild::Panel(panel, Style::Palette::Panel, Style::Radius::Panel);
    UIBuild::Ribbon(runtime, &panel.GetTransform(), {0.0f, 440.0f}, 520.0f);
    UIBuild::Label(UIBuild::Placed(runtime, "Title", &panel, {0.0f, 440.0f}, {600.0f, 80.0f}), Style::FontSize::Title,
                   "Settings/Title");

    SettingsRow(runtime, panel, "MusicCaption", 330.0f, "Settings/Music");
    UIBuild::Button(runtime, "Music", &panel, {150.0f, 330.0f}, {160.0f, 70.0f}, Style::Palette::Accent,
                    "Settings/Toggle", Call<SettingsPopup>(popup, &SettingsPopup::ToggleMusic));
    // Sits beside the button as a separate object, so the popup can show or hide it without
    // touching the button or its caption.
    popup.musicMute = Mark(runtime, "MusicMuted", &panel.GetTransform(), {250.0f, 330.0f}, Style::Palette::Decline);
    SettingsRow(runtime, panel, "SoundCaption", 240.0f, "Settings/Sound");
    UIBuild::Button(runtime, "Sound", &panel, {150.0f, 240.0f}, {160.0f, 70.0f}, Style::Palette::Accent,
                    "Settings/Toggle", Call<SettingsPopup>(popup, &SettingsPopup::ToggleSfx));
    popup.sfxMute = Mark(runtime, "SoundMuted", &panel.GetTransform(), {250.0f, 240.0f}, Style::Palette::Decline);

    SettingsRow(runtime, panel, "SyncCaption", 150.0f, "Settings/Sync");
    // The three marks share one position and differ in colour, so they stand for one state at a
    // time: if two are active, one covers the other. The builder doesn't choose between them; the
    // popup receives all three.
    popup.SyncOk = Mark(runtime, "SyncOk", &panel.GetTransform(), {150.0f, 150.0f}, Style::Palette::Confirm);
    popup.SyncPending = Mark(runtime, "SyncPending", &panel.GetTransform(), {150.0f, 150.0f}, Style::Palette::Accent);
    popup.SyncNotOk = Mark(runtime, "SyncNotOk", &panel.GetTransform(), {150.0f, 150.0f}, Style::Palette::Decline);

    // The button gets no caption of its own, because two captions are laid over it below, one for
    // linking and one for unlinking. They fill the same rect, so only one should be active at a
    // time. Both are passed to the popup as whole objects to switch.
    RectTransform& link =
        UIBuild::Button(runtime, "AccountLink", &panel, {0.0f, 50.0f}, Style::Size::WideButton, Style::Palette::Accent,
                        nullptr, Call<SettingsPopup>(popup, &SettingsPopup::FacebookButton));
    popup.ConnectToFacebook =
        UIBuild::Label(UIBuild::Stretched(runtime, "Link", &link), Style::FontSize::Button, "Settings/Link")
            .GetGameObject();
    popup.DisconnectFromFacebook =
        UIBuild::Label(UIBuild::Stretched(runtime, "Unlink", &link), Style::FontSize::Button, "Settings/Unlink")
            .GetGameObject();

    RectTransform& support =
        UIBuild::Button(runtime, "Support", &panel, {-150.0f, -60.0f}, Style::Size::Button, Style::Palette::Neutral,
                        "Settings/Support", Call<SettingsPopup>(popup, &SettingsPopup::OpenSupport));
    // A child of the support button, so it moves with it. It starts hidden and stays so until the
    // popup activates it through m_supportBlip.
    engine::GameObject& blip = Mark(runtime, "Blip", &support.GetTransform(), {110.0f, 30.0f}, Style::Palette::Life);
    blip.SetActive(false);
    popup.m_supportBlip = blip;
    UIBuild::Button(runtime, "Privacy", &panel, {150.0f, -60.0f}, Style::Size::Button, Style::Palette::Neutral,
                    "Settings/Privacy", Call<SettingsPopup>(popup, &SettingsPopup::OpenTOS));

    RectTransform& buildRect = UIBuild::Placed(runtime, "Build", &panel, {0.0f, -170.0f}, {600.0f, 36.0f});
    auto& buildLabel = buildRect.GetGameObject().AddComponent<Vantu::UI::LocalizedTextMeshProText>();
    // The argument names are set before SetText supplies the key, so they are already known when
    // the text is set. The popup gets the label to fill in the values, and the names have to match
    // the ones it uses. The customer label below follows the same order.
    buildLabel.SetArguments({{"version", ""}, {"revision", ""}});
    buildLabel.SetFontSize(Style::FontSize::Small);
    buildLabel.SetColor(Style::Palette::TextDim);
    buildLabel.SetAlignment(engine::TextAnchor::MiddleCenter);
    buildLabel.SetText("Settings/Build");
    popup.BuildInfoLabel = buildLabel;
    RectTransform& idRect = UIBuild::Placed(runtime, "CustomerId", &panel, {0.0f, -210.0f}, {600.0f, 36.0f});
    auto& idLabel = idRect.GetGameObject().AddComponent<Vantu::UI::LocalizedTextMeshProText>();
    idLabel.SetArguments({{"customerId", ""}});
    idLabel.SetFontSize(Style::FontSize::Small);
    idLabel.SetColor(Style::Palette::TextDim);
    idLabel.SetAlignment(engine::TextAnchor::MiddleCenter);
    idLabel.SetText("Settings/CustomerId");
    popup.CustomerIDLabel = idLabel;

    // The connectivity code, for support staff reading a screenshot; the dot shows while the ping runs.
    auto& state = root.GetGameObject().AddComponent<InternetErrorState>();
    WireInternetErrorState(runtime, state);
    // Both automatic modes are turned off, so the state doesn't start pings or updates by itself.
    // It is handed to the popup below, which has to drive it.
    state.RunPingAutomatically = false;
    state.UpdateAutomatically = false;
    state.statusText = PlainText(UIBuild::Placed(runtime, "Status", &panel, {0.0f, -250.0f}, {600.0f, 30.0f}),
                                 Style::FontSize::Small, engine::TextAnchor::MiddleCenter);
    popup.InternetErrorState = state;
    popup.UpdatingStatus = Mark(runtime, "Updating", &panel.GetTransform(), {270.0f, 440.0f}, Style::Palette::Accent);

    UIBuild::Button(runtime, "Close", &panel, {0.0f, -390.0f}, Style::Size::Button, Style::Palette::Confirm,
                    "Common/Close", Call<SettingsPopup>(popup, &SettingsPopup::CloseClicked));
    return root.GetGameObject();
}

} // namespace

// Must run after the shared assets it looks up are registered, and before the builders or
// AddProfileSteps need the step events. The listeners follow one order: set the event, add the
// response, then start listening.
void RegisterProfileContent(engine::Runtime& runtime)
{
    engine::AssetRegistry& assets = runtime.GetAssets();
    assets.Create<Vantu::GameEvent>(PROFILE_STEP);
    auto& ratingStep = assets.Create<Vantu::GameEvent>(RATING_STEP);
    // The prompt is an asset and not part of a popup, so it can hear level completions while no
    // rating popup is open. That is also why its listeners are started explicitly here.
    auto& rating = assets.Create<RatingPrompt>("RatingPrompt");
    rating.m_userData = assets.Find<TamselMeta::UserData>("UserData");
    rating.m_gameParameters = assets.Find<TamselMeta::GameParameters>("GameParameters");
    rating.m_coreProgress = assets.Find<TamselMeta::Inventory>("Inventory");
    // Without this event the prompt still answers its landing step, but OnLevelCompleted isn't
    // connected to anything.
    if (auto* completed = assets.Find<Vantu::GameEvent>("LevelCompleteEnterEvent"))
    {
        rating.levelCompletedListener.SetListenEvent(completed);
        rating.levelCompletedListener.Response().Add(rating, "OnLevelCompleted", &RatingPrompt::OnLevelCompleted);
        rating.levelCompletedListener.StartListening(rating);
    }
    rating.stepListener.SetListenEvent(&ratingStep);
    rating.stepListener.Response().Add(rating, "CheckForRatingPrompt", &RatingPrompt::CheckForRatingPrompt);
    rating.stepListener.StartListening(rating);
    if (auto* queue = assets.Find<ClientOperationManager>("ClientOperationManager"))
    {
        // The handler captures nothing and asks for the open bar each time it runs, so it can't
        // hold a reference to a bar that has since been closed. With no bar open the cast gives
        // null and the name change needs no refresh. Assigning here replaces any handler set
        // earlier.
        queue->OnPlayerNameChanged = [] {
            if (auto* bar = dynamic_cast<ProfileBar*>(PopupHost::GetOpenedBanner<ProfileBar>()))
            {
                bar->UpdateProfile();
            }
        };
    }
    engine::TemplateRegistry& templates = runtime.GetTemplates();
    // The builders are passed as functions and not called here. The names have to equal the ones
    // AddProfilePrefabs searches for.
    templates.Register({"ProfileBar", BuildProfileBar});
    templates.Register({"EditProfilePopup", BuildEditProfilePopup});
    templates.Register({"RatingPromptPopup", BuildRatingPromptPopup});
    templates.Register({"SettingsPopup", BuildSettingsPopup});
}

// Needs the templates from RegisterProfileContent. A name that isn't found is skipped silently, so
// a misspelt one shows up only as a popup the host doesn't know. The bar goes in as a banner,
// which is how the name-change handler can find it with GetOpenedBanner.
void AddProfilePrefabs(engine::Runtime& runtime, Vantu::UI::PopupHost& host)
{
    const engine::TemplateRegistry& templates = runtime.GetTemplates();
    if (const engine::Template* bar = templates.Find("ProfileBar"))
    {
        host.AddBannerPrefab<ProfileBar>(*bar);
    }
    if (const engine::Template* popup = templates.Find("EditProfilePopup"))
    {
        host.AddPopupPrefab<EditProfilePopup>(*popup);
    }
    if (const engine::Template* popup = templates.Find("RatingPromptPopup"))
    {
        host.AddPopupPrefab<RatingPromptPopup>(*popup);
    }
}

// Both calls append to the end, so the position comes from when the caller makes them: with first
// true before other steps are appended, with first false after them. True picks the profile step
// and false the rating step. A missing event adds nothing, but the profile bar flag is set either
// way.
void AddProfileSteps(engine::Runtime& runtime, LandingScreen& landing, bool first)
{
    landing.m_openProfileBar = true;
    auto* step = Find<Vantu::GameEvent>(runtime, first ? PROFILE_STEP : RATING_STEP);
    if (step != nullptr)
    {
        landing.startingSequenceGameEvents.push_back(step);
    }
}
