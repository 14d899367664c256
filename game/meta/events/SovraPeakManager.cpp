/*
 * Runs the peak event by comparing three numbers: the player's next saga level, the event's
 * maxSagaLevel and the client's level count. Once the next level is past maxSagaLevel, the event's
 * own levels are played by index: GetCurrentLevelName reads the index and AdvanceLevel moves it
 * on. Without a running event the client's level count takes the place of maxSagaLevel.
 */
#include "meta/events/SovraPeakManager.h"

#include "framework/kernel/Debug.h"
#include "meta/AppConfigData.h"
#include "meta/Inventory.h"

namespace TamselMeta
{

std::optional<std::vector<EventManager::EventPtr>> SovraPeakManager::ReadList(const nlohmann::json& list,
                                                                              std::string* error) const
{
    return ReadListOf<SovraPeakEvent>(list, error);
}

void SovraPeakManager::InitEvents()
{
    EventManager::InitEvents();
    const IAppConfigSource* source = IAppConfigSource::Of(GetRuntime());
    const AppConfigData* config = source != nullptr ? source->GetAppConfigData() : nullptr;
    const bool hasGroup = config != nullptr && !config->sovraPeakGroup.empty();
    Vantu::Debug::Log("[SovraPeakManager] Sovra Peak Group: " + (hasGroup ? config->sovraPeakGroup : "not set"));
}

int SovraPeakManager::NextSagaLevel() const
{
    // Without progress the player counts as being at level 1, the start of the saga.
    return CoreProgress != nullptr ? CoreProgress->GetCurrentLevel() : 1;
}

std::optional<std::string> SovraPeakManager::GetCurrentLevelName() const
{
    const std::shared_ptr<SovraPeakEvent> event = GetCurrentEvent<SovraPeakEvent>();
    // The index comes from the record, so both ends are checked; an index equal to the list size
    // means every peak level has been played.
    if (!event || event->nextLevelIndex < 0 || event->nextLevelIndex >= static_cast<int>(event->levels.size()))
    {
        return std::nullopt;
    }
    return event->levels[static_cast<std::size_t>(event->nextLevelIndex)];
}

int SovraPeakManager::GetMaxSagaLevel() const
{
    const std::shared_ptr<SovraPeakEvent> event = GetCurrentEvent<SovraPeakEvent>();
    return event ? event->maxSagaLevel : Total();
}

bool SovraPeakManager::IsParticipatingInEvent() const
{
    return GetCurrentEvent<SovraPeakEvent>() != nullptr && CoreProgress != nullptr &&
           GetMaxSagaLevel() < NextSagaLevel();
}

bool SovraPeakManager::NeedsUpdateForEvent() const
{
    const std::shared_ptr<SovraPeakEvent> event = GetCurrentEvent<SovraPeakEvent>();
    // With 100 levels in the client and a maxSagaLevel of 120, a player at next level 101 needs
    // the update. The same player does not take part yet, as 120 is not below 101.
    return event && NextSagaLevel() > Total() && event->maxSagaLevel > Total();
}

bool SovraPeakManager::IsEndOfContent() const
{
    const std::shared_ptr<SovraPeakEvent> event = GetCurrentEvent<SovraPeakEvent>();
    return NextSagaLevel() > (event ? event->maxSagaLevel : Total());
}

bool SovraPeakManager::IsUserInteractionRequired() const
{
    return NeedsUpdateForEvent() || EventManager::IsUserInteractionRequired();
}

void SovraPeakManager::AdvanceLevel()
{
    if (const std::shared_ptr<SovraPeakEvent> event = GetCurrentEvent<SovraPeakEvent>())
    {
        // Stops at the largest value because signed overflow is undefined. The index may pass the
        // end of the list, where GetCurrentLevelName returns none.
        event->nextLevelIndex = event->nextLevelIndex == INT32_MAX ? INT32_MAX : event->nextLevelIndex + 1;
    }
}

} // namespace TamselMeta
