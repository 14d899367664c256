#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include <fmt/format.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

/// Standard output of one headless bot run of the game binary.
std::string RunBot(int level, int seed)
{
    const fs::path user = fs::temp_directory_path() / fmt::format("glimmerpop-e2e-board-{}-{}", ::getpid(), seed);
    fs::remove_all(user);
    const std::string command = fmt::format("'{}' --headless --level {} --bot --seed {} --data '{}' --user-data '{}' 2>/dev/null",
                                            GLIMMERPOP_BINARY, level, seed, GLIMMER_DATA_DIR, user.string());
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

TEST(BotCommandLine, PrintsOneSummaryLineAndTheSameSeedPrintsTheSameLine)
{
    const std::string first = RunBot(2, 17);
    const std::regex summary(
        R"(level=2 result=(completed|out_of_moves) moves=\d+ goals_left=\d+ frames=\d+ seconds=\d+\.\d\d\n)");
    EXPECT_TRUE(std::regex_match(first, summary)) << first;
    EXPECT_EQ(RunBot(2, 17), first);
}

} // namespace
