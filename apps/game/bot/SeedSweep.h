#pragma once

#include <string>
#include <vector>

#include "bot/BoardBot.h"

namespace glimmer
{

/// Sums up the bot's runs of one level over several seeds.
struct SeedSweep
{
    /// "level=N runs=R completed=C moves_median=M moves_max=X": moves over every run, the median
    /// the lower middle one for an even count.
    static std::string Format(int level, const std::vector<BoardBot::Summary>& runs);
};

} // namespace glimmer
