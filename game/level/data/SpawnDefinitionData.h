#pragma once

#include <cstdint>
#include <vector>

#include "framework/geometry/Bezier.h"
#include "level/data/MatchableDefinition.h"
#include "level/data/SpawnableDefinition.h"

namespace VurOzaCore
{

/// The spawn rules of a level file.
struct SpawnDefinitionData
{
    /// Spawnables the spawner keeps on the board.
    int32_t totalAmount = 0;
    std::vector<MatchableDefinition> matchables;
    std::vector<SpawnableDefinition> spawnables;
    /// The spawn curve: its nodes give spawn positions and directions.
    Vantu::Bezier spawnPositionBezier;

    const Vantu::Bezier& SpawnBezier() const { return spawnPositionBezier; }
};

} // namespace VurOzaCore
