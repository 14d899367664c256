/*
 * Spreads the levels and seeds into one flat list of runs, plays them and prints one line per
 * level in list order. The runs are played one after another in this process, or by forked workers
 * that claim places in the take order through a counter in shared memory. A worker sends each
 * outcome as a text line through a pipe, and the parent decodes it into the same tables that the
 * in-process path fills. Printing reads only those tables, so both paths share it.
 */
#include "bot/BotLevelRunner.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <numeric>

#include <fmt/format.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bot/SeedSweep.h"

namespace glimmer
{
namespace
{
/// Writes all of text to a file descriptor; a line shorter than the pipe's atomic size reaches the
/// reader whole even with several writers.
bool WriteAll(int fd, std::string_view text)
{
    while (!text.empty())
    {
        // A write may take only part of the text, so the loop sends the rest; a result of zero or
        // less ends it as a failure.
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written <= 0)
        {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

/// A run that did not end.
constexpr std::string_view NO_SUMMARY = "-";
} // namespace

BotLevelRunner::BotLevelRunner(std::vector<int> levels, std::vector<int> seeds, int jobs, PlayRun play,
                               ExpectedCost expectedCost)
    : m_levels(std::move(levels)), m_seeds(std::move(seeds)), m_jobs(std::max(jobs, 1)), m_play(std::move(play))
{
    // Levels 7 and 9 with seeds 1, 2 and 3 give runs 0 to 5, and the level ranges [0, 3) and [3,
    // 6). Without seeds each level gets a single run.
    for (std::size_t level = 0; level < m_levels.size(); ++level)
    {
        const std::size_t first = m_runs.size();
        if (m_seeds.empty())
        {
            m_runs.push_back({level, std::nullopt});
        }
        for (int seed : m_seeds)
        {
            m_runs.push_back({level, seed});
        }
        m_levelRuns.emplace_back(first, m_runs.size());
    }
    // Reported and result are kept apart because a run can report that it did not end, which
    // leaves its result empty.
    m_reported.assign(m_runs.size(), false);
    m_results.assign(m_runs.size(), std::nullopt);
    m_takeOrder.resize(m_runs.size());
    std::iota(m_takeOrder.begin(), m_takeOrder.end(), std::size_t{0});
    if (expectedCost)
    {
        std::vector<double> costs;
        for (int level : m_levels)
        {
            costs.push_back(expectedCost(level));
        }
        // The longest runs first, so that no long one starts last while the other workers idle.
        std::stable_sort(m_takeOrder.begin(), m_takeOrder.end(), [&](std::size_t a, std::size_t b) {
            // The sort is stable, so runs of equal cost stay in list order: costs 5 and 20 with
            // two seeds each give the order 2, 3, 0, 1.
            return costs[m_runs[a].levelIndex] > costs[m_runs[b].levelIndex];
        });
    }
}

int BotLevelRunner::Run(std::FILE* out)
{
    const bool workers = m_jobs > 1 && m_runs.size() > 1;
    return workers ? RunInWorkers(out) : RunHere(out);
}

std::string BotLevelRunner::SpeedLine(std::chrono::steady_clock::time_point since) const
{
    double simulated = 0.0;
    for (const std::optional<BoardBot::Summary>& result : m_results)
    {
        simulated += result ? result->seconds : 0.0;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
    return fmt::format("speed={:.0f}x simulated_s={:.2f} wall_s={:.3f} runs={} jobs={}",
                       wall > 0.0 ? simulated / wall : 0.0, simulated, wall, m_runs.size(), m_jobs);
}

std::string BotLevelRunner::LevelLine(std::size_t levelIndex) const
{
    const int level = m_levels[levelIndex];
    const auto [first, last] = m_levelRuns[levelIndex];
    if (m_seeds.empty())
    {
        return m_results[first] ? BoardBot::FormatSummary(*m_results[first])
                                : fmt::format("level={} result=unfinished", level);
    }
    std::vector<BoardBot::Summary> runs;
    for (std::size_t run = first; run < last; ++run)
    {
        runs.push_back(m_results[run].value_or(BoardBot::Summary{level, "unfinished"}));
    }
    return SeedSweep::Format(level, runs);
}

bool BotLevelRunner::LevelReported(std::size_t levelIndex) const
{
    const auto [first, last] = m_levelRuns[levelIndex];
    return std::all_of(m_reported.begin() + static_cast<std::ptrdiff_t>(first),
                       m_reported.begin() + static_cast<std::ptrdiff_t>(last), [](bool reported) { return reported; });
}

bool BotLevelRunner::LevelFailed(std::size_t levelIndex) const
{
    // Without seeds a reported run that has no summary fails the level; in a sweep only a run that
    // never reported does.
    return !LevelReported(levelIndex) || (m_seeds.empty() && !m_results[m_levelRuns[levelIndex].first]);
}

void BotLevelRunner::PrintReady(std::FILE* out, bool all)
{
    // m_printed outlives the call, so each line is printed once and a later call goes on from the
    // first level still waiting.
    for (; m_printed < m_levels.size() && (all || LevelReported(m_printed)); ++m_printed)
    {
        std::fprintf(out, "%s\n", LevelLine(m_printed).c_str());
    }
    std::fflush(out);
}

int BotLevelRunner::RunHere(std::FILE* out)
{
    for (std::size_t run = 0; run < m_runs.size(); ++run)
    {
        m_results[run] = m_play(m_levels[m_runs[run].levelIndex], m_runs[run].seed);
        m_reported[run] = true;
        PrintReady(out, false);
    }
    int code = 0;
    for (std::size_t level = 0; level < m_levels.size(); ++level)
    {
        code = LevelFailed(level) ? 1 : code;
    }
    return code;
}

std::string BotLevelRunner::Encode(std::size_t run) const
{
    return fmt::format("{} {}\n", run, m_results[run] ? BoardBot::FormatSummary(*m_results[run]) : NO_SUMMARY);
}

void BotLevelRunner::Decode(std::string_view line)
{
    const std::size_t space = line.find(' ');
    std::size_t run = 0;
    // With no space in the line, the minimum keeps the parse inside the text, and the check below
    // then drops the line.
    const auto [end, failure] = std::from_chars(line.data(), line.data() + std::min(space, line.size()), run);
    if (failure != std::errc() || space == std::string_view::npos || run >= m_runs.size())
    {
        return;
    }
    // A line such as "3 -" marks run 3 as reported while its result stays empty, since the dash
    // does not parse as a summary.
    m_reported[run] = true;
    m_results[run] = BoardBot::ParseSummary(line.substr(space + 1));
}

int BotLevelRunner::RunInWorkers(std::FILE* out)
{
    // The next place in the take order, shared by the workers.
    void* shared =
        ::mmap(nullptr, sizeof(std::atomic<std::size_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    int pipeEnds[2];
    // The mapping and the pipe must exist before the forks, as the children inherit them; if
    // either cannot be had, the runs are played in this process.
    if (shared == MAP_FAILED || ::pipe(pipeEnds) != 0)
    {
        return RunHere(out);
    }
    auto* next = new (shared) std::atomic<std::size_t>(0);
    // Text still in these buffers would be copied into every child and could come out more than
    // once.
    std::fflush(out);
    std::fflush(stderr);
    const int workers = std::min<int>(m_jobs, static_cast<int>(m_runs.size()));
    std::vector<pid_t> children;
    for (int w = 0; w < workers; ++w)
    {
        const pid_t child = ::fork();
        if (child == 0)
        {
            ::close(pipeEnds[0]);
            // fetch_add hands each place to one worker only. With three runs and two workers, they
            // take 0 and 1, the first to finish takes 2, and the next claims are past the end.
            for (std::size_t i = next->fetch_add(1); i < m_takeOrder.size(); i = next->fetch_add(1))
            {
                const std::size_t run = m_takeOrder[i];
                // This fills only the child's own copy of the table; the parent learns of the
                // outcome through the pipe.
                m_results[run] = m_play(m_levels[m_runs[run].levelIndex], m_runs[run].seed);
                if (!WriteAll(pipeEnds[1], Encode(run)))
                {
                    ::_exit(1);
                }
            }
            ::_exit(0);
        }
        if (child > 0)
        {
            children.push_back(child);
        }
    }
    ::close(pipeEnds[1]);

    // Outcomes arrive as runs end; a level's line goes out once its runs and every level before
    // it have reported.
    std::string pending;
    char buffer[4096];
    // The read returns 0 once every write end is closed, which is why the parent closed its own
    // after forking.
    for (ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer); got > 0;
         got = ::read(pipeEnds[0], buffer, sizeof buffer))
    {
        pending.append(buffer, static_cast<std::size_t>(got));
        // One read can bring several lines or part of one; an incomplete tail stays in pending for
        // the next read.
        for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n'))
        {
            Decode(std::string_view(pending).substr(0, end));
            pending.erase(0, end + 1);
        }
        PrintReady(out, false);
    }
    ::close(pipeEnds[0]);
    int code = 0;
    for (pid_t child : children)
    {
        int status = 0;
        ::waitpid(child, &status, 0);
        // A worker that was killed or left with a nonzero code makes the whole run answer 1.
        code = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? code : 1;
    }
    ::munmap(shared, sizeof(std::atomic<std::size_t>));
    for (std::size_t level = 0; level < m_levels.size(); ++level)
    {
        code = LevelFailed(level) ? 1 : code;
    }
    // A run lost with a crashed worker still gets its level's line, as unfinished.
    PrintReady(out, true);
    return code;
}

} // namespace glimmer
