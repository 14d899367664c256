#pragma once

#include <string>
#include <vector>

namespace TamselMeta
{

/// The peak event as the player state describes it: after the saga's last covered level the player
/// plays the event's own named levels, one after another.
struct SovraPeakEvent
{
    std::string id;
    std::string groupId;
    /// The last saga level the event covers; players past it take part.
    int maxSagaLevel = 0;
    /// The index in levels of the next level to play.
    int nextLevelIndex = 0;
    std::vector<std::string> levels;
};

} // namespace TamselMeta
