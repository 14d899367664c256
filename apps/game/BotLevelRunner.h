#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace glimmer
{

/// Plays the bot's levels one after another, each on a runtime of its own, or shares them among
/// worker processes that take the next level as they finish one. The summary lines come out in
/// the order of the list either way.
class BotLevelRunner
{
public:
    /// Plays one level to its end and answers its summary line; none when it did not end (a frame or
    /// time limit came first).
    using PlayLevel = std::function<std::optional<std::string>(int level)>;

    BotLevelRunner(std::vector<int> levels, int jobs, PlayLevel play);

    /// Writes a summary line per level to out; answers the exit code (1 when a level did not end
    /// or a worker failed).
    int Run(std::FILE* out);

private:
    /// The summary line of the level at index; "level=N result=unfinished" when it did not end.
    std::string PlayAt(std::size_t index, bool& ended);
    int RunHere(std::FILE* out);
    int RunInWorkers(std::FILE* out);

    std::vector<int> m_levels;
    int m_jobs;
    PlayLevel m_play;
};

} // namespace glimmer
