/*
 * Builds the game's general popups from code and registers them, along with the out-of and result
 * popups built elsewhere, as named templates. MakeFrame makes the part that most builders here
 * share, a root with the popup component and a panel with title and message. Each builder then
 * adds its own nodes, stores them in the popup's fields and ties its buttons to popup methods.
 * RegisterPopupTemplates walks a table of type, name and builder, and returns the type and name
 * pairs so that a caller can match a popup class to its template.
 */
#include "content/ui/PopupTemplates.h"

#include "backend/InternetErrorState.h"
#include "backend/ServerRequestHandler.h"
#include "content/atlas/ArtNames.h"
#include "content/atlas/ArtSprites.h"
#include "content/builders/UIBuilders.h"
#include "content/style/UIStyle.h"
#include "content/ui/OutOfPopupTemplates.h"
#include "content/ui/ResultPopupTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "flow/CoreManager.h"
#include "framework/save/UserPrefs.h"
#include "framework/ui/animation/UIRotator.h"
#include "framework/ui/localisation/LocalizedTextMeshProText.h"
#include "framework/ui/views/ContentTags.h"
#include "meta/GameParameters.h"
#include "screens/errors/DiskErrorPopup.h"
#include "screens/errors/NetworkErrorPopup.h"
#include "screens/level/ExitLevelPopup.h"
#include "screens/level/LevelCompletePopup.h"
#include "screens/level/LevelFailPopup.h"
#include "screens/level/OutOfCoinsPopup.h"
#include "screens/level/OutOfLivesPopup.h"
#include "screens/level/OutOfMovesPopup.h"
#include "screens/level/OutOfPowerupsPopup.h"
#include "screens/level/PausePopup.h"
#include "screens/main_road/ExitGamePopup.h"
#include "screens/popups/ButtonCallbackPopup.h"
#include "screens/popups/CreditsPopup.h"
#include "screens/popups/FacebookDisconnectPopup.h"
#include "screens/popups/ForceUpdatePopup.h"
#include "screens/popups/GenericCallbackPopup.h"
#include "screens/popups/InputValuePopup.h"
#include "screens/popups/MessagePopup.h"
#include "screens/popups/NewSagaLevelsAvailablePopup.h"
#include "screens/popups/SpinnerPopup.h"
#include "screens/popups/ThreeButtonCallbackPopup.h"
#include "screens/popups/TutorialPopup.h"
#include "screens/popups/TwoButtonCallbackPopup.h"
#include "screens/shop/ShopErrorPopup.h"

