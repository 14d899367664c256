#include "EconomyState.h"

#include <fmt/format.h>

#include "backend/ClientOperationManager.h"
#include "meta/Inventory.h"
#include "meta/LifeManager.h"

namespace glimmer
{

std::string EconomyStateLine(engine::Runtime& runtime)
{
    const engine::AssetRegistry& assets = runtime.GetAssets();
    auto* inventory = assets.Find<TamselMeta::Inventory>("Inventory");
    auto* lives = assets.Find<TamselMeta::LifeManager>("LifeManager");
    auto* queue = assets.Find<ClientOperationManager>("ClientOperationManager");
    const bool hasInventory = inventory != nullptr && inventory->IsInit();
    return fmt::format(
        "coins={} lives={} saga_level={} xp={} player_level={} bundles={} queued={}",
        hasInventory ? inventory->GetCoins() : 0, lives != nullptr && lives->IsInit() ? lives->GetLives(false) : 0,
        hasInventory ? inventory->GetSagaLevel() : 0, hasInventory ? inventory->GetPlayerXp() : 0,
        hasInventory ? inventory->GetPlayerLevel() : 0, hasInventory ? inventory->InventoryItems().bundles.size() : 0,
        queue != nullptr && queue->IsInit() ? queue->QueueSize() : 0);
}

} // namespace glimmer
