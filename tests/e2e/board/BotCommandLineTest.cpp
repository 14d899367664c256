/*
 * Starts the game binary as a child process and checks its exit status and the exact form of what
 * it prints. The tests go through RunGame, directly or by way of RunBot, which adds the bot and a
 * seed and expects success. Regular expressions pin the printed fields, and wall-clock times are
 * cut out before two runs are compared. The number of built-in levels is read from the packs
 * themselves, so the expectations follow the data.
 */
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "level/data/LevelPackStore.h"

namespace
{
namespace fs = std::filesystem;

struct GameRun
{
    // Stays -1 when the process could not be started or did not exit normally.
    int status = -1;
    std::string output;
};

/// One headless run of the game binary with a fresh user folder; `output` is its standard output,
/// or its standard error with `errors`.
GameRun RunGame(const std::string& arguments, bool errors = false)
{
    // The process id keeps test processes that run side by side out of each other's folder. The
    // folder is removed before and after the run, so no saved progress carries over.
    const fs::path user = fs::temp_directory_path() / fmt::format("glimmerpop-e2e-board-{}", ::getpid());
    fs::remove_all(user);
    // The order of the redirections matters: "2>&1 >/dev/null" first points standard error at the
    // pipe and then drops standard output; the other way round both would be dropped. The
    // arguments go to the shell as they are, so a caller has to quote paths in them.
    const std::string command =
        fmt::format("'{}' --headless {} --data '{}' --user-data '{}' {}", GLIMMERPOP_BINARY, arguments,
                    GLIMMER_DATA_DIR, user.string(), errors ? "2>&1 >/dev/null" : "2>/dev/null");
    GameRun run;
    if (FILE* pipe = ::popen(command.c_str(), "r"))
    {
        // A line longer than 255 characters arrives in pieces, which the appending joins again.
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        {
            run.output += buffer;
        }
        // pclose waits for the process and returns a wait status, not the exit code, so the code
        // has to be taken out of it.
        const int status = ::pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::remove_all(user);
    return run;
}

/// Standard output of one headless bot run of the game binary with the given options after --bot.
std::string RunBot(const std::string& options, int seed)
{
    GameRun run = RunGame(fmt::format("--bot {} --seed {}", options, seed));
    // An expectation rather than an assertion, since ASSERT_EQ cannot be used in a function that
    // returns a value. The output is returned after a failure too.
    EXPECT_EQ(run.status, 0);
    return run.output;
}

/// The output without its wall-clock times, which differ from run to run.
std::string WithoutWallTimes(const std::string& output)
{
    // The space before the field goes with it: "fell_out=0 wall_ms=12 lives=3" becomes "fell_out=0
    // lives=3".
    return std::regex_replace(output, std::regex(R"( wall_ms=\d+)"), "");
}

std::vector<std::string> Lines(const std::string& output)
{
    std::vector<std::string> lines;
    std::istringstream stream(output);
    // The line end is dropped and a final one adds no empty entry, so "a\nb\n" gives two lines.
    for (std::string line; std::getline(stream, line);)
    {
        lines.push_back(line);
    }
    return lines;
}

TEST(BotCommandLine, PrintsOneSummaryLineAndTheSameSeedPrintsTheSameLine)
{
    const std::string first = RunBot("--level 2", 17);
    // regex_match has to cover the whole output, so a second line or an extra field such as
    // power_ups fails here.
    const std::regex summary(R"(level=2 result=(completed|out_of_moves) moves=\d+ goals_left=\d+ frames=\d+ )"
                             R"(seconds=\d+\.\d\d fell_out=\d+ wall_ms=\d+ lives=\d+ saga_level=\d+ boosters=\d+\n)");
    EXPECT_TRUE(std::regex_match(first, summary)) << first;
    EXPECT_EQ(WithoutWallTimes(RunBot("--level 2", 17)), WithoutWallTimes(first));
}

/// The number of levels the built-in packs hold.
int BuiltInLevelCount()
{
    VurOzaCore::LevelPackStore store(GLIMMER_DATA_DIR);
    // 0 when the packs cannot be processed. Tests that play levels by this count first assert that
    // it is above 0, or they could pass without playing.
    return store.TryProcessLevelAssets() ? store.TotalLevelCount() : 0;
}

struct MissingLevel
{
    // Becomes part of the test's name, so it has to be a unique word without spaces or dashes.
    const char* name;
    std::string level;
    std::string error;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter, so it has
// to stay in the namespace of MissingLevel.
void PrintTo(const MissingLevel& missing, std::ostream* out)
{
    *out << "--level " << missing.level;
}

class BotCommandLineMissingLevel : public testing::TestWithParam<MissingLevel>
{};

// A number past the packs or not a level number at all ends the run before it starts, with one line
// that says why.
TEST_P(BotCommandLineMissingLevel, RefusesWithOneErrorLineAndAFailingStatus)
{
    const GameRun run = RunGame(fmt::format("--level {} --bot --seed 7", GetParam().level), true);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "glimmerpop: " + GetParam().error + "\n");
}

std::string PastThePacks(int level)
{
    return fmt::format("there is no built-in level {}: the built-in levels are 1 to {}", level, BuiltInLevelCount());
}

std::string NotALevelNumber(const char* text)
{
    return fmt::format(
        "--level needs level numbers of 1 or more, or ranges like 1-12, not '{}' (glimmerpop --help lists the options)",
        text);
}

// With N built-in levels the first case asks for N + 1. The case of 1000 holds as long as the
// packs have fewer levels than that.
INSTANTIATE_TEST_SUITE_P(Levels, BotCommandLineMissingLevel,
                         testing::Values(MissingLevel{"OnePastTheLast", std::to_string(BuiltInLevelCount() + 1),
                                                      PastThePacks(BuiltInLevelCount() + 1)},
                                         MissingLevel{"FarPastTheLast", "1000", PastThePacks(1000)},
                                         MissingLevel{"Zero", "0", NotALevelNumber("0")},
                                         MissingLevel{"Negative", "-1", NotALevelNumber("-1")},
                                         MissingLevel{"NotANumber", "two", NotALevelNumber("two")}),
                         [](const testing::TestParamInfo<MissingLevel>& param) { return param.param.name; });

TEST(BotCommandLine, TheLastBuiltInLevelPlays)
{
    const int last = BuiltInLevelCount();
    ASSERT_GT(last, 0);
    const std::string line = RunBot(fmt::format("--level {}", last), 7);
    EXPECT_TRUE(line.starts_with(fmt::format("level={} result=", last))) << line;
}

TEST(BotCommandLine, PowerUpsAreOffByDefaultAndCountedWhenOn)
{
    // Both runs use the same level and seed, so the option is the only difference between them.
    const std::string plain = RunBot("--level 2", 17);
    const std::string with = RunBot("--level 2 --power-ups", 17);
    EXPECT_EQ(plain.find("power_ups="), std::string::npos) << plain;
    EXPECT_TRUE(std::regex_search(with, std::regex(R"( boosters=\d+ power_ups=\d+\n$)"))) << with;
    EXPECT_NE(RunGame("--help").output.find("--power-ups"), std::string::npos);
}

class LevelScreenshot : public ::testing::TestWithParam<int>
{};

TEST_P(LevelScreenshot, ShowsTheLevelAfterThreeSeconds)
{
    const fs::path shot =
        fs::temp_directory_path() / fmt::format("glimmerpop-e2e-level{}-{}.png", GetParam(), ::getpid());
    // A picture left from before would satisfy the check below, so it is removed first.
    fs::remove(shot);
    const GameRun run = RunGame(fmt::format("--level {} --screenshot '{}' --seconds 3", GetParam(), shot.string()));
    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(fs::exists(shot));
    EXPECT_GT(fs::file_size(shot), 10000u) << "more than an empty frame";
    fs::remove(shot);
}

// The end of a Range is left out: this plays levels 13 to 23.
INSTANTIATE_TEST_SUITE_P(LevelObjectLevels, LevelScreenshot, ::testing::Range(13, 24));

TEST(BotCommandLine, SeedsSumEachLevelUpInOneLine)
{
    const GameRun run = RunGame("--bot --level 1,13 --seeds 1-3");
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> lines = Lines(run.output);
    ASSERT_EQ(lines.size(), 2u) << run.output;
    // Seeds 1-3 make three runs of each level, so at most 3 can be completed, and the six runs
    // give two lines.
    const std::regex line(R"(level=(\d+) runs=3 completed=[0-3] moves_median=\d+ moves_max=\d+)");
    std::smatch match;
    EXPECT_TRUE(std::regex_match(lines[0], match, line) && match[1] == "1") << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], match, line) && match[1] == "13") << lines[1];
}

