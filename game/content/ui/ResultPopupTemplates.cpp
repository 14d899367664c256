/*
 * Builds the object trees of the two popups that end a level and hands each popup component
 * references to the parts it drives. Each builder puts the component on a stretched root first,
 * then creates the children and stores them in its fields. Creation order sets the layering: in
 * the won popup the overlay comes first, then the panel, the skeletons and last the confetti. Both
 * popups share the helper for the level number and goal row. The game parameters are looked up
 * during the build, so they have to be registered before it.
 */
#include "content/ui/ResultPopupTemplates.h"

#include <memory>
#include <string>

#include "content/atlas/ArtNames.h"
#include "content/board/CharacterSkeletons.h"
#include "content/builders/GoalRow.h"
#include "content/builders/UIBuilders.h"
#include "content/style/UIStyle.h"
#include "engine/core/Runtime.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/animation/SpineGraphicAnimator.h"
#include "meta/GameParameters.h"
#include "screens/level/ConfettiBurst.h"
#include "screens/level/LevelCompletePopup.h"
#include "screens/level/LevelFailPopup.h"

namespace
{

using engine::RectTransform;
using engine::Vector2;
using UIBuild::Call;
namespace Style = UIStyle;

/// Pieces of confetti in a burst, and their colours in turn.
constexpr int CONFETTI_PIECES = 48;
// A piece's index modulo the length picks its colour, so 48 pieces give each of the six colours
// eight pieces. Sizes repeat every three pieces and three divides six, so a colour keeps one size:
// the first colour falls on pieces 0, 6, 12 and so on, each 22 wide.
constexpr engine::Color CONFETTI_COLOURS[] = {{0.96f, 0.36f, 0.42f, 1.0f}, {1.0f, 0.8f, 0.2f, 1.0f},
                                              {0.35f, 0.8f, 0.45f, 1.0f},  {0.3f, 0.62f, 0.95f, 1.0f},
                                              {0.75f, 0.45f, 0.92f, 1.0f}, {1.0f, 0.55f, 0.2f, 1.0f}};

// Puts the skeleton graphic and its animator on one object and returns the animator, which is what
// the popup's fields hold. The graphic gets its data before the animator is added beside it.
Vantu::SpineGraphicAnimator& LevelEndAnimator(engine::Runtime& runtime, const char* name, engine::Transform* parent,
                                              Vector2 position, Vector2 size,
                                              const std::shared_ptr<const engine::SkeletonData>& data)
{
    RectTransform& rect = UIBuild::Placed(runtime, name, parent, position, size);
    auto& skeleton = rect.GetGameObject().AddComponent<engine::SkeletonGraphic>();
    skeleton.SetSkeletonData(data);
    // The figures cover a large part of the screen, so they must not take clicks meant for the
    // buttons.
    skeleton.SetRaycastTarget(false);
    return rect.GetGameObject().AddComponent<Vantu::SpineGraphicAnimator>();
}

/// The confetti's pieces at the centre of their own rect, which stands at position of the root.
ConfettiBurst& Confetti(engine::Runtime& runtime, RectTransform& root, Vector2 position)
{
    // The zero size makes the rect a mere point, from which the pieces' positions are measured.
    RectTransform& rect = UIBuild::Placed(runtime, "Confetti", &root, position, {0.0f, 0.0f});
    auto& burst = rect.GetGameObject().AddComponent<ConfettiBurst>();
    for (int piece = 0; piece < CONFETTI_PIECES; ++piece)
    {
        // Widths run 22, 28, 34 and start again; at 0.65 of the width the heights are 14.3, 18.2
        // and 22.1.
        const float size = 22.0f + static_cast<float>(piece % 3) * 6.0f;
        engine::Image& image =
            UIBuild::ArtIcon(runtime, "Piece", &rect, {0.0f, 0.0f}, {size, size * 0.65f}, ArtNames::CONFETTI);
        // Without this the art would keep its own proportions and not fill the flattened rect.
        image.SetPreserveAspect(false);
        image.SetColor(CONFETTI_COLOURS[piece % std::size(CONFETTI_COLOURS)]);
        // Pieces start hidden, so nothing of the burst shows until they are activated through the
        // Pieces list.
        image.GetGameObject().SetActive(false);
        burst.Pieces.push_back(image);
    }
    return burst;
}

/// The level's number under the title and the goal row under it.
template <typename T>
void LevelAndGoals(engine::Runtime& runtime, T& popup, RectTransform& panel, const char* levelKey, float top)
{
    // T needs the fields LevelNumberText and GoalInfo, which both result popups have. With top at
    // 62 the number is centred at 62 and the goal row is placed at 12.
    auto& number = UIBuild::Label(UIBuild::Placed(runtime, "LevelNumber", &panel, {0.0f, top}, {600.0f, 40.0f}),
                                  Style::FontSize::Body);
    // The argument goes in before the key, so the text has a value for LevelNumber from the start;
    // the 1 stands there until the popup sets the real number.
    number.SetArguments({{"LevelNumber", "1"}});
    number.SetText(levelKey);
    popup.LevelNumberText = number;
    popup.GoalInfo = GoalRow(runtime, panel, {0.0f, top - 50.0f});
}

} // namespace

