/*
 * Registers the templates and assets for showing rewards: the flying icon, two chest popups and
 * five gift popups. Registration just stores the builders; when a template is built, its builder
 * creates the object tree and fills the component's fields. The popups that show items look up the
 * RewardIcon template at that moment, so it has to be registered before one of them is built. The
 * gift popups share one builder template and differ in component type, panel colour and title.
 */
#include "content/ui/RewardContent.h"

#include "content/atlas/ArtNames.h"
#include "content/atlas/ArtSprites.h"
#include "content/builders/UIBuilders.h"
#include "content/style/UIStyle.h"
#include "engine/core/Runtime.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/kernel/Variable.h"
#include "framework/ui/localisation/Localizer.h"
#include "framework/ui/views/ContentTags.h"
#include "meta/Inventory.h"
#include "meta/shop/ShopSpriteMapping.h"
#include "screens/main_road/ChestUnlockPopup.h"
#include "screens/main_road/LevelUpChestPopup.h"
#include "screens/popups/GenericGiftPopup.h"
#include "screens/widgets/RewardItemContainer.h"
#include "screens/widgets/RewardObjectFloater.h"
#include "screens/widgets/RewardObjectFloaterTargeting.h"
#include "screens/widgets/RewardObjectTargets.h"

namespace
{

using engine::RectTransform;
namespace Style = UIStyle;

// The count label below depends on this height: its centre is 70 under the icon's and it is 44
// high, so its top edge at -48 meets the icon's bottom edge.
constexpr engine::Vector2 ICON_SIZE{96.0f, 96.0f};
// Seconds of an icon's flight.
constexpr float FLIGHT_TIME = 0.6f;

// Looks an asset up by type and name, and gives null when none is registered under that name. The
// builders store the result as it comes, so the assets have to exist before a template that uses
// them is built.
template <typename T>
T* Find(engine::Runtime& runtime, const char* name)
{
    return runtime.GetAssets().Find<T>(name);
}

// Builds one reward icon with its count. The image and text exist before the floater is added,
// because the floater receives references to both; the targeting component beside it gets the
// shared registry of targets.
engine::GameObject& BuildRewardIcon(engine::Runtime& runtime, engine::Transform* parent)
{
    RectTransform& root = UIBuild::Placed(runtime, "RewardIcon", parent, {0.0f, 0.0f}, ICON_SIZE);
    auto& image = root.GetGameObject().AddComponent<engine::Image>();
    // Icons fly across other controls, so neither the picture nor the count may catch clicks.
    image.SetRaycastTarget(false);
    RectTransform& count = UIBuild::Placed(runtime, "Count", &root, {0.0f, -70.0f}, {160.0f, 44.0f});
    auto& text = count.GetGameObject().AddComponent<engine::RichText>();
    text.SetFontSize(Style::FontSize::Counter);
    text.SetColor(Style::Palette::Text);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    text.SetRaycastTarget(false);
    auto& floater = root.GetGameObject().AddComponent<RewardObjectFloater>();
    // The curve is a shared asset that RegisterRewardContent creates, so all icons fly by the same
    // timing.
    floater.Position = Find<Vantu::AnimationCurveVariable>(runtime, "RewardFlightPosition");
    floater.m_image = image;
    floater.m_text = text;
    root.GetGameObject().AddComponent<RewardObjectFloaterTargeting>().Targets =
        Find<RewardObjectTargets>(runtime, "RewardObjectTargets");
    return root.GetGameObject();
}

// A row of reward icons across the panel at height y.
RewardItemContainer& ItemContainer(engine::Runtime& runtime, RectTransform& panel, float y)
{
    // The row starts empty. The container gets what it needs to make icons itself: the sprite
    // mapping, the inventory and the icon template.
    RectTransform& items = UIBuild::Placed(runtime, "Items", &panel, {0.0f, y}, {600.0f, 120.0f});
    auto& container = items.GetGameObject().AddComponent<RewardItemContainer>();
    container.m_shopSpriteMapping = Find<TamselMeta::ShopSpriteMapping>(runtime, "ShopSpriteMapping");
    container.m_inventory = Find<TamselMeta::Inventory>(runtime, "Inventory");
    container.itemPrefab = runtime.GetTemplates().Find("RewardIcon");
    return container;
}

// A plain label (texts from the server are shown as written, tags and all) under a content tag,
// with the template's text of key until the content replaces it.
void GiftText(RectTransform& rect, int fontSize, const char* tag, const char* key)
{
    auto& text = rect.GetGameObject().AddComponent<engine::Text>();
    text.SetFontSize(fontSize);
    text.SetColor(Style::Palette::Text);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    text.SetRaycastTarget(false);
    UIBuild::DisplayText(text);
    // The key is turned into text once, here; the label keeps the resulting string and not the
    // key.
    text.SetText(Vantu::UI::Localizer::Localize(key));
    // The tag is how later content finds this label, so the names given by the callers, title and
    // body, must match those the content uses.
    UIBuild::Tagged<Vantu::UI::LabelTag>(rect, tag);
}

// A gift popup: its title and body, the gift's items and the claim button (its action comes with
// the gift). The kinds differ in their panel's colour and template texts.
template <typename T>
engine::GameObject& BuildGiftPopup(engine::Runtime& runtime, engine::Transform* parent, const char* name,
                                   engine::Color panelColor, const char* titleKey)
{
    // The component T gets no references here. What changes with the gift is reached through the
    // tags on the labels and through the parts in the tree.
    RectTransform& root = UIBuild::Stretched(runtime, name, parent);
    root.GetGameObject().AddComponent<T>();
    RectTransform& panel = UIBuild::Placed(runtime, "Panel", &root, {0.0f, 0.0f}, {Style::Size::Popup.x, 620.0f});
    UIBuild::Panel(panel, panelColor, Style::Radius::Panel);
    // The ribbon is created before the title so that the title lies over it.
    UIBuild::Ribbon(runtime, &panel, {0.0f, 246.0f}, 520.0f);
    GiftText(UIBuild::Placed(runtime, "Title", &panel, {0.0f, 240.0f}, {600.0f, 70.0f}), Style::FontSize::Title,
             "title", titleKey);
    GiftText(UIBuild::Placed(runtime, "Body", &panel, {0.0f, 120.0f}, {600.0f, 130.0f}), Style::FontSize::Body, "body",
             "Gift/Body");
    // The parts are stacked without overlap: the title ends at 205, the body runs from 185 to 55
    // and the item row from 20 to -100, with the button below.
    ItemContainer(runtime, panel, -40.0f);
    UIBuild::Button(runtime, "Claim", &panel, {0.0f, -220.0f}, Style::Size::WideButton, Style::Palette::Confirm,
                    "Chest/Claim", nullptr);
    return root.GetGameObject();
}

// The chest over a panel, the reward's icons in a row and the claim button.
engine::GameObject& BuildLevelUpChestPopup(engine::Runtime& runtime, engine::Transform* parent)
{
    RectTransform& root = UIBuild::Stretched(runtime, "LevelUpChestPopup", parent);
    auto& popup = root.GetGameObject().AddComponent<LevelUpChestPopup>();
    RectTransform& panel = UIBuild::Placed(runtime, "Panel", &root, {0.0f, 0.0f}, {Style::Size::Popup.x, 640.0f});
    UIBuild::Panel(panel, Style::Palette::Panel, Style::Radius::Panel);
    UIBuild::Label(UIBuild::Placed(runtime, "Title", &panel, {0.0f, 250.0f}, {600.0f, 80.0f}), Style::FontSize::Title,
                   "Chest/Title");
    // The box is a plain coloured square until the popup changes its image through boxImage.
    RectTransform& box = UIBuild::Placed(runtime, "Box", &panel, {0.0f, 110.0f}, {180.0f, 180.0f});
    auto& boxImage = box.GetGameObject().AddComponent<engine::Image>();
    boxImage.SetColor(Style::Palette::Accent);
    boxImage.SetRaycastTarget(false);
    popup.boxImage = boxImage;
    popup.itemContainer = ItemContainer(runtime, panel, -60.0f);
    // The click handler keeps a Ref and not a raw pointer, and asks it for the live popup at each
    // click. A click that arrives after the popup is gone then does nothing instead of reaching a
    // dead object.
    const engine::Ref<LevelUpChestPopup> owner = popup;
    UIBuild::Button(runtime, "Claim", &panel, {0.0f, -230.0f}, Style::Size::WideButton, Style::Palette::Confirm,
                    "Chest/Claim", [owner] {
                        if (LevelUpChestPopup* live = owner.Get())
                        {
                            live->OnButtonPressed();
                        }
                    });
    return root.GetGameObject();
}

// Spots in rows across the panel, centred at height y, 150 units apart.
std::vector<engine::Ref<RectTransform>> Spots(engine::Runtime& runtime, RectTransform& panel, const char* name,
                                              std::initializer_list<std::pair<int, float>> rows)
{
    // The rows go into one flat list, in the order given and from left to right. Rows of {3, -20}
    // and {2, -170} give indices 0 to 2 in the upper row and 3 and 4 in the lower.
    std::vector<engine::Ref<RectTransform>> spots;
    for (const auto& [count, y] : rows)
    {
        for (int i = 0; i < count; ++i)
        {
            // Subtracting half of count - 1 centres the row: three spots stand at -150, 0 and 150,
            // two at -75 and 75. The conversion to float comes before the halving, otherwise a row
            // of two would lose its half step and sit off centre.
            const float x = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * 150.0f;
            spots.emplace_back(UIBuild::Placed(runtime, name, &panel, {x, y}, {10.0f, 10.0f}));
        }
    }
    return spots;
}

// The chest to tap (over its turning glow), the items' spots, a skip area while they fly out and the
// close button after.
engine::GameObject& BuildChestUnlockPopup(engine::Runtime& runtime, engine::Transform* parent)
{
    // The popup has three stages, each under a stretched object of its own: PreOpen, DuringOpen
    // and PostOpen. Switching one object shows or hides a whole stage. The builder does not set
    // which stage is active.
    RectTransform& root = UIBuild::Stretched(runtime, "ChestUnlockPopup", parent);
    auto& popup = root.GetGameObject().AddComponent<ChestUnlockPopup>();
    popup.spriteMapping = Find<TamselMeta::ShopSpriteMapping>(runtime, "ShopSpriteMapping");
    popup.itemPrefab = runtime.GetTemplates().Find("RewardIcon");
    RectTransform& panel = UIBuild::Placed(runtime, "Panel", &root, {0.0f, 0.0f}, {Style::Size::Popup.x, 760.0f});
    UIBuild::Panel(panel, Style::Palette::Panel, Style::Radius::Panel);
    UIBuild::Ribbon(runtime, &panel, {0.0f, 316.0f}, 520.0f);
    UIBuild::Label(UIBuild::Placed(runtime, "Title", &panel, {0.0f, 310.0f}, {600.0f, 70.0f}), Style::FontSize::Title,
                   "Chest/Title");
    RectTransform& pre = UIBuild::Stretched(runtime, "PreOpen", &panel);
    popup.preOpen = pre.GetGameObject();
    // Shares the chest's centre and is created before it, so the glow lies behind; 260 against 200
    // leaves a rim of 30 on each side.
    RectTransform& highlight = UIBuild::Placed(runtime, "Highlight", &pre, {0.0f, 120.0f}, {260.0f, 260.0f});
    auto& glow = highlight.GetGameObject().AddComponent<engine::Image>();
    glow.SetColor({1.0f, 0.95f, 0.6f, 0.5f});
    glow.SetRaycastTarget(false);
    ArtSprites::Of(runtime).Show(glow, ArtNames::STAR);
    popup.chestHighlight = highlight;
    RectTransform& chest =
        UIBuild::Button(runtime, "Chest", &pre, {0.0f, 120.0f}, {200.0f, 200.0f}, Style::Palette::Accent, nullptr,
                        UIBuild::Call(popup, &ChestUnlockPopup::OpenChest));
    popup.chest = chest;
    // The host sits at the chest's centre, where the items come from. It hangs on the panel and
    // not on PreOpen, so the items stay visible when the chest's stage is hidden.
    RectTransform& host = UIBuild::Placed(runtime, "ItemHost", &panel, {0.0f, 120.0f}, {10.0f, 10.0f});
    popup.itemHost = host;
    RectTransform& during = UIBuild::Stretched(runtime, "DuringOpen", &panel);
    popup.duringOpen = during.GetGameObject();
    // A button needs a graphic to receive clicks. This one is fully transparent but stays a
    // raycast target, so a tap anywhere on the panel's area skips the opening.
    auto& skip = during.GetGameObject().AddComponent<engine::Image>();
    skip.SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    during.GetGameObject().AddComponent<engine::Button>().OnClick().AddListener(
        UIBuild::Call(popup, &ChestUnlockPopup::SkipOpeningSequence));
    RectTransform& post = UIBuild::Stretched(runtime, "PostOpen", &panel);
    popup.postOpen = post.GetGameObject();
    // Close is a member of the base Popup, so the type is named explicitly; it could not be
    // deduced as one type from both arguments.
    UIBuild::Button(runtime, "Close", &post, {0.0f, -300.0f}, Style::Size::WideButton, Style::Palette::Confirm,
                    "Chest/Claim", UIBuild::Call<Vantu::UI::Popup>(popup, &Vantu::UI::Popup::Close));
    // The default layout has six spots. Two and five items have their own layouts because filling
    // the default from its start would leave them off centre.
    popup.placementsDefault = Spots(runtime, panel, "Spot", {{3, -20.0f}, {3, -170.0f}});
    popup.placementsForTwo = Spots(runtime, panel, "SpotOfTwo", {{2, -90.0f}});
    popup.placementsForFive = Spots(runtime, panel, "SpotOfFive", {{3, -20.0f}, {2, -170.0f}});
    return root.GetGameObject();
}

} // namespace

