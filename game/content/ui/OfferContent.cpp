/*
 * Sets up the special offers: the popup that sells one, the button on the map that opens it, and
 * the game events that make OfferManager check whether one is due. RegisterOfferContent must run
 * before AddOfferEntryPoint, because it creates the step event that the landing step is bound to.
 * The manager receives the popup as a callback, so it needs no knowledge of the widgets. Without
 * an OfferManager the popup template and the step event still exist, but no trigger is connected.
 */
#include "content/ui/OfferContent.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "backend/ClientOperationManager.h"
#include "backend/Vossel.h"
#include "backend/VosselServices.h"
#include "content/atlas/ArtNames.h"
#include "content/builders/UIBuilders.h"
#include "content/style/UIStyle.h"
#include "content/ui/LandingStep.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/events/GameEvent.h"
#include "framework/events/IErrorHandler.h"
#include "meta/Inventory.h"
#include "meta/offers/OfferManager.h"
#include "meta/shop/ShopManager.h"
#include "meta/shop/ShopSpriteMapping.h"
#include "screens/shop/OfferEntryPointButton.h"
#include "screens/shop/OfferPopup.h"
#include "screens/shop/OfferView.h"
#include "screens/shop/TriggeredOfferStep.h"

namespace
{
using engine::RectTransform;
using TamselMeta::OfferConfig;
using TamselMeta::OfferManager;
namespace Style = UIStyle;

// Shared by the registration and the landing step, so the two can't drift apart.
constexpr const char* OFFER_STEP = "OfferStepEvent";
// Sets how many slots the popup builds. The column is laid out for three: a fourth would be
// centred at -260, outside its lower edge at -200.
constexpr int POWER_UP_SLOTS = 3;

template <typename T>
T* Find(engine::Runtime& runtime, const char* name)
{
    return runtime.GetAssets().Find<T>(name);
}

// A localised rich text with its arguments, all starting at 0.
Vantu::UI::LocalizedTextMeshProText& ArgumentText(RectTransform& rect, int size, const char* key,
                                                  std::initializer_list<const char*> arguments)
{
    // Every argument gets a value before the key is set, so the text has no unfilled placeholder.
    // For {"Hours", "Minutes"} the list becomes Hours = 0 and Minutes = 0; the names must match
    // those in the localised text.
    auto& text = rect.GetGameObject().AddComponent<Vantu::UI::LocalizedTextMeshProText>();
    text.SetFontSize(size);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    std::vector<Vantu::UI::LocalizedArgument> values;
    for (const char* name : arguments)
    {
        values.push_back({name, "0"});
    }
    text.SetArguments(std::move(values));
    text.SetText(key);
    UIBuild::DisplayText(text);
    return text;
}

// For texts without a localisation key, such as amounts and prices. They are created without
// content, and whoever holds the reference writes the value.
engine::RichText& Plain(RectTransform& rect, int size)
{
    auto& text = rect.GetGameObject().AddComponent<engine::RichText>();
    text.SetFontSize(size);
    text.SetColor(Style::Palette::Text);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    text.SetRaycastTarget(false);
    UIBuild::DisplayText(text);
    return text;
}

// A discount badge: a chip with "-N%".
engine::GameObject& Badge(engine::Runtime& runtime, RectTransform& panel, const char* name, engine::Vector2 at,
                          engine::Vector2 size, int fontSize)
{
    // The label is a child of the chip and the chip's object is returned, so switching that object
    // shows or hides the whole badge.
    RectTransform& badge = UIBuild::Placed(runtime, name, &panel, at, size);
    UIBuild::Panel(badge, Style::Palette::Decline, Style::Radius::Chip);
    ArgumentText(UIBuild::Stretched(runtime, "Label", &badge), fontSize, "OFFER/discount", {"number"});
    return badge.GetGameObject();
}

// The offer: title, the coins with the old and the new price, the discount badges, the power-up
// column, and the buy and close buttons.
engine::GameObject& BuildOfferPopup(engine::Runtime& runtime, engine::Transform* parent)
{
    RectTransform& root = UIBuild::Stretched(runtime, "OfferPopup", parent);
    auto& popup = root.GetGameObject().AddComponent<OfferPopup>();
    popup.m_offerManager = Find<OfferManager>(runtime, "OfferManager");
    // The configuration is reached through the shop manager; without one the popup's field keeps
    // its default and the layout is built anyway.
    if (auto* shop = Find<TamselMeta::ShopManager>(runtime, "ShopManager"))
    {
        popup.m_shopConfig = shop->shopConfig;
    }
    popup.m_spriteMapping = Find<TamselMeta::ShopSpriteMapping>(runtime, "ShopSpriteMapping");
    RectTransform& panel = UIBuild::TitledPanel(runtime, root, {Style::Size::Popup.x, 760.0f}, "OFFER/title");
    RectTransform& coins = UIBuild::Placed(runtime, "Coins", &panel, {-90.0f, 120.0f}, {300.0f, 90.0f});
    popup.m_coinAmount = Plain(coins, Style::FontSize::Title);
    UIBuild::ArtIcon(runtime, "CoinIcon", &panel, {-280.0f, 120.0f}, {80.0f, 80.0f}, ArtNames::COIN);
    RectTransform& oldPrice = UIBuild::Placed(runtime, "PriceOld", &panel, {-90.0f, 20.0f}, {300.0f, 50.0f});
    popup.m_priceOld = Plain(oldPrice, Style::FontSize::Body);
    // Overrides the text colour Plain has set, so that the old price stands back behind the new
    // one on the buy button.
    popup.m_priceOld->SetColor(Style::Palette::Neutral);
    // Both badges sit at the same height without touching: the large one covers -130 to 130, the
    // small one, 160 wide around -230, ends at -150.
    popup.m_discountLarge =
        Badge(runtime, panel, "DiscountLarge", {0.0f, 230.0f}, {260.0f, 80.0f}, Style::FontSize::Title);
    popup.m_discountSmall =
        Badge(runtime, panel, "DiscountSmall", {-230.0f, 230.0f}, {160.0f, 56.0f}, Style::FontSize::Body);
    RectTransform& side = UIBuild::Placed(runtime, "PowerUps", &panel, {220.0f, 60.0f}, {150.0f, 400.0f});
    UIBuild::Panel(side, Style::Palette::PanelDark, Style::Radius::Panel);
    popup.m_sideContainer = side.GetGameObject();
    // The slots are centred at 130, 0 and -130. An amount reaches 68 below its slot's centre, so
    // the lowest ends at -198, just inside the 400 high column.
    for (int i = 0; i < POWER_UP_SLOTS; ++i)
    {
        RectTransform& slot = UIBuild::Placed(runtime, "Slot", &side, {0.0f, 130.0f - 130.0f * i}, {80.0f, 80.0f});
        auto& image = slot.GetGameObject().AddComponent<engine::Image>();
        image.SetRaycastTarget(false);
        RectTransform& amount = UIBuild::Placed(runtime, "Amount", &slot, {0.0f, -50.0f}, {120.0f, 36.0f});
        // Entries are added from top to bottom, so index 0 is the upper slot. Picture and amount
        // are stored as a pair and can't get out of step.
        popup.m_powerUpAmounts.push_back({image, Plain(amount, Style::FontSize::Small)});
    }
    // The button has no caption of its own: the new price, stretched over it just below, serves as
    // its label.
    RectTransform& buy =
        UIBuild::Button(runtime, "Buy", &panel, {-90.0f, -150.0f}, Style::Size::Button, Style::Palette::Confirm,
                        nullptr, UIBuild::Call(popup, &OfferPopup::OnConfirm));
    popup.m_priceNew = Plain(UIBuild::Stretched(runtime, "PriceNew", &buy), Style::FontSize::Body);
    UIBuild::Button(runtime, "Close", &panel, {0.0f, -300.0f}, Style::Size::Button, Style::Palette::Decline,
                    "Common/Close", UIBuild::Call(popup, &OfferPopup::Close));
    auto& view = root.GetGameObject().AddComponent<OfferView>();
    view.manager = Find<TamselMeta::ShopManager>(runtime, "ShopManager");
    view.inventory = Find<TamselMeta::Inventory>(runtime, "Inventory");
    view.clientOperationManager = Find<ClientOperationManager>(runtime, "ClientOperationManager");
    // The temporary string gives Find a terminated name and lives until the end of the whole
    // expression, so the pointer stays valid during the call.
    view.m_networkErrorGameEvent =
        Find<Vantu::GameEvent>(runtime, std::string(Vantu::ErrorChannels::NETWORK_ERROR_EVENT).c_str());
    // The popup and the view sit on the same object. The link is made last, after the view has
    // received its managers and the network error channel.
    popup.m_shopView = view;
    return root.GetGameObject();
}

// The built-in offers while no configuration brings its own, priced from products every catalog
// sells: coins after a failed level, and when the balance drops under 100.
OfferConfig::OfferConfigData DefaultOffers()
{
    // Both offers pair the same two products. The number after the trigger is its limit: 100 for
    // the coin balance, while the failed level needs none and has 0.
    OfferConfig::OfferConfigData data;
    data.ID = "builtin";
    data.Offers = {
        {"offer_fail", "Coins", OfferConfig::Trigger::FailAfterLevel, 0, "coins_small", "coins_large", 50, 7200, 86400,
         false},
        {"offer_coins", "Coins", OfferConfig::Trigger::CoinBalanceUnder, 100, "coins_small", "coins_large", 40, 3600,
         86400, false},
    };
    return data;
}

// Connects one channel to one method of the manager. The method's name is passed beside its
// pointer, so both arguments have to be changed together.
void Listen(engine::AssetRegistry& assets, OfferManager& manager, const char* channel, const char* method,
            void (OfferManager::*handler)())
{
    auto* event = assets.Find<Vantu::GameEvent>(channel);
    // A missing channel is skipped without a message; that trigger then stays silent while the
    // others still work.
    if (event == nullptr)
    {
        return;
    }
    // Allocated on the heap so that the listener's address stays the same when the vector it is
    // moved into grows.
    auto listener = std::make_unique<Vantu::GameEventListener>();
    listener->SetListenEvent(event);
    listener->Response().Add(manager, method, handler);
    // Hands the ownership to the manager, so the listener lives as long as its entry there.
    // Without this it would be destroyed on return.
    manager.m_gameEventListeners.push_back(std::move(listener));
}
} // namespace

