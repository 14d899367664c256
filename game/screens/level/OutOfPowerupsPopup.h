#pragma once

#include <functional>
#include <optional>

#include "engine/core/Ref.h"
#include "framework/ui/localisation/LocalizedText.h"
#include "meta/GameParameters.h"
#include "screens/popups/ButtonCallbackPopup.h"
#include "screens/widgets/CoinBalance.h"

/// Offered when a power-up is used up: a pack of it for coins. The buy button closes the popup and
/// then runs `callback`, set by the power-up button, which pays and grants the pack or leads to the
/// out-of-coins popup.
class OutOfPowerupsPopup : public ButtonCallbackPopup
{
public:
    // Wired by content; may be null. Both labels take the argument "number".
    engine::Ref<Vantu::UI::LocalizedText> amount;
    engine::Ref<Vantu::UI::LocalizedText> price;
    CoinBalance coinBalance;

    std::function<void()> callback;

    /// Shows the pack's amount and price and the coin balance.
    void Setup(const TamselMeta::GameParameters::IngameProduct& product);
    void UpdateCoinValue() { coinBalance.Update(); }
    const TamselMeta::GameParameters::IngameProduct* Product() const { return m_product ? &*m_product : nullptr; }
    /// The buy button.
    void BuyClicked();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::optional<TamselMeta::GameParameters::IngameProduct> m_product;
};
