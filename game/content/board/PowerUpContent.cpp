/*
 * Creates the power-up assets and popup templates, then builds the controls that use them in a
 * level. RegisterPowerUpContent has to run first, because the later steps find assets and
 * templates by name: without it a button gets no power-up and AddPopupOnce adds nothing.
 * InstallPowerUps then puts the highlight layer under the level, has BuildPowerUpControls add the
 * tap area and the buttons to the HUD, and hands the popups to the popup host. The manager, the
 * buttons and the tap area are tied together by plain pointers set here.
 */
#include <algorithm>
#include <array>
#include <string>

#include "board/boosters/PowerUpManager.h"
#include "content/atlas/ArtNames.h"
#include "content/atlas/ArtSprites.h"
#include "content/atlas/UIAtlas.h"
#include "content/board/BoardContent.h"
#include "content/board/CharacterSkeletons.h"
#include "content/builders/UIBuilders.h"
#include "content/style/UIStyle.h"
#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/events/GameEvent.h"
#include "framework/ui/animation/SpineGraphicAnimator.h"
#include "framework/ui/localisation/LocalizedTextMeshProText.h"
#include "framework/ui/popups/PopupHost.h"
#include "level/hud/HammerPopup.h"
#include "level/hud/PowerUp.h"
#include "level/hud/ShootingStarPopup.h"
#include "level/hud/ShufflePopup.h"
#include "level/runtime/ScreenRegions.h"
#include "level/runtime/VurOzaLevel.h"
#include "meta/GameParameters.h"
#include "meta/Inventory.h"
#include "screens/hud/PowerUpButton.h"
#include "screens/hud/PowerUpTapArea.h"

using engine::GameObject;
using engine::Runtime;
using engine::Transform;
using VurOzaCore::PowerUp;
using VurOzaCore::PowerUpPopup;
using VurOzaCore::PowerUpType;

