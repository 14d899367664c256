#include "level/data/LevelData.h"

namespace VurOzaCore
{

bool LevelData::TryUpdateLevelData(LevelData& /*levelData*/)
{
    return false;
}

} // namespace VurOzaCore