void RegisterOfferContent(engine::Runtime& runtime)
{
    engine::AssetRegistry& assets = runtime.GetAssets();
    // The event and the template are created before the test for the manager, so the map can add
    // its offer step even when there is no OfferManager.
    assets.Create<Vantu::GameEvent>(OFFER_STEP);
    runtime.GetTemplates().Register({"OfferPopup", BuildOfferPopup});
    auto* manager = assets.Find<OfferManager>("OfferManager");
    if (manager == nullptr)
    {
        return;
    }
    // The built-in offers fill in only for a configuration that exists and is empty; one that
    // already holds offers is left as it is.
    if (manager->m_offerConfig != nullptr && manager->m_offerConfig->Offers().empty())
    {
        manager->m_offerConfig->SetData(DefaultOffers());
    }
    // The callback is stored in the manager and may be copied elsewhere, so it refers to the
    // manager through a Ref and checks it at each call.
    const engine::Ref<OfferManager> offers = manager;
    manager->showOfferPopup = [offers](std::function<void()> callback) {
        // Fetched at each call and not at registration, so services that start later are still
        // found. Without them the popup is opened with null payments.
        VosselServices* services = Vossel::Services();
        if (OfferManager* live = offers.Get())
        {
            OfferPopup::ShowFor(*live, services != nullptr ? services->Payments() : nullptr, std::move(callback));
        }
        else if (callback)
        {
            // With the manager gone there is no popup to wait for. The callback still runs, so a
            // caller that continues from it does not get stuck.
            callback();
        }
    };
    // Four channels lead to four separate checks: level won, level lost, out of lives and a
    // changed coin balance. The strings must equal the names under which the events were created.
    Listen(assets, *manager, "LevelCompleteEnterEvent", "CheckForOfferTriggeredLevelComplete",
           &OfferManager::CheckForOfferTriggeredLevelComplete);
    Listen(assets, *manager, "LevelFailEnterEvent", "CheckForOfferTriggeredLevelFail",
           &OfferManager::CheckForOfferTriggeredLevelFail);
    Listen(assets, *manager, "LevelFailOutOfLivesEvent", "CheckForOfferTriggeredOutOfLives",
           &OfferManager::CheckForOfferTriggeredOutOfLives);
    Listen(assets, *manager, "CurrencyItemsChanged", "CheckForOfferTriggeredCoinBalanceChange",
           &OfferManager::CheckForOfferTriggeredCoinBalanceChange);
}

