#include "BuiltInLevelCheck.h"

#include <fmt/format.h>

#include "level/data/LevelPackStore.h"

namespace glimmer
{

std::string CheckBuiltInLevel(const std::filesystem::path& dataDir, int number)
{
    VurOzaCore::LevelPackStore store(dataDir);
    if (!store.TryProcessLevelAssets())
    {
        return fmt::format("the app folder '{}' holds no built-in levels", dataDir.string());
    }
    const int count = store.TotalLevelCount();
    if (number < 1 || number > count)
    {
        return fmt::format("there is no built-in level {}: the built-in levels are 1 to {}", number, count);
    }
    // A pack missing from the middle leaves its numbers as empty places.
    if (store.GetLevelList().GetLevelByIndex(number - 1).empty())
    {
        return fmt::format("built-in level {} is missing: its pack is not in '{}'", number, dataDir.string());
    }
    return {};
}

} // namespace glimmer
