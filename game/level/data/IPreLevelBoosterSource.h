#pragma once

#include <optional>

#include "level/data/PreLevelBoosterDefinition.h"

namespace VurOzaCore
{

/// Where the pre-level boosters come from (the win streak, above the board): how many, and which.
class IPreLevelBoosterSource
{
public:
    virtual ~IPreLevelBoosterSource() = default;
    virtual int GetStreak() const = 0;
    /// The definition of the index-th booster; none (with an error logged) past the table.
    virtual std::optional<PreLevelBoosterDefinition> GetDefinitionForIndex(int index) const = 0;
};

} // namespace VurOzaCore