void AddOfferEntryPoint(engine::Runtime& runtime, LandingScreen& landing, engine::Transform& parent)
{
    // May be null; the step and the button then get the null pointer, and the widgets are built
    // all the same.
    auto* manager = Find<OfferManager>(runtime, "OfferManager");
    if (auto* step = AddLandingStep<TriggeredOfferStep>(runtime, landing, landing.GetGameObject(), OFFER_STEP,
                                                        LandingStepPlace::Last, "ShowTriggeredOffer",
                                                        &TriggeredOfferStep::ShowTriggeredOffer))
    {
        step->m_offerManager = manager;
    }
    // Created without caption and handler: the discount and time labels take the caption's place,
    // and the click is connected once OfferEntryPointButton exists.
    RectTransform& rect = UIBuild::Button(runtime, "OfferButton", &parent, {250.0f, 230.0f}, {200.0f, 140.0f},
                                          Style::Palette::Accent, nullptr, nullptr);
    auto& button = rect.GetGameObject().AddComponent<OfferEntryPointButton>();
    button.m_offerManager = manager;
    button.m_discountText = ArgumentText(UIBuild::Placed(runtime, "Discount", &rect, {0.0f, 30.0f}, {190.0f, 50.0f}),
                                         Style::FontSize::Body, "OFFER/discount", {"number"});
    // The hours and the seconds label share one rectangle, so the button is meant to show one of
    // them at a time, depending on the time left.
    button.m_timeTextHours = ArgumentText(UIBuild::Placed(runtime, "Hours", &rect, {0.0f, -30.0f}, {190.0f, 44.0f}),
                                          Style::FontSize::Small, "OFFER/timeHours", {"Hours", "Minutes"});
    button.m_timeTextSeconds = ArgumentText(UIBuild::Placed(runtime, "Seconds", &rect, {0.0f, -30.0f}, {190.0f, 44.0f}),
                                            Style::FontSize::Small, "OFFER/timeSeconds", {"Minutes", "Seconds"});
    const engine::Ref<OfferEntryPointButton> owner = button;
    rect.GetGameObject().GetComponent<engine::Button>()->OnClick().AddListener([owner] {
        if (OfferEntryPointButton* live = owner.Get())
        {
            live->OpenOffer();
        }
    });
    // The landing screen gets the button's object, so showing or hiding the offer takes the
    // discount and both time labels along.
    landing.m_offerGroup = rect.GetGameObject();
}