namespace
{

using engine::RectTransform;
using engine::Runtime;
using engine::Transform;
using engine::Vector2;
using UIBuild::Call;
namespace Style = UIStyle;

/// A root filling the screen with the popup component, a panel (colour tag "panelColor") and its
/// "title" and "message" labels; panelHeight grows the panel for more buttons.
template <typename T>
struct Frame
{
    // These are references into the object tree. The frame owns nothing and serves only while a
    // builder runs.
    RectTransform& root;
    RectTransform& panel;
    T& popup;
};

// The keys may be left out, as the callback popups do. Both labels are made and tagged even then,
// so the content can still reach them as "title" and "message".
template <typename T>
Frame<T> MakeFrame(Runtime& runtime, Transform* parent, const char* name, float panelHeight,
                   const char* titleKey = nullptr, const char* messageKey = nullptr)
{
    RectTransform& root = UIBuild::Stretched(runtime, name, parent);
    T& popup = root.GetGameObject().AddComponent<T>();
    RectTransform& panel = UIBuild::Placed(runtime, "Panel", &root, {0.0f, 0.0f}, {Style::Size::Popup.x, panelHeight});
    UIBuild::Panel(panel, Style::Palette::Panel, Style::Radius::Panel);
    UIBuild::Tagged<Vantu::UI::ColorTag>(panel, "panelColor");
    // Positions count from the panel's centre, so half the height is its top edge and the heading
    // stays at a fixed distance from it as the panel grows. A height of 480 gives a top of 240,
    // with the title at 170 and the message at 70. A height of 580 moves them to 220 and 120.
    const float top = panelHeight * 0.5f;
    UIBuild::Ribbon(runtime, &panel, {0.0f, top - 64.0f}, 520.0f);
    RectTransform& title = UIBuild::Placed(runtime, "Title", &panel, {0.0f, top - 70.0f},
                                           {Style::Size::Popup.x - 2 * Style::Spacing::Padding, 70.0f});
    UIBuild::Label(title, Style::FontSize::Title, titleKey);
    UIBuild::Tagged<Vantu::UI::LocalizedLabelTag>(title, "title");
    RectTransform& message = UIBuild::Placed(runtime, "Message", &panel, {0.0f, top - 170.0f},
                                             {Style::Size::Popup.x - 2 * Style::Spacing::Padding, 110.0f});
    UIBuild::Label(message, Style::FontSize::Body, messageKey);
    UIBuild::Tagged<Vantu::UI::LocalizedLabelTag>(message, "message");
    return {root, panel, popup};
}

/// The buttons of a callback popup, stacked downwards in the panel's lower part; content under
/// "button1", "button2"... replaces their captions.
template <typename T>
void Buttons(Runtime& runtime, const Frame<T>& frame, std::initializer_list<std::pair<const char*, void (T::*)()>> rows)
{
    // The stack is measured from the bottom so that the last button always ends one padding above
    // the panel's edge, however many rows there are. The first y is the last row's centre raised
    // by one step for each further row. With a panel of 480, a padding of 40, buttons 90 high and
    // a gap of 20, two rows would sit at -45 and -155. For an empty list the size minus one wraps
    // round, but no row then uses y.
    const float bottom = -frame.panel.GetSizeDelta().y * 0.5f;
    float y = bottom + Style::Spacing::Padding + Style::Size::WideButton.y * 0.5f +
              static_cast<float>(rows.size() - 1) * (Style::Size::WideButton.y + Style::Spacing::Gap);
    // Colour and tag go by position, so the first row is the confirming one and the order of the
    // rows matters. A fourth row would start again with the first colour and would share the tag
    // "button1".
    const engine::Color colors[] = {Style::Palette::Confirm, Style::Palette::Neutral, Style::Palette::Decline};
    const char* tags[] = {"button1", "button2", "button3"};
    int index = 0;
    for (const auto& [key, method] : rows)
    {
        UIBuild::Button(runtime, "Button", &frame.panel, {0.0f, y}, Style::Size::WideButton, colors[index % 3], key,
                        Call(frame.popup, method), tags[index % 3]);
        y -= Style::Size::WideButton.y + Style::Spacing::Gap;
        ++index;
    }
}

engine::GameObject& BuildButtonCallbackPopup(Runtime& runtime, Transform* parent)
{
    auto frame = MakeFrame<ButtonCallbackPopup>(runtime, parent, "ButtonCallbackPopup", Style::Size::Popup.y);
    // The click goes to OnButtonPressed and not straight to Close, so what happens next is up to
    // the popup class.
    UIBuild::Button(runtime, "Button", &frame.panel, {0.0f, -120.0f}, Style::Size::Button, Style::Palette::Confirm,
                    "Common/OK", Call(frame.popup, &ButtonCallbackPopup::OnButtonPressed));
    return frame.root.GetGameObject();
}

engine::GameObject& BuildTwoButtonCallbackPopup(Runtime& runtime, Transform* parent)
{
    auto frame = MakeFrame<TwoButtonCallbackPopup>(runtime, parent, "TwoButtonCallbackPopup", 480.0f);
    Buttons<TwoButtonCallbackPopup>(runtime, frame,
                                    {{"Common/OK", &TwoButtonCallbackPopup::Button1Clicked},
                                     {"Common/Cancel", &TwoButtonCallbackPopup::Button2Clicked}});
    return frame.root.GetGameObject();
}

engine::GameObject& BuildThreeButtonCallbackPopup(Runtime& runtime, Transform* parent)
{
    auto frame = MakeFrame<ThreeButtonCallbackPopup>(runtime, parent, "ThreeButtonCallbackPopup", 580.0f);
    Buttons<ThreeButtonCallbackPopup>(runtime, frame,
                                      {{"Common/OK", &ThreeButtonCallbackPopup::Button1Clicked},
                                       {"Common/Later", &ThreeButtonCallbackPopup::Button2Clicked},
                                       {"Common/Cancel", &ThreeButtonCallbackPopup::Button3Clicked}});
    return frame.root.GetGameObject();
}

engine::GameObject& BuildGenericCallbackPopup(Runtime& runtime, Transform* parent)
{
    auto frame = MakeFrame<GenericCallbackPopup>(runtime, parent, "GenericCallbackPopup", Style::Size::Popup.y);
    // Close is named through the base class Popup, so Call is told to bind the popup as that base.
    // The button itself does nothing but close.
    UIBuild::Button(runtime, "Button", &frame.panel, {0.0f, -120.0f}, Style::Size::Button, Style::Palette::Confirm,
                    "Common/OK", Call<Vantu::UI::Popup>(frame.popup, &Vantu::UI::Popup::Close));
    return frame.root.GetGameObject();
}

template <typename T>
engine::GameObject& BuildMessagePopup(Runtime& runtime, Transform* parent)
{
    // The same layout serves both classes, and only the component and the root's name differ. Any
    // type other than MessagePopup gets the name "ShopErrorPopup", so a further type needs its own
    // case here.
    auto frame = MakeFrame<T>(runtime, parent, typeid(T) == typeid(MessagePopup) ? "MessagePopup" : "ShopErrorPopup",
                              Style::Size::Popup.y);
    UIBuild::Button(runtime, "Button", &frame.panel, {0.0f, -120.0f}, Style::Size::Button, Style::Palette::Confirm,
                    "Common/OK", Call<Vantu::UI::Popup>(frame.popup, &Vantu::UI::Popup::Close));
    return frame.root.GetGameObject();
}

/// The tutorial card: a picture over the description, one entry a kind of tutorial the built-in
/// levels name, each with the art of the object it explains.
engine::GameObject& BuildTutorialPopup(Runtime& runtime, Transform* parent)
{
    auto frame = MakeFrame<TutorialPopup>(runtime, parent, "TutorialPopup", 560.0f, "Tutorial/Title");
    RectTransform& picture = UIBuild::Placed(runtime, "Picture", &frame.panel, {0.0f, 40.0f}, {150.0f, 150.0f});
    auto& image = picture.GetGameObject().AddComponent<engine::Image>();
    image.SetRaycastTarget(false);
    // The image has no sprite yet. The popup keeps it together with the text below and can fill
    // both from the entry for the tutorial being shown.
    frame.popup.m_image = image;
    RectTransform& description =
        UIBuild::Placed(runtime, "Description", &frame.panel, {0.0f, -90.0f}, {Style::Size::Popup.x - 80.0f, 90.0f});
    // The title's key is only the starting text, and each entry in m_tutorials brings its own
    // description key.
    frame.popup.m_text = UIBuild::Label(description, Style::FontSize::Body, "Tutorial/Title");
    UIBuild::Button(runtime, "Button", &frame.panel, {0.0f, -210.0f}, Style::Size::Button, Style::Palette::Confirm,
                    "Common/OK", Call<TutorialPopup>(frame.popup, &TutorialPopup::Close));
    struct Card
    {
        // The type is the number by which an entry is found, not its place in the list, so the
        // numbers may have gaps. There is no card for 2, 4, 10 or 11, for instance. Different
        // types may share a picture, as 0 and 5 do.
        int32_t type;
        // This is a string of its own, so a name that is made by a call, such as MagicBall(0),
        // stays valid until the loop below has used it.
        std::string art;
        const char* key;
    };
    const Card cards[] = {
        {0, ArtNames::BOOSTERS[0], "Tutorial/CombineBoosters"},
        {1, ArtNames::EGG, "Tutorial/EscortEgg"},
        {3, ArtNames::LOCK, "Tutorial/LockBall"},
        {5, ArtNames::BOOSTERS[0], "Tutorial/MatchFour"},
        {6, ArtNames::BOOSTERS[1], "Tutorial/CombineCross"},
        {7, ArtNames::KEY, "Tutorial/LockKey"},
        {8, ArtNames::CHAIN, "Tutorial/ChainedBalls"},
        {9, ArtNames::ROCK, "Tutorial/Rock"},
        {12, ArtNames::GLASS, "Tutorial/Glass"},
        {13, ArtNames::PAINT_JAR, "Tutorial/PaintJar"},
        {17, ArtNames::MagicBall(0), "Tutorial/MagicBall"},
    };
    const ArtSprites& art = ArtSprites::Of(runtime);
    for (const Card& card : cards)
    {
        // The name is turned into a sprite here, as the popup is built, while the text stays a
        // key. The art must therefore be available before this builder runs.
        frame.popup.m_tutorials.push_back({card.type, art.Find(card.art), card.key});
    }
    return frame.root.GetGameObject();
}

engine::GameObject& BuildSpinnerPopup(Runtime& runtime, Transform* parent)
{
    auto frame = MakeFrame<SpinnerPopup>(runtime, parent, "SpinnerPopup", 260.0f);
    // A dot circling the spinner's centre.
    RectTransform& spinner = UIBuild::Placed(runtime, "Spinner", &frame.panel, {0.0f, -60.0f}, {90.0f, 90.0f});
    // Only this node turns, and it draws nothing itself. The dot is its child, 30 units off the
    // centre, so the turning carries it round a circle of that radius.
    spinner.GetGameObject().AddComponent<Vantu::UIRotator>().m_rotationSpeed = -270.0f;
    RectTransform& dot = UIBuild::Placed(runtime, "Dot", &spinner, {0.0f, 30.0f}, {30.0f, 30.0f});
    UIBuild::Panel(dot, Style::Palette::Accent, 15.0f);
    return frame.root.GetGameObject();
}

engine::GameObject& BuildDiskErrorPopup(Runtime& runtime, Transform* parent)
{
    auto frame = MakeFrame<DiskErrorPopup>(runtime, parent, "DiskErrorPopup", Style::Size::Popup.y, "DiskError/Title",
                                           "DiskError/Message");
    // The handler belongs to ButtonCallbackPopup, which DiskErrorPopup derives from, so Call is
    // given the base. The title and message are fixed keys, as the error needs no text from its
    // caller.
    UIBuild::Button(runtime, "Button", &frame.panel, {0.0f, -120.0f}, Style::Size::Button, Style::Palette::Confirm,
                    "Common/OK", Call<ButtonCallbackPopup>(frame.popup, &ButtonCallbackPopup::OnButtonPressed));
    return frame.root.GetGameObject();
}

engine::GameObject& BuildNetworkErrorPopup(Runtime& runtime, Transform* parent)
{
    auto frame = MakeFrame<NetworkErrorPopup>(runtime, parent, "NetworkErrorPopup", 460.0f, "NetworkError/Title");
    // The state component lives on the popup's own root and so shares its lifetime. It gets its
    // assets first and is then handed to the popup, so the popup receives a state that already has
    // its managers.
    auto& state = frame.root.GetGameObject().AddComponent<InternetErrorState>();
    WireInternetErrorState(runtime, state);
    frame.popup.internetErrorState = state;
    RectTransform& status = UIBuild::Placed(runtime, "Status", &frame.panel, {0.0f, -80.0f}, {600.0f, 30.0f});
    // This is a plain Text and not a localized label, because the state component writes the
    // status line itself. It has no text until then.
    auto& statusText = status.GetGameObject().AddComponent<engine::Text>();
    statusText.SetFontSize(Style::FontSize::Small);
    statusText.SetColor(Style::Palette::TextDim);
    statusText.SetAlignment(engine::TextAnchor::MiddleCenter);
    statusText.SetRaycastTarget(false);
    state.statusText = statusText;
    // A small round mark near the panel's top right corner: the panel reaches 230 above its
    // centre, and the mark's top edge is at 202. The popup holds its game object so that it can
    // show or hide it.
    RectTransform& updating = UIBuild::Placed(runtime, "Updating", &frame.panel, {270.0f, 190.0f}, {24.0f, 24.0f});
    UIBuild::Panel(updating, Style::Palette::Accent, 12.0f);
    frame.popup.UpdatingStatus = updating.GetGameObject();
    UIBuild::Button(runtime, "Button", &frame.panel, {0.0f, -170.0f}, Style::Size::Button, Style::Palette::Confirm,
                    "NetworkError/Retry",
                    Call<ButtonCallbackPopup>(frame.popup, &ButtonCallbackPopup::OnButtonPressed));
    return frame.root.GetGameObject();
}

engine::GameObject& BuildForceUpdatePopup(Runtime& runtime, Transform* parent)
{
    auto frame = MakeFrame<ForceUpdatePopup>(runtime, parent, "ForceUpdatePopup", Style::Size::Popup.y, "Update/Title",
                                             "Update/Message");
    // This is the popup's one button, and it leads to OnClick. No button made here closes the
    // popup.
    UIBuild::Button(runtime, "Button", &frame.panel, {0.0f, -120.0f}, Style::Size::WideButton, Style::Palette::Confirm,
                    "Update/Button", Call(frame.popup, &ForceUpdatePopup::OnClick));
    return frame.root.GetGameObject();
}

/// A switch with its "muted" mark, a bar across it.
engine::GameObject& MuteSwitch(Runtime& runtime, RectTransform& panel, float x, const char* key,
                               std::function<void()> onClick)
{
    // The result is the bar and not the button, because the popup only has to show or hide the bar
    // to display the state. The bar is a child of the button, as wide as the button, and so
    // follows it. The click handler is moved into the button, as it is not needed here afterwards.
    RectTransform& button = UIBuild::Button(runtime, "Switch", &panel, {x, 10.0f}, Style::Size::Button,
                                            Style::Palette::Neutral, key, std::move(onClick));
    RectTransform& mark = UIBuild::Placed(runtime, "Muted", &button, {0.0f, 0.0f}, {Style::Size::Button.x, 8.0f});
    UIBuild::Panel(mark, Style::Palette::Decline, 0.0f);
    return mark.GetGameObject();
}

engine::GameObject& BuildPausePopup(Runtime& runtime, Transform* parent)
{
    // No title key is passed, because the two labels below take the title's place. The frame puts
    // its title 70 under the top edge, and 240 - 70 gives the 170 used for both.
    auto frame = MakeFrame<PausePopup>(runtime, parent, "PausePopup", 480.0f);
    // The title row: the level's number, or the peak title past the saga.
    RectTransform& number = UIBuild::Placed(runtime, "LevelNumber", &frame.panel, {0.0f, 170.0f}, {600.0f, 70.0f});
    auto& numberText = number.GetGameObject().AddComponent<Vantu::UI::LocalizedTextMeshProText>();
    // The argument gets a value before the key is set below, so the text never resolves without a
    // level number.
    numberText.SetArguments({{"LevelNumber", "1"}});
    numberText.SetFontSize(Style::FontSize::Title);
    numberText.SetAlignment(engine::TextAnchor::MiddleCenter);
    numberText.SetText("Pause/Level");
    frame.popup.m_titleNumberText = numberText;
    RectTransform& peak = UIBuild::Placed(runtime, "Peak", &frame.panel, {0.0f, 170.0f}, {600.0f, 70.0f});
    auto& peakText = peak.GetGameObject().AddComponent<Vantu::UI::LocalizedTextMeshProText>();
    peakText.SetFontSize(Style::FontSize::Title);
    peakText.SetAlignment(engine::TextAnchor::MiddleCenter);
    peakText.SetText("Pause/Peak");
    frame.popup.m_titlePeakText = peakText;
    // The popup keeps the two bars, not the switches. Each switch calls its toggle method, and the
    // popup then has the bar at hand to match the new state.
    frame.popup.musicMute =
        MuteSwitch(runtime, frame.panel, -130.0f, "Pause/Music", Call(frame.popup, &PausePopup::ToggleMusic));
    frame.popup.sfxMute =
        MuteSwitch(runtime, frame.panel, 130.0f, "Pause/Sound", Call(frame.popup, &PausePopup::ToggleSfx));
    UIBuild::Button(runtime, "Leave", &frame.panel, {-130.0f, -150.0f}, Style::Size::Button, Style::Palette::Decline,
                    "Pause/Leave", Call(frame.popup, &PausePopup::ExitLevel));
    UIBuild::Button(runtime, "Resume", &frame.panel, {130.0f, -150.0f}, Style::Size::Button, Style::Palette::Confirm,
                    "Pause/Resume", Call<Vantu::UI::Popup>(frame.popup, &Vantu::UI::Popup::Close));
    // The level flow's part: the title's number, the streak at stake and the way out (a give-up
    // with the exit screen Pause). The manager is an asset of the whole run.
    if (auto* manager = runtime.GetAssets().Find<VurOzaCore::CoreManager>("CoreManager"))
    {
        // The callbacks ask the manager at the time of the call, so the popup sees the current
        // level even if it was built earlier. They hold a plain pointer, so the manager must
        // outlive the popup. Without a manager all four stay unset, and the popup has to cope with
        // that.
        frame.popup.CurrentLevelNumber = [manager] { return manager->PlayingLevelNumber(); };
        frame.popup.TotalLevelCount = [manager] { return manager->TotalLevelCount(); };
        // winStreak is itself a callback that may be unset, so it is tested before it is called.
        // Unset or 0 means no streak, while a streak of 1 or more counts.
        frame.popup.HasWinStreak = [manager] { return manager->winStreak && manager->winStreak() > 0; };
        frame.popup.FailLevel = [manager] { manager->LevelFailed(true, VurOzaCore::CoreManager::Screens::Pause); };
    }
    return frame.root.GetGameObject();
}

engine::GameObject& BuildExitLevelPopup(Runtime& runtime, Transform* parent)
{
    auto frame = MakeFrame<ExitLevelPopup>(runtime, parent, "ExitLevelPopup", 440.0f, "ExitLevel/Title");
    // This warning and the plain question below have the same place and size, so the popup must
    // show only one of them. Both are left active here.
    RectTransform& warning = UIBuild::Placed(runtime, "LifeWarning", &frame.panel, {0.0f, 40.0f}, {600.0f, 110.0f});
    UIBuild::Label(warning, Style::FontSize::Body, "ExitLevel/LifeWarning");
    frame.popup.m_lifeWarningText = warning.GetGameObject();
    RectTransform& sure = UIBuild::Placed(runtime, "AreYouSure", &frame.panel, {0.0f, 40.0f}, {600.0f, 110.0f});
    UIBuild::Label(sure, Style::FontSize::Body, "ExitLevel/AreYouSure");
    frame.popup.m_areYouSureText = sure.GetGameObject();
    // The mark fits just under the text: the text box ends at 40 - 55 = -15 and the mark's top
    // edge is at -20. It is a separate node, so the popup can show it with either text.
    RectTransform& tokens = UIBuild::Placed(runtime, "WinStreakTokens", &frame.panel, {0.0f, -40.0f}, {200.0f, 40.0f});
    UIBuild::Panel(tokens, Style::Palette::Accent, Style::Radius::Chip);
    frame.popup.m_winStreakTokens = tokens.GetGameObject();
    // The colours follow the wish to keep playing: leaving has the declining colour, while staying
    // has the confirming one. Don't read the colour as the meaning of the button.
    UIBuild::Button(runtime, "Confirm", &frame.panel, {-130.0f, -150.0f}, Style::Size::Button, Style::Palette::Decline,
                    "ExitLevel/Confirm", Call(frame.popup, &ExitLevelPopup::ButtonClicked));
    UIBuild::Button(runtime, "Cancel", &frame.panel, {130.0f, -150.0f}, Style::Size::Button, Style::Palette::Confirm,
                    "Common/Cancel", Call<Vantu::UI::Popup>(frame.popup, &Vantu::UI::Popup::Close));
    return frame.root.GetGameObject();
}

engine::GameObject& BuildExitGamePopup(Runtime& runtime, Transform* parent)
{
    auto frame = MakeFrame<ExitGamePopup>(runtime, parent, "ExitGamePopup", Style::Size::Popup.y, "ExitGame/Title",
                                          "ExitGame/Message");
    UIBuild::Button(runtime, "Confirm", &frame.panel, {-130.0f, -120.0f}, Style::Size::Button, Style::Palette::Decline,
                    "ExitGame/Confirm", Call(frame.popup, &ExitGamePopup::OnConfirm));
    // Cancel needs no method of its own, since closing the popup leaves the game running.
    UIBuild::Button(runtime, "Cancel", &frame.panel, {130.0f, -120.0f}, Style::Size::Button, Style::Palette::Confirm,
                    "Common/Cancel", Call<Vantu::UI::Popup>(frame.popup, &Vantu::UI::Popup::Close));
    return frame.root.GetGameObject();
}

// One text input on a field-coloured box, and OK.
engine::GameObject& BuildInputValuePopup(Runtime& runtime, Transform* parent)
{
    auto frame = MakeFrame<InputValuePopup>(runtime, parent, "InputValuePopup", Style::Size::Popup.y);
    RectTransform& box = UIBuild::Placed(runtime, "Input", &frame.panel, {0.0f, 0.0f}, {560.0f, 80.0f});
    UIBuild::Panel(box, Style::Palette::PanelDark, Style::Radius::Chip);
    // The text fills the box and takes no raycasts, so a click on it reaches the box, where the
    // input field sits.
    RectTransform& label = UIBuild::Stretched(runtime, "Text", &box);
    auto& text = label.GetGameObject().AddComponent<engine::Text>();
    text.SetFontSize(Style::FontSize::Body);
    text.SetColor(Style::Palette::Text);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    text.SetRaycastTarget(false);
    auto& field = box.GetGameObject().AddComponent<engine::InputField>();
    // The field has to know the text it writes to before it is used, so the label is built first
    // and joined to it here.
    field.SetTextComponent(&text);
    frame.popup.InputField = field;
    // OK only closes the popup. The typed value stays in the field, and the popup reaches it
    // through its InputField reference.
    UIBuild::Button(runtime, "Button", &frame.panel, {0.0f, -120.0f}, Style::Size::Button, Style::Palette::Confirm,
                    "Common/OK", Call<Vantu::UI::Popup>(frame.popup, &Vantu::UI::Popup::Close));
    return frame.root.GetGameObject();
}

engine::GameObject& BuildFacebookDisconnectPopup(Runtime& runtime, Transform* parent)
{
    auto frame = MakeFrame<FacebookDisconnectPopup>(runtime, parent, "FacebookDisconnectPopup", 480.0f,
                                                    "SocialDisconnect/Title", "SocialDisconnect/Message");
    // Buttons takes its frame by the exact type, and a frame of the derived popup does not convert
    // to one of the base. A new frame is therefore made from the same three references, with the
    // popup seen as TwoButtonCallbackPopup, whose handlers the rows name.
    Buttons<TwoButtonCallbackPopup>(runtime, {frame.root, frame.panel, frame.popup},
                                    {{"SocialDisconnect/Unlink", &TwoButtonCallbackPopup::Button1Clicked},
                                     {"SocialDisconnect/Keep", &TwoButtonCallbackPopup::Button2Clicked}});
    return frame.root.GetGameObject();
}

engine::GameObject& BuildNewSagaLevelsAvailablePopup(Runtime& runtime, Transform* parent)
{
    auto frame = MakeFrame<NewSagaLevelsAvailablePopup>(runtime, parent, "NewSagaLevelsAvailablePopup",
                                                        Style::Size::Popup.y, "NewLevels/Title", "NewLevels/Message");
    UIBuild::Button(runtime, "Button", &frame.panel, {0.0f, -120.0f}, Style::Size::Button, Style::Palette::Confirm,
                    "Common/OK", Call<Vantu::UI::Popup>(frame.popup, &Vantu::UI::Popup::Close));
    return frame.root.GetGameObject();
}

// A block of the credits: top-anchored in the scroller, as tall as its text.
engine::GameObject& BuildCreditsBlock(Runtime& runtime, Transform* parent)
{
    // The anchor is the middle of the parent's top edge, so the block hangs from the top of the
    // window that holds it. It is built 900 high while the window in BuildCreditsPopup is 640, so
    // at least 260 units of it are clipped at any time.
    RectTransform& block = UIBuild::Anchored(runtime, "Credits", parent, {0.5f, 1.0f}, {0.0f, 0.0f},
                                             {Style::Size::Popup.x - 80.0f, 900.0f});
    auto& text = UIBuild::Label(UIBuild::Stretched(runtime, "Text", &block), Style::FontSize::Body, "Credits/Text");
    text.SetAlignment(engine::TextAnchor::UpperCenter);
    return block.GetGameObject();
}

// The credits scrolling in a clipped window over the panel, and close.
engine::GameObject& BuildCreditsPopup(Runtime& runtime, Transform* parent)
{
    auto frame = MakeFrame<CreditsPopup>(runtime, parent, "CreditsPopup", 900.0f, "Credits/Title");
    RectTransform& scroller = UIBuild::Placed(runtime, "Scroller", &frame.panel, {0.0f, -20.0f}, {600.0f, 640.0f});
    // The mask cuts off whatever leaves the scroller's rectangle. Without it the moving text would
    // run over the title and the button.
    scroller.GetGameObject().AddComponent<engine::RectMask2D>();
    // The template is looked up by name and may be missing. The popup then gets a null template
    // and no credits object, but its window and its button are still built.
    const engine::Template* block = runtime.GetTemplates().Find("CreditsBlock");
    frame.popup.m_creditsScroller = scroller;
    frame.popup.m_creditsTemplate = block;
    if (block != nullptr)
    {
        // The block is created under the scroller so that it is clipped and placed relative to it.
        // The popup keeps its RectTransform, which is what has to move for the text to scroll.
        frame.popup.m_creditsObject = runtime.Instantiate(*block, &scroller).GetComponent<RectTransform>();
    }
    UIBuild::Button(runtime, "Button", &frame.panel, {0.0f, -390.0f}, Style::Size::Button, Style::Palette::Confirm,
                    "Common/Close", Call<Vantu::UI::Popup>(frame.popup, &Vantu::UI::Popup::Close));
    return frame.root.GetGameObject();
}

} // namespace