TEST(BotCommandLine, PlaysAListInItsOrderAndWorkersPrintTheSameLines)
{
    // Level 3 comes before the range 1-2, so a sorted list would be noticed.
    const std::string alone = RunBot("--level 3,1-2", 23);
    const std::vector<std::string> lines = Lines(alone);
    ASSERT_EQ(lines.size(), 3u) << alone;
    EXPECT_TRUE(lines[0].starts_with("level=3 ")) << alone;
    EXPECT_TRUE(lines[1].starts_with("level=1 ")) << alone;
    EXPECT_TRUE(lines[2].starts_with("level=2 ")) << alone;
    EXPECT_EQ(WithoutWallTimes(RunBot("--level 3,1-2 --jobs 2", 23)), WithoutWallTimes(alone));
}

TEST(BotCommandLine, AListEndsWithItsSpeedOnStandardError)
{
    // Two levels with two seeds each make the runs=4 that the pattern asks for.
    const GameRun run = RunGame("--bot --level 2,1 --seeds 1-2 --jobs 2", true);
    EXPECT_EQ(run.status, 0);
    const std::regex speed(R"((^|\n)glimmerpop: speed=\d+x simulated_s=\d+\.\d\d wall_s=\d+\.\d{3} runs=4 jobs=2\n)");
    // Shows the last 400 characters at most; the minimum keeps the subtraction from wrapping below
    // zero on shorter output.
    EXPECT_TRUE(std::regex_search(run.output, speed))
        << run.output.substr(run.output.size() - std::min<std::size_t>(run.output.size(), 400));
}

