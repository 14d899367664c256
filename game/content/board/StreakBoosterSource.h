#pragma once

#include <optional>

#include "engine/core/Asset.h"
#include "level/data/IPreLevelBoosterSource.h"

namespace TamselMeta
{
class WinStreakEventManager;
}

namespace BoardContent
{

/// The pre-level boosters of a level: the win streak's, unless the command line fixed a streak
/// (`--win-streak N`), which then places N boosters of the line, cross and circle kinds in turn.
class StreakBoosterSource : public engine::Asset, public VurOzaCore::IPreLevelBoosterSource
{
public:
    /// The win-streak manager; may be null.
    TamselMeta::WinStreakEventManager* winStreak = nullptr;
    /// The fixed streak; none to follow the win streak.
    std::optional<int> fixedStreak;

    int GetStreak() const override;
    std::optional<VurOzaCore::PreLevelBoosterDefinition> GetDefinitionForIndex(int index) const override;
};

} // namespace BoardContent
