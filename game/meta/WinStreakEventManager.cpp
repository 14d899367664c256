/*
 * Looks up a streak step's booster by zero-based index: with the three default definitions 0 to 2
 * succeed, while 3 is logged as an error and yields none.
 */
#include "meta/WinStreakEventManager.h"

#include <fmt/format.h>

#include "framework/kernel/Debug.h"

namespace TamselMeta
{

std::optional<VurOzaCore::PreLevelBoosterDefinition> WinStreakEventManager::GetDefinitionForIndex(int index) const
{
    if (index < 0 || index >= static_cast<int>(definitions.size()))
    {
        Vantu::Debug::LogError(fmt::format("[WinStreakEventManager] No booster definition for streak step {}", index));
        return std::nullopt;
    }
    return definitions[static_cast<std::size_t>(index)];
}

} // namespace TamselMeta
