/*
 * Answers questions about built-in levels by loading the level packs of an app folder into a store
 * made for that one call. One function tells why a level number cannot be played, the other reads
 * the move count out of each level's JSON.
 */
#include "BuiltInLevelCheck.h"

#include <fmt/format.h>

#include "level/data/LevelPackStore.h"
#include "level/data/LevelReader.h"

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
    // This range test comes first because the lookup below turns the number, counted from 1, into
    // an index counted from 0.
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

std::map<int, int> BuiltInLevelMoves(const std::filesystem::path& dataDir, const std::vector<int>& numbers)
{
    VurOzaCore::LevelPackStore store(dataDir);
    std::map<int, int> moves;
    if (!store.TryProcessLevelAssets())
    {
        return moves;
    }
    for (int number : numbers)
    {
        // The callback writes to the local map by reference, so it has to run before this function
        // returns.
        store.GetLevelJsonByNumber(number, [&moves, number](const std::string& json) {
            if (std::optional<VurOzaCore::LevelData> level = VurOzaCore::LevelReader::ReadLevel(json))
            {
                moves[number] = level->LevelGoalData().MovesAmount();
            }
        });
    }
    return moves;
}

} // namespace glimmer
