#pragma once

#include <utility>
#include <vector>

#include "board/balls/Spawnable.h"
#include "engine/core/Ref.h"

namespace VurOzaCore
{

/// Balls removed by a power-up's colour removal.
struct MatchablesRemovedByPowerUp
{
    /// The power-up's item id.
    int itemID = 0;
    std::vector<engine::Ref<Spawnable>> matchablesRemoved;

    static MatchablesRemovedByPowerUp Create(int itemId, std::vector<engine::Ref<Spawnable>> matchablesRemoved)
    {
        return {itemId, std::move(matchablesRemoved)};
    }
};

} // namespace VurOzaCore
