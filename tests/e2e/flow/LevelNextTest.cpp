/*
 * Plays the game binary three times in a row on one user folder to show that "--level next"
 * follows the saved progress. The suite's setup does all the runs and sorts their output into
 * static lists, player names apart from the other lines; the tests only read those lists, so they
 * can run in any order.
 */
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

/// Three headless runs on one fresh user folder: two bot runs of --level next, then one cut off by
/// --seconds in the middle of the third level.
class LevelNextTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_user = fs::temp_directory_path() / fmt::format("glimmerpop-e2e-flow-{}", ::getpid());
        fs::remove_all(s_user);
        // The order carries the story: the first win moves the save to level 2, the second run
        // plays that level, and the last has no bot and is stopped by the clock.
        for (const char* options : {"--level next --bot", "--level next --bot", "--level next --seconds 4"})
        {
            s_runs.push_back(Run(options));
        }
    }
    static void TearDownTestSuite() { fs::remove_all(s_user); }

    static std::vector<std::string> Run(const std::string& options)
    {
        const std::string command =
            fmt::format("'{}' --headless {} --print-state --seed 3 --data '{}' --user-data '{}' 2>/dev/null",
                        GLIMMERPOP_BINARY, options, GLIMMER_DATA_DIR, s_user.string());
        std::vector<std::string> lines;
        if (FILE* pipe = ::popen(command.c_str(), "r"))
        {
            std::string output;
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            {
                output += buffer;
            }
            // The status is 0 only for a normal exit with code 0. EXPECT is used because the fatal
            // ASSERT cannot return from a function that has a result.
            EXPECT_EQ(::pclose(pipe), 0) << options;
            std::istringstream stream(output);
            // The name's line stands apart: the runs below read the economy and the bot's lines.
            for (std::string line; std::getline(stream, line);)
            {
                if (line.starts_with("player_name="))
                {
                    s_names.push_back(line);
                    continue;
                }
                lines.push_back(line);
            }
        }
        return lines;
    }

    static inline fs::path s_user;
    static inline std::vector<std::vector<std::string>> s_runs;
    static inline std::vector<std::string> s_names;
};

TEST_F(LevelNextTest, TheBotWinsTheFirstSagaLevelThroughTheFlow)
{
    ASSERT_EQ(s_runs.size(), 3u);
    ASSERT_EQ(s_runs[0].size(), 2u);
    // Cut before " player_level", so the fields from there on are left out of the exact
    // comparison.
    EXPECT_EQ(s_runs[0][0].substr(0, s_runs[0][0].find(" player_level")), "coins=200 lives=5 saga_level=2 xp=100");
    EXPECT_TRUE(s_runs[0][0].ends_with("queued=1 linked=0")) << s_runs[0][0];
    EXPECT_TRUE(s_runs[0][1].starts_with("level=1 result=completed ")) << s_runs[0][1];
    EXPECT_NE(s_runs[0][1].find(" lives=5 saga_level=2 boosters="), std::string::npos) << s_runs[0][1];
}

TEST_F(LevelNextTest, EveryRunPrintsTheSameGeneratedPlayerName)
{
    ASSERT_EQ(s_names.size(), 3u);
    EXPECT_GT(s_names[0].size(), std::string("player_name=").size()) << s_names[0];
    EXPECT_EQ(s_names[1], s_names[0]);
    EXPECT_EQ(s_names[2], s_names[0]);
}

TEST_F(LevelNextTest, TheNextRunPlaysTheNextLevel)
{
    ASSERT_EQ(s_runs[1].size(), 2u);
    EXPECT_TRUE(s_runs[1][1].starts_with("level=2 ")) << s_runs[1][1];
}

TEST_F(LevelNextTest, ARunCutOffMidLevelKeepsTheLifeItTook)
{
    // Without the bot there is no "level=" result line, only the economy line.
    ASSERT_EQ(s_runs[2].size(), 1u);
    // The first run ended with five lives, and the level cut off here has taken one of them.
    EXPECT_NE(s_runs[2][0].find(" lives=4 "), std::string::npos) << s_runs[2][0];
}

} // namespace
