/*
 * Looks up level paths by a checked index and grows the difficulty groups on demand.
 */
#include "level/data/LevelPackFiles.h"

namespace VurOzaCore
{

const std::string& LevelList::GetLevelByIndex(int index) const
{
    // Static because a reference is returned: the empty text must outlive the call.
    static const std::string NONE;
    if (index < 0 || static_cast<std::size_t>(index) >= levelList.size())
    {
        return NONE;
    }
    return levelList[static_cast<std::size_t>(index)];
}

void LevelDifficultyGroups::AddLevelToGroup(int difficulty, std::string levelPath)
{
    if (difficulty < 0)
    {
        return;
    }
    // With two groups, grade 4 grows the list to five and leaves groups 2 and 3 empty.
    if (levelDifficultyGroups.size() < static_cast<std::size_t>(difficulty) + 1)
    {
        levelDifficultyGroups.resize(static_cast<std::size_t>(difficulty) + 1);
    }
    levelDifficultyGroups[static_cast<std::size_t>(difficulty)].Add(std::move(levelPath));
}

} // namespace VurOzaCore
