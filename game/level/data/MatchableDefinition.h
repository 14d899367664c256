#pragma once

#include <cstdint>

namespace VurOzaCore
{

/// A level's spawn rule for one ball colour.
struct MatchableDefinition
{
    /// Colour index; -1 takes the next colour no other rule names.
    int32_t matchIndex = 0;
    int32_t minTotalCount = 0;
    int32_t maxTotalCount = 0;
    int32_t maxBatchCount = 0;
    int32_t spawnWeight = 0;
    bool chained = false;
    bool magic = false;

    int32_t MatchIndex() const { return matchIndex; }
    int32_t SpawnWeight() const { return spawnWeight; }
    int32_t MinTotalCount() const { return minTotalCount; }
};

} // namespace VurOzaCore
