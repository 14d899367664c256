#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// A player on level 1 goes from the splash straight into it, so each run cut off mid-level keeps the
// life that level took. The backend stand-in serves no configuration here: logged in, the cached
// (built-in) one, and no game-server sync without a fetched one.
constexpr std::array<std::string_view, 2> RUN_ENDS = {"coins=200 lives=4 saga_level=1 xp=0 player_level=0 bundles=0 "
                                                      "logged_in=1 config=Cached sync=Failed queued=0 linked=0",
                                                      "coins=200 lives=3 saga_level=1 xp=0 player_level=0 bundles=0 "
                                                      "logged_in=1 config=Cached sync=Failed queued=0 linked=0"};

/// Two headless runs of 2 simulated seconds on one fresh user folder, for the whole suite.
class EconomyRunTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_root = fs::temp_directory_path() / fmt::format("glimmerpop-e2e-economy-{}", ::getpid());
        fs::remove_all(s_root);
        fs::create_directories(s_root);
        for (int run = 0; run < 2; ++run)
        {
            const fs::path out = s_root / fmt::format("stdout{}.txt", run);
            const std::string command =
                fmt::format("'{}' --headless --seconds 2 --print-state --data '{}' --user-data '{}' 2>/dev/null >'{}'",
                            GLIMMERPOP_BINARY, GLIMMER_DATA_DIR, (s_root / "user").string(), out.string());
            s_exitStatus.push_back(std::system(command.c_str()));
            std::ifstream file(out);
            std::stringstream text;
            text << file.rdbuf();
            s_stdout.push_back(text.str());
        }
    }
    static void TearDownTestSuite() { fs::remove_all(s_root); }

    static std::string LastLine(const std::string& text)
    {
        std::string last;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
        {
            if (!line.empty())
            {
                last = line;
            }
        }
        return last;
    }

    static inline fs::path s_root;
    static inline std::vector<int> s_exitStatus;
    static inline std::vector<std::string> s_stdout;
};

TEST_F(EconomyRunTest, FirstStartPrintsTheInitialEconomyLessTheFirstLevelsLifeAndTheNextRunReadsIt)
{
    ASSERT_EQ(s_stdout.size(), 2u);
    for (std::size_t run = 0; run < 2; ++run)
    {
        EXPECT_EQ(s_exitStatus[run], 0) << "run " << run + 1;
        EXPECT_EQ(LastLine(s_stdout[run]), RUN_ENDS[run]) << "run " << run + 1;
    }
}

TEST_F(EconomyRunTest, QuitLeavesOneEncryptedSaveFile)
{
    std::vector<fs::path> saves;
    for (const auto& entry : fs::recursive_directory_iterator(s_root / "user"))
    {
        if (entry.path().filename() == "prefs.json")
        {
            saves.push_back(entry.path());
        }
    }
    ASSERT_EQ(saves.size(), 1u);
    std::ifstream file(saves.front(), std::ios::binary);
    std::string header(2, '\0');
    file.read(header.data(), 2);
    EXPECT_EQ(header, "EN");
}

} // namespace