// Has to run before any of these popups or the reward icon is built. The names given here are the
// keys for lookups, so a renamed template must be renamed at its Find calls too.
void RegisterRewardContent(engine::Runtime& runtime)
{
    engine::AssetRegistry& assets = runtime.GetAssets();
    // The targets may already have been created elsewhere; keeping the existing object preserves
    // whatever it holds and the references to it.
    if (assets.Find<RewardObjectTargets>("RewardObjectTargets") == nullptr)
    {
        assets.Create<RewardObjectTargets>("RewardObjectTargets");
    }
    // Progress rises evenly from 0 at time 0 to 1 at 0.6 seconds, halfway at 0.3.
    assets.Create<Vantu::AnimationCurveVariable>("RewardFlightPosition",
                                                 engine::AnimationCurve::Linear(0.0f, 0.0f, FLIGHT_TIME, 1.0f));
    runtime.GetTemplates().Register({"RewardIcon", BuildRewardIcon});
    runtime.GetTemplates().Register({"LevelUpChestPopup", BuildLevelUpChestPopup});
    runtime.GetTemplates().Register({"ChestUnlockPopup", BuildChestUnlockPopup});
    // The lambda supplies the extra arguments that a registered builder does not take. Its return
    // type has to be a reference, since plain deduction would try to return the GameObject by
    // value.
    runtime.GetTemplates().Register({"GenericGiftPopup", [](engine::Runtime& r, engine::Transform* parent) -> auto& {
                                         return BuildGiftPopup<GenericGiftPopup>(r, parent, "GenericGiftPopup",
                                                                                 Style::Palette::Panel, "Gift/Title");
                                     }});
    runtime.GetTemplates().Register({"WelcomeGiftPopup", [](engine::Runtime& r, engine::Transform* parent) -> auto& {
                                         return BuildGiftPopup<WelcomeGiftPopup>(r, parent, "WelcomeGiftPopup",
                                                                                 Style::Palette::Panel, "Gift/Welcome");
                                     }});
    runtime.GetTemplates().Register(
        {"UpdateAvailablePopup", [](engine::Runtime& r, engine::Transform* parent) -> auto& {
             return BuildGiftPopup<UpdateAvailablePopup>(r, parent, "UpdateAvailablePopup", Style::Palette::Panel,
                                                         "Gift/UpdateAvailable");
         }});
    runtime.GetTemplates().Register(
        {"UpdateInstalledGiftPopup", [](engine::Runtime& r, engine::Transform* parent) -> auto& {
             return BuildGiftPopup<UpdateInstalledGiftPopup>(r, parent, "UpdateInstalledGiftPopup",
                                                             Style::Palette::Panel, "Gift/UpdateInstalled");
         }});
    // The one gift popup with the dark panel; the other four use the normal panel colour.
    runtime.GetTemplates().Register(
        {"ServerErrorGiftPopup", [](engine::Runtime& r, engine::Transform* parent) -> auto& {
             return BuildGiftPopup<ServerErrorGiftPopup>(r, parent, "ServerErrorGiftPopup", Style::Palette::PanelDark,
                                                         "Gift/ServerError");
         }});
}
