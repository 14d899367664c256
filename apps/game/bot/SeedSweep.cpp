/*
 * Reduces one level's bot runs to a single printable line, sorting a copy of their move counts so
 * the caller's runs keep their order.
 */
#include "bot/SeedSweep.h"

#include <algorithm>

#include <fmt/format.h>

namespace glimmer
{

std::string SeedSweep::Format(int level, const std::vector<BoardBot::Summary>& runs)
{
    std::vector<int> moves;
    int completed = 0;
    for (const BoardBot::Summary& run : runs)
    {
        moves.push_back(run.moves);
        completed += run.result == "completed" ? 1 : 0;
    }
    std::sort(moves.begin(), moves.end());
    // Four sorted counts 10, 12, 15, 20 give index 3 / 2 = 1, so 12.
    const int median = moves.empty() ? 0 : moves[(moves.size() - 1) / 2];
    const int most = moves.empty() ? 0 : moves.back();
    return fmt::format("level={} runs={} completed={} moves_median={} moves_max={}", level, runs.size(), completed,
                       median, most);
}

} // namespace glimmer
