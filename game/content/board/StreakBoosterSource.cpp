/*
 * Answers the streak and the booster for an index from the fixed streak if one is set, otherwise
 * from the win-streak manager, and gives 0 or no booster when there is neither.
 */
#include "content/board/StreakBoosterSource.h"

#include <array>

#include "meta/events/WinStreakEventManager.h"

namespace BoardContent
{
namespace
{
using VurOzaCore::BoosterKind;
constexpr std::array<VurOzaCore::PreLevelBoosterDefinition, 3> FIXED_STEPS{{
    {BoosterKind::Horizontal, BoosterKind::NormalMatch},
    {BoosterKind::FourWay, BoosterKind::NormalMatch},
    {BoosterKind::Circle, BoosterKind::NormalMatch},
}};
} // namespace

int StreakBoosterSource::GetStreak() const
{
    if (fixedStreak)
    {
        return *fixedStreak;
    }
    return winStreak != nullptr ? winStreak->GetStreak() : 0;
}

std::optional<VurOzaCore::PreLevelBoosterDefinition> StreakBoosterSource::GetDefinitionForIndex(int index) const
{
    if (fixedStreak)
    {
        // Negative indices count as 0 and larger ones wrap: 4 % 3 = 1 gives the four-way step.
        return FIXED_STEPS[static_cast<std::size_t>(index < 0 ? 0 : index) % FIXED_STEPS.size()];
    }
    return winStreak != nullptr ? winStreak->GetDefinitionForIndex(index) : std::nullopt;
}

} // namespace BoardContent
