/*
 * Sells the triggered offer, from deciding whether it can be shown to settling it on close.
 * ShowFor gets the payments ready, opens the popup and calls Setup, which matches the offer with
 * the shop config and the price catalog and fills the widgets. OnConfirm starts the purchase
 * through the offer view, and Close either brings back the map's button or drops the offer. The
 * caller's callback travels along this path: ShowFor runs it when nothing could be shown,
 * otherwise Close does.
 */
#include "screens/shop/OfferPopup.h"

#include <algorithm>
#include <string>

#include "backend/VosselPayments.h"
#include "engine/core/Runtime.h"
#include "framework/kernel/Debug.h"
#include "framework/ui/popups/PopupHost.h"
#include "meta/offers/OfferManager.h"
#include "meta/shop/ShopSpriteMapping.h"
#include "screens/main_road/LandingScreen.h"
#include "screens/shop/OfferEntryPointButton.h"
#include "screens/shop/OfferView.h"

namespace
{
using TamselMeta::ShopConfig;
using Entry = ShopView::CatalogEntry;

void SetText(engine::RichText* text, const std::string& value)
{
    if (text != nullptr)
    {
        text->SetText(value);
    }
}

void SetActive(engine::GameObject* object, bool active)
{
    if (object != nullptr)
    {
        object->SetActive(active);
    }
}

// The badge's discount text, inactive children included.
void SetDiscount(engine::GameObject* badge, int discount)
{
    if (badge == nullptr)
    {
        return;
    }
    if (auto* text = badge->GetComponentInChildren<Vantu::UI::LocalizedTextMeshProText>(true))
    {
        text->SetArgument("number", discount);
    }
}

std::string TriggerName(TamselMeta::OfferConfig::Trigger trigger)
{
    for (const auto& entry : JsonEnumNames(engine::JsonTag<TamselMeta::OfferConfig::Trigger>{}))
    {
        if (entry.value == trigger)
        {
            return std::string(entry.name);
        }
    }
    // A trigger missing from the name table is reported as its number.
    return std::to_string(static_cast<int>(trigger));
}

std::optional<Entry> FindEntry(const std::vector<Entry>& catalog, const std::string& id)
{
    // Entries with an empty id are skipped, so an offer without a product id matches nothing.
    const auto found =
        std::find_if(catalog.begin(), catalog.end(), [&](const Entry& e) { return !e.id.empty() && e.id == id; });
    return found != catalog.end() ? std::optional<Entry>(*found) : std::nullopt;
}
} // namespace

void OfferPopup::ShowFor(TamselMeta::OfferManager& manager, VosselPayments* payments, std::function<void()> callback)
{
    // A Failed status skips this start and falls through to the callback below; an Initialized one
    // goes on to the popup.
    if (payments != nullptr && manager.HasTriggeredOffer() &&
        payments->CurrentPaymentStatus() != PaymentStatus::Initialized &&
        payments->CurrentPaymentStatus() != PaymentStatus::Failed)
    {
        // The payments start on first use: the offer shows once they are ready, or not at all.
        const engine::Ref<TamselMeta::OfferManager> offers(&manager);
        const engine::Ref<VosselPayments> started(payments);
        // The manager and the payments may be gone when the lambda runs, so both are looked up
        // again through their Refs. The second ShowFor finds the status Initialized, which skips
        // this branch, and checks anew that an offer is still triggered.
        payments->InitializePayments([offers, started, callback] {
            VosselPayments* live = started.Get();
            if (offers && live != nullptr && live->CurrentPaymentStatus() == PaymentStatus::Initialized)
            {
                ShowFor(*offers.Get(), live, callback);
            }
            else if (callback)
            {
                callback();
            }
        });
        return;
    }
    const bool ready = payments != nullptr && payments->CurrentPaymentStatus() == PaymentStatus::Initialized;
    OfferPopup* popup = ready && manager.HasTriggeredOffer() ? Vantu::UI::PopupHost::Show<OfferPopup>() : nullptr;
    if (popup == nullptr)
    {
        if (callback)
        {
            callback();
        }
        return;
    }
    // A copy keeps the offer's data valid even when a failing Setup makes the manager drop the
    // triggered offer.
    const TamselMeta::OfferConfig::Offer offer = *manager.TriggeredOffer();
    if (popup->Setup(offer, callback))
    {
        // Marked after a successful Setup because OfferEntryPointButton::OnStart hides the map's
        // button for an offer that was not shown.
        manager.MarkTriggeredOfferShown();
    }
    else if (callback)
    {
        callback();
    }
}

