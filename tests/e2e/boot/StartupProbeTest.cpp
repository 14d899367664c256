#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

/// Runs the game headless, offline, on a fresh user folder with the arguments (a task among them);
/// answers its standard error.
std::string RunGame(const fs::path& root, const std::string& arguments)
{
    const fs::path user = root / "user";
    fs::remove_all(user);
    fs::create_directories(user / "ravovid");
    std::ofstream(user / "ravovid" / "ravovid.json") << R"({"offline": true})";
    const std::string command = fmt::format("'{}' --headless {} --data '{}' --user-data '{}' 2>&1 >/dev/null",
                                            GLIMMERPOP_BINARY, arguments, GLIMMER_DATA_DIR, user.string());
    std::string errors;
    if (FILE* pipe = ::popen(command.c_str(), "r"))
    {
        char buffer[1024];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        {
            errors += buffer;
        }
        ::pclose(pipe);
    }
    return errors;
}

class StartupProbeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() / fmt::format("glimmerpop-e2e-startup-{}", ::getpid());
        fs::remove_all(m_root);
    }
    void TearDown() override { fs::remove_all(m_root); }

    fs::path m_root;
};

// A new player goes from the splash into the first level: the map is not reached in the run.
TEST_F(StartupProbeTest, PrintsOneLineOnlyWhenAskedAndNoneForAMapNeverReached)
{
    const std::regex line(R"(glimmerpop: startup first_frame_s=([0-9]+\.[0-9]{3}) interactive_map_s=none\n)");
    const std::string asked = RunGame(m_root, "--seconds 3 --print-startup");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(asked, match, line)) << asked;
    EXPECT_EQ(asked.find("glimmerpop: startup", static_cast<std::size_t>(match.position(0)) + 1), std::string::npos)
        << "one line a run";
    EXPECT_LT(std::stod(match[1].str()), 60.0);

    EXPECT_EQ(RunGame(m_root, "--seconds 1").find("glimmerpop: startup"), std::string::npos);
}

} // namespace
