#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Template.h"

namespace VurOzaCore
{

/// The extra spawnables of a live event (typically its collectables), merged into a level's
/// spawnable rules before the level starts. A configured asset.
class EventSpawnDefinitions : public engine::Asset
{
public:
    /// One extra spawnable, merged into a level's spawnable rules before the level starts.
    struct SpawnableDefinition
    {
        /// The template, for the editor; spawning goes by guid.
        const engine::Template* prefab = nullptr;
        int32_t spawnIndex = 0;
        std::string spawnGuid;
        int32_t minTotalCount = 0;
        int32_t maxTotalCount = 0;
        int32_t maxBatchCount = 0;
        /// Units of the guid that may ever go into batches in one level; 0 or less for no cap.
        int32_t cappedTotalCount = 0;
        int32_t spawnWeight = 0;
        int32_t additionalIndex = -1;
    };

    /// The extra spawnables; an entry's position is its collectable number in the statistics.
    std::vector<SpawnableDefinition> m_spawnables;

    const std::vector<SpawnableDefinition>& Spawnables() const { return m_spawnables; }
};

} // namespace VurOzaCore
