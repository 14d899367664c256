/*
 * Formats the player's state as text from the managers registered in the runtime's assets and from
 * the login services. Every source is optional: each is looked up and tested first, and a fixed
 * value takes its place when it is absent. The code reads values and joins them into a line of
 * name=value fields.
 */
#include "EconomyState.h"

#include <fmt/format.h>

#include "backend/ClientOperationManager.h"
#include "backend/Vossel.h"
#include "backend/VosselServices.h"
#include "meta/Inventory.h"
#include "meta/LifeManager.h"
#include "meta/PlayerName.h"
#include "meta/events/EventManager.h"

namespace glimmer
{
namespace
{
// The switch has no default, so a compiler can warn when a new status has no name here; the return
// after it covers values outside the enum.
const char* ConfigStatusName(Vantu::AppConfigStatus status)
{
    switch (status)
    {
    case Vantu::AppConfigStatus::None: return "None";
    case Vantu::AppConfigStatus::Built: return "Built";
    case Vantu::AppConfigStatus::Cached: return "Cached";
    case Vantu::AppConfigStatus::Fetched: return "Fetched";
    }
    return "None";
}

const char* SyncStatusName(ClientOperationManager::SyncStatus status)
{
    using S = ClientOperationManager::SyncStatus;
    switch (status)
    {
    case S::Ok: return "Ok";
    case S::Pending: return "Pending";
    case S::Syncing: return "Syncing";
    case S::Failed: return "Failed";
    }
    // A value outside the enum reads as Pending, the same word that is used when there is no
    // queue.
    return "Pending";
}
} // namespace

std::string EconomyStateLine(engine::Runtime& runtime)
{
    const engine::AssetRegistry& assets = runtime.GetAssets();
    auto* inventory = assets.Find<TamselMeta::Inventory>("Inventory");
    auto* lives = assets.Find<TamselMeta::LifeManager>("LifeManager");
    auto* queue = assets.Find<ClientOperationManager>("ClientOperationManager");
    // A manager can be registered but not started yet, so being found is not enough; its values
    // are read only after IsInit.
    const bool hasInventory = inventory != nullptr && inventory->IsInit();
    // HasInstance is asked first, so Services is called only when there is an instance.
    const VosselServices* login = Vossel::HasInstance() ? Vossel::Services() : nullptr;
    const bool hasQueue = queue != nullptr && queue->IsInit();
    std::string line = fmt::format(
        "coins={} lives={} saga_level={} xp={} player_level={} bundles={} logged_in={} config={} sync={} queued={} "
        "linked={}",
        hasInventory ? inventory->GetCoins() : 0, lives != nullptr && lives->IsInit() ? lives->GetLives(false) : 0,
        hasInventory ? inventory->GetSagaLevel() : 0, hasInventory ? inventory->GetPlayerXp() : 0,
        hasInventory ? inventory->GetPlayerLevel() : 0, hasInventory ? inventory->InventoryItems().bundles.size() : 0,
        login != nullptr && login->IsLoggedIn() ? 1 : 0,
        ConfigStatusName(login != nullptr ? login->CurrentAppConfigStatus() : Vantu::AppConfigStatus::None),
        SyncStatusName(hasQueue ? queue->CurrentSyncStatus() : ClientOperationManager::SyncStatus::Pending),
        hasQueue ? queue->QueueSize() : 0, login != nullptr && login->IsFBConnected() ? 1 : 0);
    // The events the player takes part in, with their scores.
    for (const TamselMeta::EventManager* manager :
         queue != nullptr ? queue->m_eventManagers : std::vector<TamselMeta::EventManager*>{})
    {
        // A null manager and one without a participating event are both skipped. An event named X
        // with a score of 12 adds " event_X=12", with the leading blank that parts it from the
        // field before.
        if (const auto event = manager != nullptr ? manager->GetParticipatingEvent() : nullptr)
        {
            line += fmt::format(" event_{}={}", manager->EventName(), event->score);
        }
    }
    return line;
}

std::string PlayerNameLine(engine::Runtime& runtime)
{
    return "player_name=" + TamselMeta::PlayerName::Stored(runtime);
}

} // namespace glimmer
