/*
 * Passes progress reads and writes straight to the inventory, keeping no copy, so a written level
 * has no second value to update.
 */
#include "flow/CoreProgress.h"

#include "meta/Inventory.h"

namespace VurOzaCore
{

std::int32_t CoreProgress::CurrentLevelNumber() const
{
    return Inventory != nullptr ? Inventory->GetCurrentLevel() : 1;
}

// The level is passed on as given, with no range check here.
void CoreProgress::SetCurrentLevelNumber(std::int32_t level)
{
    if (Inventory != nullptr)
    {
        Inventory->SetItemCount(TamselMeta::ItemType::Progress, TamselMeta::ProgressItemID::SagaLevel, level);
    }
}

// Falls back to 0, unlike CurrentLevelNumber, which falls back to 1.
std::int32_t CoreProgress::CurrentSagaLevel() const
{
    return Inventory != nullptr ? Inventory->GetSagaLevel() : 0;
}

std::int32_t CoreProgress::PlayerXp() const
{
    return Inventory != nullptr ? Inventory->GetPlayerXp() : 0;
}

std::int32_t CoreProgress::PlayerLevel() const
{
    return Inventory != nullptr ? Inventory->GetPlayerLevel() : 0;
}

} // namespace VurOzaCore