void OfferPopup::OnStart()
{
    if (OfferView* view = m_shopView.Get())
    {
        view->BasePopup = engine::Ref<OfferPopup>(this);
        view->SetLandingScreen("offer");
    }
}

std::vector<Entry> OfferPopup::Catalog() const
{
    // A catalog given through SetCatalog wins, even an empty one. Otherwise a missing view or
    // missing payments gives an empty list, and Setup then fails for want of prices.
    if (m_catalog)
    {
        return *m_catalog;
    }
    std::vector<Entry> catalog;
    const OfferView* view = m_shopView.Get();
    if (const VosselPayments* payments = view != nullptr ? view->CurrentPayments() : nullptr)
    {
        for (const Zelk::PaymentProduct& product : payments->GetCatalog())
        {
            catalog.push_back({product.GetId(), product.GetName(), product.GetPrice()});
        }
    }
    return catalog;
}

bool OfferPopup::Setup(const TamselMeta::OfferConfig::Offer& offer, std::function<void()> callback)
{
    m_offer = offer;
    m_callback = std::move(callback);
    const std::vector<Entry> catalog = Catalog();
    // Cleared first so that a repeated Setup cannot keep the product of an earlier offer when the
    // new one is not found.
    m_product.reset();
    if (m_shopConfig != nullptr)
    {
        const auto& products = m_shopConfig->Products();
        const auto found = std::find_if(products.begin(), products.end(), [&](const ShopConfig::ShopProduct& p) {
            return !p.productId.empty() && p.productId == offer.IapID;
        });
        if (found != products.end())
        {
            m_product = *found;
        }
    }
    m_iap = FindEntry(catalog, offer.IapID);
    const std::optional<Entry> reference = FindEntry(catalog, offer.ReferenceIapID);
    // Each missing piece is logged on its own before the joint check below, so one failed Setup
    // names them all.
    if (!m_product)
    {
        Vantu::Debug::LogError("Could not find product: " + offer.IapID);
    }
    if (!m_iap)
    {
        Vantu::Debug::LogError("Could not find item in Vossel catalog: " + offer.IapID);
    }
    if (!reference)
    {
        Vantu::Debug::LogError("Could not find item in Vossel catalog: " + offer.ReferenceIapID);
    }
    if (!m_product || !m_iap || !reference)
    {
        if (m_offerManager != nullptr)
        {
            m_offerManager->TriggeredOfferTimeout();
        }
        // The caller runs the callback of an offer that could not show.
        m_callback = nullptr;
        // Set before closing, so a Close call from here on returns at once and neither brings back
        // the map's button nor runs the callback.
        m_closed = true;
        CloseImmediate();
        return false;
    }
    SetText(m_priceOld.Get(), reference->price);
    SetText(m_priceNew.Get(), m_iap->price);
    int coins = 0;
    std::vector<ShopConfig::BundleItem> powerUps;
    // Items that are neither currency nor power-up are passed over; without a currency item the
    // coin text reads 0.
    for (const ShopConfig::BundleItem& item : m_product->bundleItems)
    {
        if (item.type == TamselMeta::ItemType::Currency)
        {
            coins = item.amount;
        }
        else if (item.type == TamselMeta::ItemType::PowerUp)
        {
            powerUps.push_back(item);
        }
    }
    SetText(m_coinAmount.Get(), std::to_string(coins));
    const bool withPowerUps = !powerUps.empty();
    // One badge is active at a time: the small one together with the side container, the large one
    // when there are no power-ups. The discount goes into the badge that was chosen.
    SetActive(m_discountLarge.Get(), !withPowerUps);
    SetActive(m_discountSmall.Get(), withPowerUps);
    SetActive(m_sideContainer.Get(), withPowerUps);
    SetDiscount(withPowerUps ? m_discountSmall.Get() : m_discountLarge.Get(), offer.DiscountPercentage);
    // The shorter list sets the count: with 2 slots and 3 power-ups the first 2 are shown and the
    // third is left out.
    const std::size_t filled = std::min(m_powerUpAmounts.size(), powerUps.size());
    for (std::size_t i = 0; i < filled; ++i)
    {
        SetText(m_powerUpAmounts[i].amount.Get(), std::to_string(powerUps[i].amount));
        if (engine::Image* image = m_powerUpAmounts[i].image.Get(); image != nullptr && m_spriteMapping != nullptr)
        {
            image->SetSprite(m_spriteMapping->GetItemSprite(std::string(TamselMeta::ItemName(powerUps[i].type)),
                                                            powerUps[i].itemID));
        }
    }
    return true;
}

