/*
 * Writes an inventory's coins to a label and guards the subscription with one flag, so a repeated
 * Enable does not subscribe twice; Update needs both label and inventory.
 */
#include "screens/widgets/CoinBalance.h"

#include <string>

#include "meta/Inventory.h"

bool CoinBalance::Enable(engine::Object& owner)
{
    if (m_isInit)
    {
        return false;
    }
    m_isInit = true;
    listener.StartListening(owner);
    return true;
}

void CoinBalance::Disable()
{
    if (m_isInit)
    {
        listener.StopListening();
    }
    m_isInit = false;
}

void CoinBalance::Update()
{
    if (engine::Text* text = label.Get(); text != nullptr && inventory != nullptr)
    {
        text->SetText(std::to_string(inventory->GetCoins()));
    }
}
