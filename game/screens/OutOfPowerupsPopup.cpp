/*
 * Fills the labels of the power-up offer and closes it before the purchase callback runs.
 */
#include "screens/OutOfPowerupsPopup.h"

#include <string>

#include "meta/Inventory.h"
#include "screens/PopupActions.h"

void OutOfPowerupsPopup::Setup(const TamselMeta::GameParameters::IngameProduct& product)
{
    // Keeps its own copy, so Product() stays valid after the caller's product is gone; a pack of 3
    // for 50 coins shows "x3" and "50".
    m_product = product;
    if (engine::Text* label = amount.Get())
    {
        label->SetText("x" + std::to_string(product.amount));
    }
    if (engine::Text* label = price.Get())
    {
        label->SetText(std::to_string(product.costAmount));
    }
    UpdateCoinValue();
}

void OutOfPowerupsPopup::UpdateCoinValue()
{
    // Without an inventory the label keeps its old text.
    if (engine::Text* label = m_coins.Get(); label && m_inventory)
    {
        label->SetText(std::to_string(m_inventory->GetCoins()));
    }
}

void OutOfPowerupsPopup::BuyClicked()
{
    PopupActions::CloseThenRun(*this, callback);
}
