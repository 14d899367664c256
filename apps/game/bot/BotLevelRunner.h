#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bot/BoardBot.h"

namespace glimmer
{

/// Plays the bot's levels (each once, or once per seed of a sweep), every run on a runtime of its
/// own, here or in worker processes that take the next run as they finish one, the runs expected to
/// take longest first. The summary lines come out one per level in the order of the list either way.
class BotLevelRunner
{
public:
    /// Plays one run of a level (with the seed when the levels are swept over seeds) to its end;
    /// none when it did not end (a frame or time limit came first).
    using PlayRun = std::function<std::optional<BoardBot::Summary>(int level, std::optional<int> seed)>;
    /// How long a run of the level is expected to take, in any unit.
    using ExpectedCost = std::function<double(int level)>;

    BotLevelRunner(std::vector<int> levels, std::vector<int> seeds, int jobs, PlayRun play,
                   ExpectedCost expectedCost = {});

    /// Writes a line per level to out: its summary, or with seeds the sweep's (SeedSweep). Answers
    /// the exit code: 1 when a level without seeds did not end or a run was lost with its worker.
    int Run(std::FILE* out);
    /// "speed=Nx simulated_s=S wall_s=W runs=R jobs=J": the simulated time of the runs that ended
    /// over the wall time since `since`.
    std::string SpeedLine(std::chrono::steady_clock::time_point since) const;

private:
    struct LevelRun
    {
        std::size_t levelIndex;
        std::optional<int> seed;
    };

    int RunHere(std::FILE* out);
    int RunInWorkers(std::FILE* out);
    /// The run's outcome as one line for the pipe, and back.
    std::string Encode(std::size_t run) const;
    void Decode(std::string_view line);
    /// Prints the line of every level whose runs have all reported, up to the first that has not;
    /// with `all`, every level left, a run that never reported counting as unfinished.
    void PrintReady(std::FILE* out, bool all);
    /// Whether every run of the level has reported.
    bool LevelReported(std::size_t levelIndex) const;
    /// Whether the level counts as failed for the exit code.
    bool LevelFailed(std::size_t levelIndex) const;
    std::string LevelLine(std::size_t levelIndex) const;

    std::vector<int> m_levels;
    std::vector<int> m_seeds;
    int m_jobs;
    PlayRun m_play;
    /// Every run in list order (a level's seeds in order), and the order they are taken in.
    std::vector<LevelRun> m_runs;
    /// Each level's runs: [first, last) of m_runs.
    std::vector<std::pair<std::size_t, std::size_t>> m_levelRuns;
    std::vector<std::size_t> m_takeOrder;
    std::vector<bool> m_reported;
    std::vector<std::optional<BoardBot::Summary>> m_results;
    std::size_t m_printed = 0;
};

} // namespace glimmer