// The won level: the darkening overlay, the character, the lettering and the bottom animation over
// the panel with the title and the continue button, the character's hands over the panel, and the
// confetti over everything.
engine::GameObject& BuildLevelCompletePopup(engine::Runtime& runtime, engine::Transform* parent)
{
    // Both characters come from the same generator and differ in the colour passed to it, so each
    // is loaded under a name of its own.
    const std::shared_ptr<const engine::SkeletonData> character = CharacterSkeletons::Load(
        runtime, "LevelEndCharacter", [] { return CharacterSkeletons::LevelEndCharacterJson(Style::Palette::Accent); });
    const std::shared_ptr<const engine::SkeletonData> friendCharacter =
        CharacterSkeletons::Load(runtime, "LevelEndFriend", [] {
            return CharacterSkeletons::LevelEndCharacterJson({0.45f, 0.78f, 0.95f, 1.0f});
        });
    const std::shared_ptr<const engine::SkeletonData> lettering =
        CharacterSkeletons::Load(runtime, "LevelEndLettering", CharacterSkeletons::LevelEndLetteringJson);
    RectTransform& root = UIBuild::Stretched(runtime, "LevelCompletePopup", parent);
    auto& popup = root.GetGameObject().AddComponent<LevelCompletePopup>();
    // The popup brings its own darkening, the Overlay image below, which it can control through
    // its field; the built-in shade would darken the screen a second time.
    popup.m_showShade = false;
    popup.GameParameters = runtime.GetAssets().Find<TamselMeta::GameParameters>("GameParameters");
    RectTransform& overlay = UIBuild::Stretched(runtime, "Overlay", &root);
    auto& overlayImage = overlay.GetGameObject().AddComponent<engine::Image>();
    overlayImage.SetColor(Style::Palette::Shade);
    popup.Overlay = overlayImage;
    RectTransform& panel = UIBuild::TitledPanel(runtime, root, Style::Size::Popup, "LevelComplete/Title");
    UIBuild::Button(runtime, "Continue", &panel, {0.0f, -100.0f}, Style::Size::Button, Style::Palette::Confirm,
                    "Common/Continue", Call(popup, &LevelCompletePopup::ContinueClicked));
    popup.background = panel;
    LevelAndGoals(runtime, popup, panel, "LevelComplete/Level", 62.0f);
    // Half the panel's height puts the hands' centre exactly on the panel's top edge. As a child
    // of the panel they also move with it.
    RectTransform& hands =
        UIBuild::Placed(runtime, "Hands", &panel, {0.0f, Style::Size::Popup.y * 0.5f}, {260.0f, 40.0f});
    UIBuild::Panel(hands, Style::Palette::Accent, Style::Radius::Chip);
    // The won level's stars stand on the hands, and come with them.
    for (int star = -1; star <= 1; ++star)
    {
        // The middle star is 96 wide and raised by 14, the outer two are 72. Half of each, 48 +
        // 36, is the 84 between their centres, so neighbouring stars just touch.
        const float size = star == 0 ? 96.0f : 72.0f;
        UIBuild::ArtIcon(runtime, "Star", &hands, {star * 84.0f, star == 0 ? 14.0f : 0.0f}, {size, size},
                         ArtNames::STAR);
    }
    popup.TolberHands = hands.GetGameObject();
    // The character spans heights 180 to 480 and the lettering 445 to 595, so they overlap
    // slightly; the lettering is created later to lie on top.
    popup.LevelEndCenter =
        LevelEndAnimator(runtime, "LevelEndCenter", &root, {0.0f, 330.0f}, {300.0f, 300.0f}, character);
    popup.LevelEndText = LevelEndAnimator(runtime, "LevelEndText", &root, {0.0f, 520.0f}, {500.0f, 150.0f}, lettering);
    Vantu::SpineGraphicAnimator& bottom =
        LevelEndAnimator(runtime, "LevelEndBottom", &root, {0.0f, -480.0f}, {400.0f, 300.0f}, friendCharacter);
    // The bottom animation starts hidden; the reference stored next lets the popup switch it on.
    bottom.GetGameObject().SetActive(false);
    popup.LevelEndBottom = bottom;
    popup.Confetti = Confetti(runtime, root, {0.0f, 200.0f});
    return root.GetGameObject();
}

// The lost level: its number and the goals it left, then retry or leave.
engine::GameObject& BuildLevelFailPopup(engine::Runtime& runtime, engine::Transform* parent)
{
    RectTransform& root = UIBuild::Stretched(runtime, "LevelFailPopup", parent);
    auto& popup = root.GetGameObject().AddComponent<LevelFailPopup>();
    RectTransform& panel = UIBuild::TitledPanel(runtime, root, Style::Size::Popup, "LevelFail/Title");
    LevelAndGoals(runtime, popup, panel, "LevelFail/Level", 62.0f);
    // The centres stand 2x apart, which is one button's width plus the gap, so exactly the gap
    // stays free between the edges. A width of 240 and a gap of 20 would give x = 130.
    const float x = (Style::Size::Button.x + Style::Spacing::Gap) * 0.5f;
    UIBuild::Button(runtime, "Retry", &panel, {-x, -110.0f}, Style::Size::Button, Style::Palette::Confirm,
                    "Common/Retry", Call(popup, &LevelFailPopup::Button1Clicked));
    UIBuild::Button(runtime, "Leave", &panel, {x, -110.0f}, Style::Size::Button, Style::Palette::Neutral,
                    "Common/Leave", Call(popup, &LevelFailPopup::Button2Clicked));
    return root.GetGameObject();
}