void OfferPopup::OnConfirm()
{
    OfferView* view = m_shopView.Get();
    VosselPayments* payments = view != nullptr ? view->CurrentPayments() : nullptr;
    // Fetched from the live payments by the id Setup kept, even when the displayed prices came
    // from SetCatalog. A product found here also means that view is not null, which the
    // TryPurchase call relies on.
    std::optional<Zelk::PaymentProduct> product =
        payments != nullptr && m_iap ? payments->GetCatalogProduct(m_iap->id) : std::nullopt;
    if (!product)
    {
        Vantu::Debug::LogError("Could not find item in Vossel catalog: " + m_offer.IapID);
        return;
    }
    TamselMeta::OfferManager* manager = m_offerManager;
    const engine::Ref<OfferPopup> self(this);
    view->TryPurchase(
        *product,
        [self, manager] {
            // The manager is a raw pointer, used just while the Ref says that the popup still
            // exists.
            if (self && manager != nullptr)
            {
                manager->TriggeredOfferPurchased();
            }
        },
        PurchaseOffer{TriggerName(m_offer.TriggerType), m_offer.TriggerValue});
}

void OfferPopup::Close()
{
    if (m_closed)
    {
        return;
    }
    // Set before the other steps, so a Close made by the callback or during the base close stops
    // at the check above.
    m_closed = true;
    // What is needed after Popup::Close is taken into locals first, so the code below it touches
    // no member of this popup.
    TamselMeta::OfferManager* manager = m_offerManager;
    std::function<void()> callback = std::move(m_callback);
    engine::Runtime& runtime = GetRuntime();
    Popup::Close();
    if (manager != nullptr && manager->HasTriggeredOffer())
    {
        if (manager->TriggeredOfferLifetime() > 0.0 && !manager->TriggeredOfferSold())
        {
            LandingScreen* landing = runtime.FindObjectOfType<LandingScreen>();
            // The search includes inactive children, since OpenOffer leaves the button inactive.
            auto* button = landing != nullptr ? landing->GetComponentInChildren<OfferEntryPointButton>(true) : nullptr;
            if (button != nullptr)
            {
                // Activated before Setup, because Setup may hide the button again if the offer
                // runs out in between.
                button->GetGameObject().SetActive(true);
                button->Setup();
            }
        }
        else
        {
            manager->TriggeredOfferTimeout();
        }
    }
    // Runs last, when the offer has been dropped or its button restored, so the callback meets the
    // settled state.
    if (callback)
    {
        callback();
    }
}