std::vector<PopupTemplate> RegisterPopupTemplates(engine::Runtime& runtime)
{
    struct Entry
    {
        PopupTemplate popup;
        // A plain function pointer is enough, because builders capture nothing. It also fixes the
        // signature that every builder in the table must have.
        engine::GameObject& (*build)(Runtime&, Transform*);
    };
    // A new popup needs a builder and a row here. The name is the key of its template, and the
    // type is what ties the popup class to that name, so neither may appear twice. The template
    // function BuildMessagePopup fills two rows, one for each class.
    const Entry entries[] = {
        {{typeid(ButtonCallbackPopup), "ButtonCallbackPopup"}, BuildButtonCallbackPopup},
        {{typeid(TwoButtonCallbackPopup), "TwoButtonCallbackPopup"}, BuildTwoButtonCallbackPopup},
        {{typeid(ThreeButtonCallbackPopup), "ThreeButtonCallbackPopup"}, BuildThreeButtonCallbackPopup},
        {{typeid(GenericCallbackPopup), "GenericCallbackPopup"}, BuildGenericCallbackPopup},
        {{typeid(MessagePopup), "MessagePopup"}, BuildMessagePopup<MessagePopup>},
        {{typeid(ShopErrorPopup), "ShopErrorPopup"}, BuildMessagePopup<ShopErrorPopup>},
        {{typeid(SpinnerPopup), "SpinnerPopup"}, BuildSpinnerPopup},
        {{typeid(TutorialPopup), "TutorialPopup"}, BuildTutorialPopup},
        {{typeid(NetworkErrorPopup), "NetworkErrorPopup"}, BuildNetworkErrorPopup},
        {{typeid(DiskErrorPopup), "DiskErrorPopup"}, BuildDiskErrorPopup},
        {{typeid(ForceUpdatePopup), "ForceUpdatePopup"}, BuildForceUpdatePopup},
        {{typeid(PausePopup), "PausePopup"}, BuildPausePopup},
        {{typeid(ExitLevelPopup), "ExitLevelPopup"}, BuildExitLevelPopup},
        {{typeid(ExitGamePopup), "ExitGamePopup"}, BuildExitGamePopup},
        {{typeid(OutOfMovesPopup), "OutOfMovesPopup"}, BuildOutOfMovesPopup},
        {{typeid(OutOfLivesPopup), "OutOfLivesPopup"}, BuildOutOfLivesPopup},
        {{typeid(OutOfCoinsPopup), "OutOfCoinsPopup"}, BuildOutOfCoinsPopup},
        {{typeid(OutOfPowerupsPopup), "OutOfPowerupsPopup"}, BuildOutOfPowerupsPopup},
        {{typeid(LevelCompletePopup), "LevelCompletePopup"}, BuildLevelCompletePopup},
        {{typeid(LevelFailPopup), "LevelFailPopup"}, BuildLevelFailPopup},
        {{typeid(InputValuePopup), "InputValuePopup"}, BuildInputValuePopup},
        {{typeid(FacebookDisconnectPopup), "FacebookDisconnectPopup"}, BuildFacebookDisconnectPopup},
        {{typeid(CreditsPopup), "CreditsPopup"}, BuildCreditsPopup},
        {{typeid(NewSagaLevelsAvailablePopup), "NewSagaLevelsAvailablePopup"}, BuildNewSagaLevelsAvailablePopup},
    };
    // The block is registered ahead of the popups, so it can already be found whenever
    // BuildCreditsPopup runs. It is a part and not a popup, so it is left out of the returned
    // list.
    runtime.GetTemplates().Register({"CreditsBlock", BuildCreditsBlock});
    std::vector<PopupTemplate> popups;
    for (const Entry& entry : entries)
    {
        // The template and the returned pair take their name from the same row, so a name in the
        // result always has a template. The result keeps the table's order.
        runtime.GetTemplates().Register({entry.popup.name, entry.build});
        popups.push_back(entry.popup);
    }
    return popups;
}

void WireInternetErrorState(engine::Runtime& runtime, InternetErrorState& state)
{
    // The assets are found by type and name, so they must be registered before this is called. It
    // stands outside the unnamed namespace so that other code with its own InternetErrorState can
    // wire it in the same way as the network error popup. The status text is not set here and is
    // left to the caller.
    const engine::AssetRegistry& assets = runtime.GetAssets();
    state.m_gameParameters = assets.Find<TamselMeta::GameParameters>("GameParameters");
    state.m_userPrefs = assets.Find<Vantu::IO::UserPrefs>("UserPrefs");
    state.m_serverRequestHandler = assets.Find<Networking::ServerRequestHandler>("ServerRequestHandler");
    state.m_clientOperationManager = assets.Find<ClientOperationManager>("ClientOperationManager");
}