// Twenty seeds in four groups, so the runs share the machine's cores with the rest of the suite.
class BotCommandLineSeeds : public ::testing::TestWithParam<int>
{};

TEST_P(BotCommandLineSeeds, NoBallFallsOutOfABuiltInLevel)
{
    const int levels = BuiltInLevelCount();
    ASSERT_GT(levels, 0);
    // Any ending counts here (a board without a touching pair still sticks until it is shuffled);
    // what matters is that the spawner never had to bring a ball back from below.
    const std::regex line(R"(level=(\d+) result=\w+ moves=\d+ goals_left=\d+ frames=\d+ )"
                          R"(seconds=\d+\.\d\d fell_out=0 wall_ms=\d+ lives=\d+ saga_level=\d+ boosters=\d+)");
    // Each parameter is the first of five seeds: 6 plays 6 to 10. The values in the instantiation
    // are therefore five apart, and both have to change together.
    for (int seed = GetParam(); seed < GetParam() + 5; ++seed)
    {
        const std::vector<std::string> lines = Lines(RunBot(fmt::format("--level 1-{} --jobs 3", levels), seed));
        // Checked before the loop, which indexes one line for each level.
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

INSTANTIATE_TEST_SUITE_P(TwentySeeds, BotCommandLineSeeds, ::testing::Values(1, 6, 11, 16));

} // namespace
