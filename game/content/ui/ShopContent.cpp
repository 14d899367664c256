/*
 * Registers the shop's templates: two card sizes, the shop screen and the popup shown after a
 * purchase, along with the purchase presenter asset. One function lays out both cards and collects
 * their parts in a ShopObject. The shop screen's builder hands the card templates, two list areas
 * and the managers to a ShopView, so the cards themselves are not created here. The popup after a
 * purchase uses the RewardIcon template, which the reward content registers, so both registrations
 * have to be done before it is built.
 */
#include "content/ui/ShopContent.h"

#include "backend/ClientOperationManager.h"
#include "content/builders/UIBuilders.h"
#include "content/style/UIStyle.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/events/GameEvent.h"
#include "framework/events/IErrorHandler.h"
#include "meta/Inventory.h"
#include "meta/RewardManager.h"
#include "meta/shop/ShopManager.h"
#include "meta/shop/ShopSpriteMapping.h"
#include "screens/shop/ShopIAPBoughtPopup.h"
#include "screens/shop/ShopObject.h"
#include "screens/shop/ShopPopup.h"
#include "screens/shop/ShopView.h"
#include "screens/widgets/RewardItemContainer.h"

namespace
{
using engine::RectTransform;
namespace Style = UIStyle;

// Must stay within the 660 wide list areas of the shop screen; 640 leaves 10 on each side.
constexpr float CARD_WIDTH = 640.0f;
constexpr float SMALL_CARD_HEIGHT = 130.0f;
// Also decides where the list of all products begins, since the shop screen keeps exactly one big
// card's height free above it.
constexpr float BIG_CARD_HEIGHT = 220.0f;
// Used both between the two lists and, through the view, between products, so the spacing stays
// even.
constexpr float CARD_GAP = 12.0f;
constexpr engine::Color CARD_COLOR{0.22f, 0.46f, 0.84f, 1.0f};
constexpr engine::Color ITEM_BACKGROUND_COLOR{0.12f, 0.28f, 0.58f, 1.0f};

// Gives null for a name that is not registered under this type, so the managers and mappings have
// to be registered before the shop is built.
template <typename T>
T* Find(engine::Runtime& runtime, const char* name)
{
    return runtime.GetAssets().Find<T>(name);
}

// For decoration and pictures: they take no clicks, which leaves those to the buy button.
engine::Image& ImageOn(RectTransform& rect, engine::Color color)
{
    auto& image = rect.GetGameObject().AddComponent<engine::Image>();
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

// Creates the label without a text; whoever holds the reference fills it, as with the prices,
// counts and coin balance.
engine::Text& TextOn(RectTransform& rect, int size, engine::TextAnchor anchor)
{
    auto& text = rect.GetGameObject().AddComponent<engine::Text>();
    text.SetFontSize(size);
    text.SetColor(Style::Palette::Text);
    text.SetAlignment(anchor);
    text.SetRaycastTarget(false);
    UIBuild::DisplayText(text);
    return text;
}

// A card anchored at its parent's top centre (pivot at its top edge): art, title, tag, item slots
// in a row and the price on the buy button.
engine::GameObject& BuildCard(engine::Runtime& runtime, engine::Transform* parent, const char* name, float height,
                              int slots)
{
    // With anchor and pivot both at the top, the position is that of the card's top edge and the
    // card extends downwards. Small cards stacked with the gap would have their tops at 0, -142
    // and -284.
    RectTransform& cardRoot =
        UIBuild::Anchored(runtime, name, parent, {0.5f, 1.0f}, {0.0f, 0.0f}, {CARD_WIDTH, height});
    cardRoot.SetPivot({0.5f, 1.0f});
    auto& card = cardRoot.GetGameObject().AddComponent<ShopObject>();
    // The card's parts are laid out from the centre of its body.
    RectTransform& root = UIBuild::Placed(runtime, "Body", &cardRoot, {0.0f, 0.0f}, {CARD_WIDTH, height});
    RectTransform& background = UIBuild::Stretched(runtime, "Background", &root);
    UIBuild::Panel(background, CARD_COLOR, Style::Radius::Panel);
    card.background = background.GetGameObject().GetComponent<engine::Image>();
    // The top edge measured from the body's centre: 65 for a small card, 110 for a big one. The
    // title row hangs 30 below it at either size.
    const float top = height * 0.5f;
    // The banner and the title have the same rect; the title is created second and so lies on the
    // banner.
    RectTransform& banner = UIBuild::Placed(runtime, "Banner", &root, {-200.0f, top - 30.0f}, {200.0f, 40.0f});
    card.banner = ImageOn(banner, Style::Palette::PanelDark);
    RectTransform& title = UIBuild::Placed(runtime, "Title", &root, {-200.0f, top - 30.0f}, {200.0f, 40.0f});
    auto& titleText = title.GetGameObject().AddComponent<Vantu::UI::LocalizedTextMeshProText>();
    titleText.SetFontSize(Style::FontSize::Small);
    titleText.SetAlignment(engine::TextAnchor::MiddleCenter);
    // A single slot marks a coin card, more slots a bundle.
    titleText.SetText(slots == 1 ? "SHOP/coinsTitle" : "SHOP/bundleTitle");
    card.title = titleText;
    RectTransform& icon =
        UIBuild::Placed(runtime, "Icon", &root, {CARD_WIDTH * 0.5f - 40.0f, top - 10.0f}, {72.0f, 72.0f});
    card.icon = ImageOn(icon, Style::Palette::Accent);
    RectTransform& tag = UIBuild::Placed(runtime, "Tag", &root, {150.0f, top - 30.0f}, {220.0f, 40.0f});
    UIBuild::Panel(tag, Style::Palette::Decline, Style::Radius::Chip);
    RectTransform& tagLabel = UIBuild::Stretched(runtime, "Label", &tag);
    auto& tagText = tagLabel.GetGameObject().AddComponent<Vantu::UI::LocalizedTextMeshProText>();
    tagText.SetFontSize(Style::FontSize::Small);
    tagText.SetAlignment(engine::TextAnchor::MiddleCenter);
    card.tag = tagText;
    // Points to the chip and not just its label, so hiding it removes the coloured background
    // together with the text.
    card.tagRoot = engine::Ref<engine::GameObject>(&tag.GetGameObject());
    // The height follows the card: 50 for a small card and 140 for a big one.
    RectTransform& items =
        UIBuild::Placed(runtime, "ItemBackground", &root, {-90.0f, -18.0f}, {420.0f, height - 80.0f});
    card.itemBackground = ImageOn(items, ITEM_BACKGROUND_COLOR);
    // The slots share the area's 420 evenly, so the count must be at least one. Four slots are 105
    // wide each, with centres at -157.5, -52.5, 52.5 and 157.5; a single slot is centred at 0.
    const float slotWidth = 420.0f / static_cast<float>(slots);
    for (int i = 0; i < slots; ++i)
    {
        RectTransform& slot = UIBuild::Placed(
            runtime, "Slot", &items, {-210.0f + slotWidth * (static_cast<float>(i) + 0.5f), 14.0f}, {64.0f, 64.0f});
        engine::Image& image = ImageOn(slot, Style::Palette::Text);
        RectTransform& count = UIBuild::Placed(runtime, "Count", &slot, {0.0f, -50.0f}, {slotWidth, 36.0f});
        // Each entry groups the slot's object, its picture and its count. The count is a child of
        // the slot, so hiding the slot hides both.
        card.items.push_back({engine::Ref<engine::GameObject>(&slot.GetGameObject()), image,
                              TextOn(count, Style::FontSize::Small, engine::TextAnchor::MiddleCenter)});
    }
    // Built with no label and an action that does nothing. The card keeps the button for whoever
    // fills it, and the Price text stretched over it takes the label's place.
    RectTransform& button = UIBuild::Button(runtime, "Buy", &root, {220.0f, -18.0f}, {170.0f, 80.0f},
                                            Style::Palette::Confirm, nullptr, [] {});
    card.button = button.GetGameObject().GetComponent<engine::Button>();
    RectTransform& price = UIBuild::Stretched(runtime, "Price", &button);
    card.price = TextOn(price, Style::FontSize::Body, engine::TextAnchor::MiddleCenter);
    return cardRoot.GetGameObject();
}

// The single slot also selects the coin title in BuildCard.
engine::GameObject& BuildSmallCard(engine::Runtime& runtime, engine::Transform* parent)
{
    return BuildCard(runtime, parent, "ShopCardSmall", SMALL_CARD_HEIGHT, 1);
}

// Four slots are the most items this card has places for, and they select the bundle title.
engine::GameObject& BuildBigCard(engine::Runtime& runtime, engine::Transform* parent)
{
    return BuildCard(runtime, parent, "ShopCardBig", BIG_CARD_HEIGHT, 4);
}

// The whole screen: title and coin balance at the top, the highlighted cards, the other cards, the
// close button at the bottom.
engine::GameObject& BuildShopPopup(engine::Runtime& runtime, engine::Transform* parent)
{
    // The popup and the ShopView sit on the same root object: the popup has the coin balance and
    // the close button, the view has the product lists.
    RectTransform& root = UIBuild::Stretched(runtime, "ShopPopup", parent);
    auto& popup = root.GetGameObject().AddComponent<ShopPopup>();
    popup.m_inventory = Find<TamselMeta::Inventory>(runtime, "Inventory");
    RectTransform& panel = UIBuild::Placed(runtime, "Panel", &root, {0.0f, 0.0f}, {700.0f, 1250.0f});
    UIBuild::Panel(panel, Style::Palette::Panel, Style::Radius::Panel);
    UIBuild::Ribbon(runtime, &panel, {0.0f, 560.0f}, 520.0f);
    UIBuild::Label(UIBuild::Placed(runtime, "Title", &panel, {0.0f, 555.0f}, {600.0f, 70.0f}), Style::FontSize::Title,
                   "Shop/Title");
    RectTransform& coins = UIBuild::Placed(runtime, "Coins", &panel, {0.0f, 490.0f}, {300.0f, 44.0f});
    UIBuild::Panel(coins, Style::Palette::PanelDark, Style::Radius::Chip);
    popup.m_coins =
        TextOn(UIBuild::Stretched(runtime, "Count", &coins), Style::FontSize::Body, engine::TextAnchor::MiddleCenter);
    // The top of the panel is at 625, so the lists begin at 450, just under the coin balance,
    // which ends at 468. The height is zero because the content hangs down from the top edge.
    RectTransform& lists = UIBuild::Anchored(runtime, "Lists", &panel, {0.5f, 1.0f}, {0.0f, -175.0f}, {660.0f, 0.0f});
    lists.SetPivot({0.5f, 1.0f});
    RectTransform& highlight =
        UIBuild::Anchored(runtime, "Highlight", &lists, {0.5f, 1.0f}, {0.0f, 0.0f}, {660.0f, 0.0f});
    highlight.SetPivot({0.5f, 1.0f});
    // Begins at -175 - 220 - 12 = -407 from the panel's top, which leaves room for one row of big
    // highlighted cards. It is a child of the panel and not of Lists, so it repeats the -175; a
    // change to one offset needs the same change in the other.
    RectTransform& all = UIBuild::Anchored(runtime, "All", &panel, {0.5f, 1.0f},
                                           {0.0f, -175.0f - BIG_CARD_HEIGHT - CARD_GAP}, {660.0f, 0.0f});
    all.SetPivot({0.5f, 1.0f});
    auto& view = root.GetGameObject().AddComponent<ShopView>();
    view.manager = Find<TamselMeta::ShopManager>(runtime, "ShopManager");
    // Taken from the popup, so the balance and the products work on the same inventory.
    view.inventory = popup.m_inventory;
    view.clientOperationManager = Find<ClientOperationManager>(runtime, "ClientOperationManager");
    // Find takes a C string, so the channel's name is first copied into a std::string. That
    // temporary lives until the end of the statement, long enough for the lookup.
    view.m_networkErrorGameEvent =
        Find<Vantu::GameEvent>(runtime, std::string(Vantu::ErrorChannels::NETWORK_ERROR_EVENT).c_str());
    view.mapping = Find<TamselMeta::ShopSpriteMapping>(runtime, "ShopSpriteMapping");
    view.highlightBundleArea = highlight;
    view.allBundleArea = all;
    // Both card templates are looked up while the screen is built, so they must be registered by
    // then.
    view.smallProductExample = runtime.GetTemplates().Find("ShopCardSmall");
    view.bigProductExample = runtime.GetTemplates().Find("ShopCardBig");
    view.spaceBetweenProducts = CARD_GAP;
    popup.m_shopView = view;
    UIBuild::Button(runtime, "Close", &panel, {0.0f, -560.0f}, Style::Size::Button, Style::Palette::Decline,
                    "Common/Close", UIBuild::Call(popup, &ShopPopup::CloseClicked));
    return root.GetGameObject();
}

// The bought bundle's items over a panel and the claim button.
engine::GameObject& BuildBoughtPopup(engine::Runtime& runtime, engine::Transform* parent)
{
    RectTransform& root = UIBuild::Stretched(runtime, "ShopIAPBoughtPopup", parent);
    auto& popup = root.GetGameObject().AddComponent<ShopIAPBoughtPopup>();
    popup.rewardManager = Find<TamselMeta::RewardManager>(runtime, "RewardManager");
    RectTransform& panel = UIBuild::Placed(runtime, "Panel", &root, {0.0f, 0.0f}, {Style::Size::Popup.x, 520.0f});
    UIBuild::Panel(panel, Style::Palette::Panel, Style::Radius::Panel);
    UIBuild::Ribbon(runtime, &panel, {0.0f, 196.0f}, 520.0f);
    UIBuild::Label(UIBuild::Placed(runtime, "Title", &panel, {0.0f, 190.0f}, {600.0f, 70.0f}), Style::FontSize::Title,
                   "SHOP/boughtTitle");
    UIBuild::Label(UIBuild::Placed(runtime, "Message", &panel, {0.0f, 110.0f}, {600.0f, 60.0f}), Style::FontSize::Body,
                   "SHOP/boughtMessage");
    // Wired like the item rows of the reward popups: the container starts empty and has the
    // template, mapping and inventory to make its icons from.
    RectTransform& items = UIBuild::Placed(runtime, "Items", &panel, {0.0f, -10.0f}, {600.0f, 120.0f});
    auto& container = items.GetGameObject().AddComponent<RewardItemContainer>();
    container.m_shopSpriteMapping = Find<TamselMeta::ShopSpriteMapping>(runtime, "ShopSpriteMapping");
    container.m_inventory = Find<TamselMeta::Inventory>(runtime, "Inventory");
    container.itemPrefab = runtime.GetTemplates().Find("RewardIcon");
    popup.itemContainer = container;
    // The button starts the claim flow and does not close the popup directly.
    UIBuild::Button(runtime, "Claim", &panel, {0.0f, -180.0f}, Style::Size::WideButton, Style::Palette::Confirm,
                    "Chest/Claim", UIBuild::Call(popup, &ShopIAPBoughtPopup::StartItemClaimFlow));
    return root.GetGameObject();
}

} // namespace

// The order of these registrations does not matter, since the builders look up the card templates
// when they run and not here.
void RegisterShopContent(engine::Runtime& runtime)
{
    engine::TemplateRegistry& templates = runtime.GetTemplates();
    templates.Register({"ShopCardSmall", BuildSmallCard});
    templates.Register({"ShopCardBig", BuildBigCard});
    templates.Register({"ShopPopup", BuildShopPopup});
    templates.Register({"ShopIAPBoughtPopup", BuildBoughtPopup});
    // The asset's name differs from its class name, so a lookup has to use PurchasePresenter
    // together with the type.
    runtime.GetAssets().Create<ShopIAPBoughtPresenter>("PurchasePresenter");
}
