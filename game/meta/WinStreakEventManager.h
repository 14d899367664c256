#pragma once

#include <optional>
#include <vector>

#include "engine/core/Asset.h"
#include "level/data/IPreLevelBoosterSource.h"

namespace TamselMeta
{

/// The win streak as far as the board needs it: the streak and the booster of each streak step.
/// Counting the streak in the user data joins with the events.
class WinStreakEventManager : public engine::Asset, public VurOzaCore::IPreLevelBoosterSource
{
public:
    /// The boosters of the streak steps, first step first.
    std::vector<VurOzaCore::PreLevelBoosterDefinition> definitions{
        {VurOzaCore::BoosterKind::Horizontal, VurOzaCore::BoosterKind::NormalMatch},
        {VurOzaCore::BoosterKind::FourWay, VurOzaCore::BoosterKind::NormalMatch},
        {VurOzaCore::BoosterKind::Circle, VurOzaCore::BoosterKind::NormalMatch},
    };

    int GetStreak() const override { return m_streak; }
    void SetStreak(int streak) { m_streak = streak < 0 ? 0 : streak; }
    std::optional<VurOzaCore::PreLevelBoosterDefinition> GetDefinitionForIndex(int index) const override;

private:
    int m_streak = 0;
};

} // namespace TamselMeta
