/*
 * Answers from m_currentEvent which named level comes next and whether the player takes part. The
 * two answers are independent: a level name can exist for a player who is not yet past the saga
 * limit.
 */
#include "meta/SovraPeakManager.h"

#include "meta/Inventory.h"

namespace TamselMeta
{

std::optional<std::string> SovraPeakManager::GetCurrentLevelName() const
{
    if (!m_currentEvent)
    {
        return std::nullopt;
    }
    const int index = m_currentEvent->nextLevelIndex;
    if (index < 0 || index >= static_cast<int>(m_currentEvent->levels.size()))
    {
        return std::nullopt;
    }
    return m_currentEvent->levels[static_cast<std::size_t>(index)];
}

bool SovraPeakManager::IsParticipatingInEvent() const
{
    // Strictly greater: with maxSagaLevel 50, a player at level 50 is still outside and one at 51
    // takes part.
    return m_currentEvent && coreProgress != nullptr && coreProgress->GetCurrentLevel() > m_currentEvent->maxSagaLevel;
}

} // namespace TamselMeta
