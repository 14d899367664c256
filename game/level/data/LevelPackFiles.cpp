#include "level/data/LevelPackFiles.h"

namespace VurOzaCore
{

const std::string& LevelList::GetLevelByIndex(int index) const
{
    static const std::string NONE;
    if (index < 0 || static_cast<std::size_t>(index) >= levelList.size())
    {
        return NONE;
    }
    return levelList[static_cast<std::size_t>(index)];
}

} // namespace VurOzaCore
