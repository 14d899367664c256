/*
 * Fills the two labels and the coin balance of the pack offer, and leaves the purchase itself to
 * `callback`. The balance is switched on and off with the popup, and Setup refreshes it again.
 */
#include "screens/level/OutOfPowerupsPopup.h"

#include "screens/popups/PopupActions.h"

void OutOfPowerupsPopup::OnEnable()
{
    ButtonCallbackPopup::OnEnable();
    if (coinBalance.Enable(*this))
    {
        UpdateCoinValue();
    }
}

void OutOfPowerupsPopup::OnDisable()
{
    coinBalance.Disable();
    ButtonCallbackPopup::OnDisable();
}

void OutOfPowerupsPopup::Setup(const TamselMeta::GameParameters::IngameProduct& product)
{
    // Kept as a copy, so Product() doesn't depend on the caller's object.
    m_product = product;
    if (Vantu::UI::LocalizedText* label = amount.Get())
    {
        label->SetArgument("number", product.amount);
        label->Localize();
    }
    if (Vantu::UI::LocalizedText* label = price.Get())
    {
        label->SetArgument("number", product.costAmount);
        label->Localize();
    }
    UpdateCoinValue();
}

void OutOfPowerupsPopup::BuyClicked()
{
    PopupActions::CloseThenRun(*this, callback);
}