namespace
{

// Written to every power-up asset as its size, whatever its type.
constexpr float POWER_UP_BLAST_RADIUS = 0.8f;
constexpr float POPUP_MAX_ALPHA = 0.45f;
/// The dimming mask lies just under the balls (whose sorting order is 1000): balls stay bright, the
/// ground and the sky dim.
constexpr int HIGHLIGHT_MASK_SORTING_ORDER = 999;
constexpr float HIGHLIGHT_MASK_SIZE = 200.0f;

// Creates a rect that fills its parent: the anchors sit on opposite corners, so it follows the
// parent's size when that changes.
engine::RectTransform& Stretched(Runtime& runtime, const char* name, Transform* parent)
{
    engine::RectTransform& rect = engine::RectTransform::Create(runtime, name, parent);
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    // The size delta is added to the span between the anchors, so zero gives exactly the parent's
    // size and a positive value would overhang it.
    rect.SetSizeDelta({0.0f, 0.0f});
    return rect;
}

/// A full-screen popup: the dimming background, and the character under the animation root.
template <typename T>
engine::Template PowerUpPopupTemplate(const char* name, std::shared_ptr<const engine::SkeletonData> character)
{
    // The builder runs later, at each instantiation. It holds the skeleton by shared pointer,
    // which keeps the data alive as long as the template, but `name` only as a pointer, so callers
    // must pass a string that outlives the template, such as a literal.
    return {name, [name, character](Runtime& runtime, Transform* parent) -> GameObject& {
                engine::RectTransform& root = Stretched(runtime, name, parent);
                T& popup = root.GetGameObject().AddComponent<T>();
                popup.m_showShade = false;
                popup.m_maxAlpha = POPUP_MAX_ALPHA;
                auto& background =
                    Stretched(runtime, "Background", &root).GetGameObject().AddComponent<engine::Image>();
                // Starts fully transparent, with the popup's m_maxAlpha set above to 0.45. It is a
                // raycast target even so, which keeps taps from passing through to what lies
                // behind the popup.
                background.SetColor({0.0f, 0.0f, 0.0f, 0.0f});
                background.SetRaycastTarget(true);
                popup.m_background = &background;
                // Created after the background, so it is the later sibling and the character draws
                // over the dimming.
                engine::RectTransform& animationRoot = engine::RectTransform::Create(runtime, "AnimationRoot", &root);
                animationRoot.SetSizeDelta({300.0f, 300.0f});
                popup.m_animationRoot = &animationRoot;
                auto& skeleton = animationRoot.GetGameObject().AddComponent<engine::SkeletonGraphic>();
                skeleton.SetSkeletonData(character);
                // Taps on the character fall through to the background, which is the popup's one
                // raycast target made here.
                skeleton.SetRaycastTarget(false);
                popup.m_animator = &root.GetGameObject().AddComponent<Vantu::SpineGraphicAnimator>();
                return root.GetGameObject();
            }};
}

// Finds the event channel of that name or creates it, so whichever content asks first makes it and
// later callers share the same one. The registry owns the result.
Vantu::GameEvent& Channel(engine::AssetRegistry& assets, const std::string& name)
{
    if (auto* existing = assets.Find<Vantu::GameEvent>(name))
    {
        return *existing;
    }
    return assets.Create<Vantu::GameEvent>(name);
}

// Gives the host the prefab for popup type T unless it already has one. The host's list can carry
// over from an earlier level, so a repeated call must not add a second entry. A template that was
// not registered is skipped silently.
template <typename T>
void AddPopupOnce(Runtime& runtime, Vantu::UI::PopupHost& host, const char* name)
{
    const engine::Template* prefab = runtime.GetTemplates().Find(name);
    // Entries are matched by popup type, not by template name: a T registered from another
    // template also counts as known. An empty list gives false, so the first call adds.
    const bool known = std::any_of(host.m_popupPrefabs.begin(), host.m_popupPrefabs.end(),
                                   [](const Vantu::UI::PopupHost::Prefab& entry) { return entry.type == typeid(T); });
    if (prefab && !known)
    {
        host.AddPopupPrefab<T>(*prefab);
    }
}

constexpr float BUTTON_SIZE = 80.0f;
constexpr float BUTTON_GAP = 20.0f;
/// Anchored in the middle of the bottom band, below the board's region: no ball is ever drawn under
/// a button.
constexpr float BUTTON_ROW_ANCHOR_Y =
    VurOzaCore::ScreenRegions::BOTTOM_BAND_HEIGHT / 2.0f / VurOzaCore::ScreenRegions::REFERENCE_HEIGHT;
/// The refill product of each kind.
constexpr std::array<const char*, 4> PRODUCTS = {"PowerUpCherryBomb3", "PowerUpHammer3", "PowerUpShuffle3",
                                                 "PowerUpColourRemoval3"};
// One index means the same power-up in PRODUCTS, TUTORIALS, LABELS, BUTTON_COLOURS and
// POWER_UP_ASSETS: index 1 is the hammer in each table here. Reordering or extending one means
// doing the same to the others.
constexpr std::array<const char*, 4> TUTORIALS = {"powerup_cherrybomb", "powerup_hammer", "powerup_shuffle",
                                                  "powerup_colourremoval"};
constexpr std::array<const char*, 4> LABELS = {"PowerUp/ShootingStar", "PowerUp/Hammer", "PowerUp/Tornado",
                                               "PowerUp/ColourRemoval"};
constexpr std::array<engine::Color, 4> BUTTON_COLOURS = {
    engine::Color{0.95f, 0.45f, 0.3f, 1.0f}, engine::Color{0.6f, 0.45f, 0.3f, 1.0f},
    engine::Color{0.4f, 0.6f, 0.95f, 1.0f}, engine::Color{0.75f, 0.4f, 0.85f, 1.0f}};

// Adds centred text that ignores taps, so a touch on it still reaches the button face beneath. The
// text is left for the caller to set.
engine::Text& Label(GameObject& object, int size)
{
    auto& text = object.AddComponent<engine::Text>();
    text.SetFontSize(size);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    text.SetRaycastTarget(false);
    return text;
}

/// One button: its face, the stock label, the purchase icon ("+"), the shine and the hit-area
/// indicator that follows the finger.
VurOzaCore::PowerUpButton& BuildButton(Runtime& runtime, Transform& hud, std::size_t index)
{
    // 1.5 is the middle of the indices 0 to 3, which centres the row. With a pitch of 80 + 20 =
    // 100, the offsets are -150, -50, 50 and 150.
    const float offset = (static_cast<float>(index) - 1.5f) * (BUTTON_SIZE + BUTTON_GAP);
    engine::RectTransform& rect =
        BoardContent::AddRect(runtime, hud, "PowerUpButton" + std::to_string(index + 1), {0.5f, BUTTON_ROW_ANCHOR_Y},
                              {offset, 0.0f}, {BUTTON_SIZE, BUTTON_SIZE});
    GameObject& object = rect.GetGameObject();
    auto& face = object.AddComponent<engine::Image>();
    face.SetColor(BUTTON_COLOURS[index]);
    // Sliced drawing keeps the rounded corners at their own size while the middle stretches to the
    // button.
    face.SetType(engine::ImageType::Sliced);
    ArtSprites::Of(runtime).Show(face, *UIAtlas::RoundedBoxFor(UIStyle::Radius::Button));
    auto& button = object.AddComponent<VurOzaCore::PowerUpButton>();
    engine::RectTransform& icon = BoardContent::AddRect(runtime, rect, "Icon", {0.5f, 0.5f}, {0.0f, 4.0f},
                                                        {BUTTON_SIZE * 0.78f, BUTTON_SIZE * 0.78f});
    auto& iconImage = icon.GetGameObject().AddComponent<engine::Image>();
    // The icon's box is 80 * 0.78 = 62.4 units square; art of another shape is fitted inside it,
    // not distorted.
    iconImage.SetPreserveAspect(true);
    iconImage.SetRaycastTarget(false);
    // Shown once its art is there; without the atlas the coloured faces tell the power-ups apart.
    iconImage.SetEnabled(false);
    ArtSprites::Of(runtime).Show(iconImage, ArtNames::POWER_UPS[index]);
    // The label is as wide as the pitch, 100 units, so neighbouring names can meet but their boxes
    // do not overlap.
    engine::RectTransform& name =
        BoardContent::AddRect(runtime, rect, "Name", {0.5f, 0.0f}, {0.0f, -16.0f}, {BUTTON_SIZE + BUTTON_GAP, 28.0f});
    auto& nameText = name.GetGameObject().AddComponent<Vantu::UI::LocalizedTextMeshProText>();
    nameText.SetFontSize(20);
    nameText.SetAlignment(engine::TextAnchor::MiddleCenter);
    nameText.SetRaycastTarget(false);
    nameText.SetText(LABELS[index]);
    UIBuild::DisplayText(nameText);
    // At 80 * 1.3 = 104 units the shine reaches 12 units past each edge of the face.
    engine::RectTransform& shine = BoardContent::AddRect(runtime, rect, "Shine", {0.5f, 0.5f}, {0.0f, 0.0f},
                                                         {BUTTON_SIZE * 1.3f, BUTTON_SIZE * 1.3f});
    auto& shineImage = shine.GetGameObject().AddComponent<engine::Image>();
    shineImage.SetColor({1.0f, 1.0f, 0.7f, 0.35f});
    shineImage.SetRaycastTarget(false);
    // The first sibling draws first, which puts the shine behind the icon and the name although it
    // was created after them.
    shine.GetTransform().SetAsFirstSibling();
    button.shine = &shine.GetTransform();
    GameObject& amount =
        BoardContent::AddRect(runtime, rect, "Amount", {1.0f, 0.0f}, {-10.0f, 15.0f}, {60.0f, 40.0f}).GetGameObject();
    button.amount = &Label(amount, 30);
    UIBuild::DisplayText(*button.amount);
    GameObject& purchase =
        BoardContent::AddRect(runtime, rect, "PurchaseIcon", {0.0f, 1.0f}, {15.0f, -15.0f}, {40.0f, 40.0f})
            .GetGameObject();
    Label(purchase, 36).SetText("+");
    button.purchaseIcon = &purchase;
    // The indicator is a child of the HUD, not of the button, so it can cross the whole screen
    // without moving with the button. Its anchor in the lower left corner makes its position count
    // from there.
    engine::RectTransform& indicator = BoardContent::AddRect(runtime, hud, "AreaIndicator" + std::to_string(index + 1),
                                                             {0.0f, 0.0f}, {0.0f, 0.0f}, {220.0f, 220.0f});
    auto& indicatorImage = indicator.GetGameObject().AddComponent<engine::Image>();
    indicatorImage.SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    indicatorImage.SetRaycastTarget(false);
    // Hidden twice at the start: the object is inactive and its image has alpha 0, so showing it
    // takes both a activation and a colour change.
    indicator.GetGameObject().SetActive(false);
    button.m_areaIndicator = &indicator.GetGameObject();
    button.productID = PRODUCTS[index];
    button.tutorialID = TUTORIALS[index];
    return button;
}

} // namespace

