/*
 * Decides who takes part in a level-collection event and turns the server's list into typed
 * events. Scoring variants inherit both and differ in the statistic they look up.
 */
#include "meta/events/LevelCollectionEventManager.h"

#include "meta/Inventory.h"
#include "meta/events/LevelCollectionEvent.h"

namespace TamselMeta
{

bool LevelCollectionEventManager::IsParticipatingInEvent() const
{
    const std::shared_ptr<LevelCollectionEvent> event = GetCurrentEvent<LevelCollectionEvent>();
    // The saga level must be above the requirement, the player level may equal it: with
    // requirements 20 and 5, saga level 21 at player level 5 takes part, saga level 20 does not.
    return event && CoreProgress != nullptr && CoreProgress->GetCurrentLevel() > event->requiredSagaLevel &&
           CoreProgress->GetPlayerLevel() >= event->requiredPlayerLevel;
}

std::optional<std::vector<EventManager::EventPtr>> LevelCollectionEventManager::ReadList(const nlohmann::json& list,
                                                                                         std::string* error) const
{
    return ReadListOf<LevelCollectionEvent>(list, error);
}

int LevelCollectionEventManager::Statistic(const LevelStatistics& statistics, const char* key)
{
    const auto found = statistics.find(key);
    return found != statistics.end() ? found->second : 0;
}

} // namespace TamselMeta
