#pragma once

#include <cstdint>
#include <string>

namespace VurOzaCore
{

/// A level's spawn rule for one other spawnable, named by its template guid.
struct SpawnableDefinition
{
    int32_t spawnIndex = 0;
    std::string spawnGuid;
    int32_t minTotalCount = 0;
    int32_t maxTotalCount = 0;
    int32_t maxBatchCount = 0;
    int32_t spawnWeight = 0;
    /// Extra index handed to the spawned object (a destroyable's colour); -1 for none.
    int32_t additionalIndex = -1;
};

} // namespace VurOzaCore
