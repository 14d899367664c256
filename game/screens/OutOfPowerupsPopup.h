#pragma once

#include <functional>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "meta/GameParameters.h"
#include "screens/ButtonCallbackPopup.h"

namespace TamselMeta
{
class Inventory;
}

/// Offered when a power-up is used up: a pack of it for coins. The buy button closes the popup and
/// then runs `callback`, set by the power-up button, which pays and grants the pack or leads to the
/// out-of-coins popup.
class OutOfPowerupsPopup : public ButtonCallbackPopup
{
public:
    // Wired by the template; each may be null.
    engine::Ref<engine::Text> amount;
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Text> m_coins;
    // Configured assets, set by content.
    TamselMeta::Inventory* m_inventory = nullptr;

    std::function<void()> callback;

    /// Shows the pack's amount and price and the coin balance.
    void Setup(const TamselMeta::GameParameters::IngameProduct& product);
    void UpdateCoinValue();
    const TamselMeta::GameParameters::IngameProduct* Product() const { return m_product ? &*m_product : nullptr; }
    /// The buy button.
    void BuyClicked();

private:
    std::optional<TamselMeta::GameParameters::IngameProduct> m_product;
};