namespace BoardContent
{

// Creates one PowerUp asset per name and registers the three popup templates. A repeated call on
// the same runtime does nothing.
void RegisterPowerUpContent(Runtime& runtime)
{
    engine::AssetRegistry& assets = runtime.GetAssets();
    // The first asset stands for the whole set, since the assets are created together below.
    if (assets.Find<PowerUp>(std::string(POWER_UP_ASSETS[0])))
    {
        return;
    }
    // Both channels are shared by all the power-ups, so a listener needs only one subscription to
    // hear about every kind.
    Vantu::GameEvent& used = Channel(assets, "PowerUpUsedEvent");
    Vantu::GameEvent& removed = Channel(assets, "MatchablesRemovedEvent");
    for (std::size_t i = 0; i < POWER_UP_ASSETS.size(); ++i)
    {
        auto& powerUp = assets.Create<PowerUp>(std::string(POWER_UP_ASSETS[i]));
        // The enum values in use start at 1: index 0 becomes type 1 and index 3 becomes type 4.
        // The order of POWER_UP_ASSETS must therefore follow the enum.
        powerUp.type = static_cast<PowerUpType>(i + 1);
        powerUp.size = POWER_UP_BLAST_RADIUS;
        powerUp.m_powerUpUsedGameEvent = &used;
        powerUp.m_matchablesRemovedGameEvent = &removed;
    }
    // Loaded once and shared by the three templates, since this one skeleton holds the animations
    // of all three popups.
    const std::shared_ptr<const engine::SkeletonData> character =
        CharacterSkeletons::Load(runtime, "PowerUpPopup", CharacterSkeletons::PowerUpPopupJson);
    engine::TemplateRegistry& templates = runtime.GetTemplates();
    templates.Register(PowerUpPopupTemplate<VurOzaCore::HammerPopup>("HammerPopup", character));
    templates.Register(PowerUpPopupTemplate<VurOzaCore::ShootingStarPopup>("ShootingStarPopup", character));
    templates.Register(PowerUpPopupTemplate<VurOzaCore::ShufflePopup>("ShufflePopup", character));
}

// Adds the tap area and one button per power-up asset to the HUD, and links each button with the
// manager in both directions. If the manager, the HUD or the inventory is missing, nothing at all
// is built.
void BuildPowerUpControls(Runtime& runtime, VurOzaCore::VurOzaLevel& level)
{
    VurOzaCore::PowerUpManager* manager = level.PowerUps();
    GameObject* hud = level.m_coreHUD.Get();
    engine::AssetRegistry& assets = runtime.GetAssets();
    // Without the economy (a board-only run) there is no stock to show or sell: no buttons.
    auto* inventory = assets.Find<TamselMeta::Inventory>("Inventory");
    if (!manager || !hud || !inventory)
    {
        return;
    }
    // Stays null when the level has no camera, and the buttons then receive null.
    engine::Camera* boardCamera = level.GetLevelCamera() ? level.GetLevelCamera()->cam.Get() : nullptr;
    // Created before the buttons so that it lies beneath them among the HUD's children; created
    // last, it would cover them and take their taps.
    engine::RectTransform& area = Stretched(runtime, "PowerUpTapArea", &hud->GetTransform());
    auto& areaImage = area.GetGameObject().AddComponent<engine::Image>();
    areaImage.SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    // While disabled the image catches no taps, so the board stays playable. The tap area and the
    // manager are given the pointers needed to reach it.
    areaImage.SetEnabled(false);
    auto& tapArea = area.GetGameObject().AddComponent<VurOzaCore::PowerUpTapArea>();
    tapArea.image = &areaImage;
    manager->tapCollision = &tapArea;
    for (std::size_t i = 0; i < POWER_UP_ASSETS.size(); ++i)
    {
        VurOzaCore::PowerUpButton& button = BuildButton(runtime, hud->GetTransform(), i);
        button.manager = manager;
        button.level = &level;
        button.powerUp = assets.Find<PowerUp>(std::string(POWER_UP_ASSETS[i]));
        button.inventory = inventory;
        button.gameConfiguration = assets.Find<TamselMeta::GameParameters>("GameParameters");
        button.worldCamera = boardCamera;
        button.tutorialEvent = assets.Find<Vantu::GameEvent>("TutorialActivatedEvent");
        // Kept after the assignments above, because the button has its power-up and inventory only
        // from then on.
        button.UpdatePowerUpAmount();
        manager->powerUps.emplace_back(&button);
    }
}

// Prepares one level for power-ups: the highlight mask, the controls, then the popups. The popup
// host must already exist when this runs, even in a run without an economy, because the popups are
// added whether or not any buttons were built.
void InstallPowerUps(Runtime& runtime, VurOzaCore::VurOzaLevel& level)
{
    // A child of the level, so the layer and its mask go away with it.
    GameObject& layer = runtime.CreateGameObject("_Highlight", &level.GetTransform());
    level.m_highlightLayer = &layer.GetTransform();
    GameObject& mask = runtime.CreateGameObject("HighlightMask", &layer.GetTransform());
    auto& dim = mask.AddComponent<engine::SpriteRenderer>();
    dim.SetSprite(engine::Sprite::CreateShape("HighlightMask", engine::SpriteShape::Rectangle,
                                              {HIGHLIGHT_MASK_SIZE, HIGHLIGHT_MASK_SIZE}, 1.0f));
    // Black at half opacity halves what lies beneath: a ground brightness of 0.8 shows as 0.4.
    dim.SetColor({0.0f, 0.0f, 0.0f, 0.5f});
    dim.SetSortingOrder(HIGHLIGHT_MASK_SORTING_ORDER);
    // The mask starts hidden; the level keeps the pointer to show it.
    mask.SetActive(false);
    level.highlightMask = &mask;
    BuildPowerUpControls(runtime, level);
    Vantu::UI::PopupHost& host = *Vantu::UI::PopupHost::Instance();
    // These names must match the ones given to the templates in RegisterPowerUpContent. Colour
    // removal has no popup here.
    AddPopupOnce<VurOzaCore::HammerPopup>(runtime, host, "HammerPopup");
    AddPopupOnce<VurOzaCore::ShootingStarPopup>(runtime, host, "ShootingStarPopup");
    AddPopupOnce<VurOzaCore::ShufflePopup>(runtime, host, "ShufflePopup");
}

} // namespace BoardContent
