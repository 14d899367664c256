/*
 * Starts the game binary as a separate process and judges it by its exit status and what it wrote
 * to standard error. The suite's set-up does all the running once and parses the loader's lines
 * into shared static fields; the tests then only read those, so they can run in any order. A
 * failure in set-up shows up through the fields' starting values, such as an exit status of -1.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

/// One "[GameLoader] (frame) seconds: message" line of the run.
struct LoaderLine
{
    int frame;
    double seconds;
    std::string message;
};

/// Runs the game for the whole suite: headless, on a fresh user folder, with the backend stand-in
/// offline. A first short run makes the local user and caches the built-in configuration; the cache
/// is then made unreadable, so that the second run (40 simulated seconds) must take the built-in
/// configuration in its place. (The loader's relogin ladder is GameLoaderTest's.)
class HeadlessBootTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_root = fs::temp_directory_path() / fmt::format("glimmerpop-e2e-boot-{}", ::getpid());
        fs::remove_all(s_root);
        const fs::path user = s_root / "user";
        fs::create_directories(user / "ravovid");
        std::ofstream(user / "ravovid" / "ravovid.json") << R"({"offline": true})";
        // Each call overwrites its log file with standard error and discards standard output.
        // Paths are put in single quotes for the shell, so one containing a single quote would
        // break the command.
        const auto run = [&user](double seconds, const fs::path& log) {
            return std::system(
                fmt::format("'{}' --headless --seconds {} --data '{}' --user-data '{}' 2>'{}' >/dev/null",
                            GLIMMERPOP_BINARY, seconds, GLIMMER_DATA_DIR, user.string(), log.string())
                    .c_str());
        };
        run(1, s_root / "first.txt");
        // Looks through the user folder's entries for the cached configuration instead of assuming
        // the local user's folder name. The text "null" is well-formed JSON but no configuration
        // object. The flag records that a cache was really there to spoil.
        for (const fs::directory_entry& entry : fs::directory_iterator(user))
        {
            if (fs::exists(entry.path() / "appConfig.json"))
            {
                std::ofstream(entry.path() / "appConfig.json") << "null";
                s_cacheSpoiled = true;
            }
        }
        const fs::path log = s_root / "stderr.txt";
        s_exitStatus = run(40, log);
        std::ifstream file(log);
        std::stringstream text;
        text << file.rdbuf();
        s_stderr = text.str();
        // Searched for anywhere in a line, so a prefix does no harm. From "[GameLoader] (12) 0.20:
        // STARTED INITIALIZATION" it takes frame 12, 0.20 seconds and the rest as the message.
        const std::regex pattern(R"(\[GameLoader\] \((\d+)\) (\d+\.\d\d): (.*))");
        std::istringstream lines(s_stderr);
        for (std::string line; std::getline(lines, line);)
        {
            std::smatch match;
            if (std::regex_search(line, match, pattern))
            {
                s_loaderLines.push_back({std::stoi(match[1]), std::stod(match[2]), match[3]});
            }
        }
    }
    static void TearDownTestSuite() { fs::remove_all(s_root); }

    // The pointers refer into s_loaderLines and stay valid because nothing is added to it after
    // set-up.
    static std::vector<const LoaderLine*> LinesWith(std::string_view text)
    {
        std::vector<const LoaderLine*> found;
        for (const LoaderLine& line : s_loaderLines)
        {
            if (line.message.find(text) != std::string::npos)
            {
                found.push_back(&line);
            }
        }
        return found;
    }
    static std::size_t PositionOf(std::string_view text) { return s_stderr.find(text); }

    static inline fs::path s_root;
    static inline int s_exitStatus = -1;
    static inline bool s_cacheSpoiled = false;
    static inline std::string s_stderr;
    static inline std::vector<LoaderLine> s_loaderLines;
};

TEST_F(HeadlessBootTest, RunEndsNormally)
{
    EXPECT_TRUE(s_cacheSpoiled);
    EXPECT_EQ(s_exitStatus, 0) << s_stderr;
    // 40 seconds at 60 frames each make 2400, so the run lasted its full time.
    EXPECT_NE(PositionOf("glimmerpop: stopped after 2400 frames"), std::string::npos);
}

TEST_F(HeadlessBootTest, LoaderWakesInSceneOneAfterTheBootSceneWaitedAFrame)
{
    ASSERT_FALSE(s_loaderLines.empty()) << s_stderr;
    EXPECT_GE(s_loaderLines.front().frame, 1);
    EXPECT_LT(s_loaderLines.front().seconds, 0.5);
}

TEST_F(HeadlessBootTest, SaveDataStartsFirstAndEveryPassCompletes)
{
    // The back-reference demands equal numbers on both sides of the slash: "5/5" counts as
    // complete, "4/5" does not.
    const std::regex complete(R"(COMPLETED .+: (\d+)/\1$)");
    // Stays at -1 until the first pass starts, so earlier lines are ignored; from then on it
    // indexes both vectors, which grow together.
    int pass = -1;
    std::vector<std::vector<std::string>> starts;
    std::vector<int> completions;
    for (const LoaderLine& line : s_loaderLines)
    {
        if (line.message == "STARTED INITIALIZATION")
        {
            ++pass;
            starts.emplace_back();
            completions.push_back(0);
        }
        else if (pass >= 0 && line.message.starts_with("START Initialize "))
        {
            // 17 is the length of "START Initialize " with its trailing space, which leaves just
            // the name.
            starts[pass].push_back(line.message.substr(17));
        }
        else if (pass >= 0 && std::regex_search(line.message, complete))
        {
            ++completions[pass];
        }
    }
    ASSERT_EQ(starts.size(), 1u) << s_stderr;
    for (std::size_t i = 0; i < starts.size(); ++i)
    {
        // Has to stop the test here, as front() on an empty vector is undefined.
        ASSERT_FALSE(starts[i].empty()) << "pass " << i + 1;
        EXPECT_EQ(starts[i].front(), "Vantu::IO::UserPrefs") << "pass " << i + 1;
        EXPECT_EQ(completions[i], 1) << "pass " << i + 1;
    }
}

// Offline, an unreadable cached configuration gives way to the built-in one: the first pass
// completes, and no relogin or network error follows.
TEST_F(HeadlessBootTest, AnUnreadableCachedConfigurationGivesWayToTheBuiltInOne)
{
    ASSERT_EQ(LinesWith("STARTED INITIALIZATION").size(), 1u) << s_stderr;
    EXPECT_EQ(LinesWith("COMPLETED INITIALIZATION").size(), 1u);
    EXPECT_NE(PositionOf("Failed to deserialize cached appConfig.json; using the built-in configuration"),
              std::string::npos);
    EXPECT_TRUE(LinesWith("DOESN'T HAVE APPCONFIG").empty());
    EXPECT_TRUE(LinesWith("RELOGIN ATTEMPT").empty());
    EXPECT_TRUE(LinesWith("Vantu::IO::UserPrefs IS NOT INIT!").empty());
    EXPECT_EQ(PositionOf("[ErrorHandler] Network error"), std::string::npos);
}

TEST_F(HeadlessBootTest, QuitResetsTheSaveData)
{
    EXPECT_FALSE(LinesWith("Reset Vantu::IO::UserPrefs").empty());
}

} // namespace
