#include "level/data/LevelObjectData.h"

#include <utility>

namespace VurOzaCore
{

void LevelObjectData::Init(std::string guid, int32_t newInstanceId)
{
    prefabGuid = std::move(guid);
    instanceId = newInstanceId;
}

} // namespace VurOzaCore
