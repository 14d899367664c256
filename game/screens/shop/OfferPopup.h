#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/localisation/LocalizedTextMeshProText.h"
#include "framework/ui/popups/Popup.h"
#include "meta/offers/OfferConfig.h"
#include "meta/shop/ShopConfig.h"
#include "screens/shop/ShopView.h"

namespace TamselMeta
{
class OfferManager;
class ShopSpriteMapping;
} // namespace TamselMeta
class OfferView;

/// The triggered offer: its product's price beside the reference product's, its coins, its
/// power-ups and its discount, bought through the offer view. Closing a live offer brings back the
/// map's offer button; closing a run-out or sold one drops it.
class OfferPopup : public Vantu::UI::Popup
{
public:
    /// One power-up slot: its art and the amount below it.
    struct PowerUpSlot
    {
        engine::Ref<engine::Image> image;
        engine::Ref<engine::RichText> amount;
    };

    // Wiring, set by content; may be null.
    TamselMeta::OfferManager* m_offerManager = nullptr;
    TamselMeta::ShopConfig* m_shopConfig = nullptr;
    TamselMeta::ShopSpriteMapping* m_spriteMapping = nullptr;
    engine::Ref<OfferView> m_shopView;
    engine::Ref<engine::RichText> m_coinAmount;
    engine::Ref<engine::RichText> m_priceOld;
    engine::Ref<engine::RichText> m_priceNew;
    engine::Ref<engine::GameObject> m_discountSmall;
    engine::Ref<engine::GameObject> m_discountLarge;
    engine::Ref<engine::GameObject> m_sideContainer;
    std::vector<PowerUpSlot> m_powerUpAmounts;

    /// Opens the popup for the manager's triggered offer when the payments are ready and marks it
    /// shown; callback runs once it closed, or at once when it could not show.
    static void ShowFor(TamselMeta::OfferManager& manager, VosselPayments* payments, std::function<void()> callback);

    /// Fills the popup; false (the popup closed and the offer dropped) when a product is missing.
    bool Setup(const TamselMeta::OfferConfig::Offer& offer, std::function<void()> callback);
    /// The catalog the prices come from; by default the payments' at Setup.
    void SetCatalog(std::vector<ShopView::CatalogEntry> catalog) { m_catalog = std::move(catalog); }
    /// The buy button.
    void OnConfirm();
    void Close() override;

protected:
    void OnStart() override;

private:
    std::vector<ShopView::CatalogEntry> Catalog() const;

    TamselMeta::OfferConfig::Offer m_offer;
    std::optional<ShopView::CatalogEntry> m_iap;
    std::optional<TamselMeta::ShopConfig::ShopProduct> m_product;
    std::function<void()> m_callback;
    std::optional<std::vector<ShopView::CatalogEntry>> m_catalog;
    bool m_closed = false;
};
