#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <unistd.h>

#include "level/data/LevelPackStore.h"

namespace
{
namespace fs = std::filesystem;

/// Standard output of one headless bot run of the game binary with the given options after --bot.
std::string RunBot(const std::string& options, int seed)
{
    const fs::path user = fs::temp_directory_path() / fmt::format("glimmerpop-e2e-board-{}-{}", ::getpid(), seed);
    fs::remove_all(user);
    const std::string command = fmt::format("'{}' --headless --bot {} --seed {} --data '{}' --user-data '{}' 2>/dev/null",
                                            GLIMMERPOP_BINARY, options, seed, GLIMMER_DATA_DIR, user.string());
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r"))
    {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            output += buffer;
        EXPECT_EQ(::pclose(pipe), 0);
    }
    fs::remove_all(user);
    return output;
}

/// The output without its wall-clock times, which differ from run to run.
std::string WithoutWallTimes(const std::string& output)
{
    return std::regex_replace(output, std::regex(R"( wall_ms=\d+)"), "");
}

std::vector<std::string> Lines(const std::string& output)
{
    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

int BuiltInLevelCount()
{
    VurOzaCore::LevelPackStore store(GLIMMER_DATA_DIR);
    return store.TryProcessLevelAssets() ? store.TotalLevelCount() : 0;
}

TEST(BotCommandLine, PrintsOneSummaryLineAndTheSameSeedPrintsTheSameLine)
{
    const std::string first = RunBot("--level 2", 17);
    const std::regex summary(R"(level=2 result=(completed|out_of_moves) moves=\d+ goals_left=\d+ frames=\d+ )"
                             R"(seconds=\d+\.\d\d fell_out=\d+ wall_ms=\d+\n)");
    EXPECT_TRUE(std::regex_match(first, summary)) << first;
    EXPECT_EQ(WithoutWallTimes(RunBot("--level 2", 17)), WithoutWallTimes(first));
}

TEST(BotCommandLine, PlaysAListInItsOrderAndWorkersPrintTheSameLines)
{
    const std::string alone = RunBot("--level 3,1-2", 23);
    const std::vector<std::string> lines = Lines(alone);
    ASSERT_EQ(lines.size(), 3u) << alone;
    EXPECT_TRUE(lines[0].starts_with("level=3 ")) << alone;
    EXPECT_TRUE(lines[1].starts_with("level=1 ")) << alone;
    EXPECT_TRUE(lines[2].starts_with("level=2 ")) << alone;
    EXPECT_EQ(WithoutWallTimes(RunBot("--level 3,1-2 --jobs 2", 23)), WithoutWallTimes(alone));
}

TEST(BotCommandLine, NoBallFallsOutOfABuiltInLevelInTwentySeededRuns)
{
    const int levels = BuiltInLevelCount();
    ASSERT_GT(levels, 0);
    // Any ending counts here (a board without a touching pair still sticks until it is shuffled);
    // what matters is that the spawner never had to bring a ball back from below.
    const std::regex line(R"(level=(\d+) result=\w+ moves=\d+ goals_left=\d+ frames=\d+ )"
                          R"(seconds=\d+\.\d\d fell_out=0 wall_ms=\d+)");
    for (int seed = 1; seed <= 20; ++seed)
    {
        const std::vector<std::string> lines = Lines(RunBot(fmt::format("--level 1-{} --jobs 6", levels), seed));
        ASSERT_EQ(static_cast<int>(lines.size()), levels) << "seed " << seed;
        for (int i = 0; i < levels; ++i)
        {
            std::smatch match;
            EXPECT_TRUE(std::regex_match(lines[static_cast<std::size_t>(i)], match, line) &&
                        match[1] == std::to_string(i + 1))
                << "seed " << seed << ": " << lines[static_cast<std::size_t>(i)];
        }
    }
}

} // namespace
