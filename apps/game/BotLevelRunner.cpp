/*
 * Plays the levels in this process or spreads them over forked workers, and prints their summary
 * lines in list order either way. Each worker claims the next index from a counter in shared
 * memory, plays that level and sends its index and line through one common pipe. The parent reads
 * the pipe, holds back lines that come early, and takes the workers' exit codes into its own at
 * the end.
 */
#include "BotLevelRunner.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <map>

#include <fmt/format.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace glimmer
{
namespace
{
/// Writes all of text to a file descriptor; a line shorter than the pipe's atomic size reaches the
/// reader whole even with several writers.
bool WriteAll(int fd, std::string_view text)
{
    // A write may take only part of the text, so the loop goes on with what is left.
    while (!text.empty())
    {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written <= 0)
        {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}
} // namespace

// A jobs count below 1 is raised to 1, which Run plays without workers.
BotLevelRunner::BotLevelRunner(std::vector<int> levels, int jobs, PlayLevel play)
    : m_levels(std::move(levels)), m_jobs(std::max(jobs, 1)), m_play(std::move(play))
{}

int BotLevelRunner::Run(std::FILE* out)
{
    const bool workers = m_jobs > 1 && m_levels.size() > 1;
    return workers ? RunInWorkers(out) : RunHere(out);
}

std::string BotLevelRunner::PlayAt(std::size_t index, bool& ended)
{
    const int level = m_levels[index];
    const std::optional<std::string> summary = m_play(level);
    ended = summary.has_value();
    return summary ? *summary : fmt::format("level={} result=unfinished", level);
}

int BotLevelRunner::RunHere(std::FILE* out)
{
    int code = 0;
    for (std::size_t i = 0; i < m_levels.size(); ++i)
    {
        bool ended = false;
        const std::string line = PlayAt(i, ended);
        std::fprintf(out, "%s\n", line.c_str());
        std::fflush(out);
        // Once the code is 1 it stays 1; a later level that ends does not clear it.
        code = ended ? code : 1;
    }
    return code;
}

int BotLevelRunner::RunInWorkers(std::FILE* out)
{
    // The next index to play, shared by the workers.
    void* shared =
        ::mmap(nullptr, sizeof(std::atomic<std::size_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    int pipeEnds[2];
    if (shared == MAP_FAILED || ::pipe(pipeEnds) != 0)
    {
        return RunHere(out);
    }
    auto* next = new (shared) std::atomic<std::size_t>(0);
    // Empties the buffer before the fork, so that no child holds a copy of unwritten text that
    // could come out twice.
    std::fflush(out);
    const int workers = std::min<int>(m_jobs, static_cast<int>(m_levels.size()));
    std::vector<pid_t> children;
    for (int w = 0; w < workers; ++w)
    {
        const pid_t child = ::fork();
        if (child == 0)
        {
            ::close(pipeEnds[0]);
            bool allEnded = true;
            // fetch_add hands out each index once, whichever worker asks first. With three levels
            // and two workers, the claims 0, 1 and 2 are played and the claims 3 and 4 end the two
            // loops.
            for (std::size_t i = next->fetch_add(1); i < m_levels.size(); i = next->fetch_add(1))
            {
                bool ended = false;
                const std::string line = PlayAt(i, ended);
                allEnded = allEnded && ended;
                if (!WriteAll(pipeEnds[1], fmt::format("{} {}\n", i, line)))
                {
                    ::_exit(1);
                }
            }
            ::_exit(allEnded ? 0 : 1);
        }
        // A failed fork adds no child; the workers that did start take over its share through the
        // common counter.
        if (child > 0)
        {
            children.push_back(child);
        }
    }
    ::close(pipeEnds[1]);

    // Lines arrive as levels end; each goes out once every line before it has.
    std::map<std::size_t, std::string> waiting;
    std::size_t printed = 0;
    std::string pending;
    char buffer[4096];
    for (ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer); got > 0;
         got = ::read(pipeEnds[0], buffer, sizeof buffer))
    {
        // A read can stop in the middle of a line; that part stays in pending until its newline
        // arrives.
        pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n'))
        {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            const std::size_t space = line.find(' ');
            std::size_t index = 0;
            std::from_chars(line.data(), line.data() + std::min(space, line.size()), index);
            waiting[index] = line.substr(std::min(space + 1, line.size()));
        }
        for (auto it = waiting.find(printed); it != waiting.end(); it = waiting.find(++printed))
        {
            std::fprintf(out, "%s\n", it->second.c_str());
            waiting.erase(it);
        }
        std::fflush(out);
    }
    ::close(pipeEnds[0]);
    // Fewer printed lines than levels means that some level's line never arrived.
    int code = printed == m_levels.size() ? 0 : 1;
    for (pid_t child : children)
    {
        int status = 0;
        ::waitpid(child, &status, 0);
        // A worker ended by a signal has no exit code of its own and counts as failed too.
        code = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? code : 1;
    }
    ::munmap(shared, sizeof(std::atomic<std::size_t>));
    return code;
}

} // namespace glimmer
