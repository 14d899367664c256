#include <cstdio>
#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// Under "ulimit -f 0" every write to a file fails; the game must log it and end its run normally.
// Its log goes to a pipe, which the limit does not cover.
TEST(FileSizeLimitTest, WritesPastTheLimitFailAndAreLoggedInsteadOfEndingTheRun)
{
    const fs::path root = fs::temp_directory_path() / fmt::format("glimmerpop-e2e-fsize-{}", ::getpid());
    fs::remove_all(root);
    fs::create_directories(root);
    const std::string command = fmt::format(
        "sh -c \"ulimit -f 0 && exec '{}' --headless --seconds 3 --data '{}' --user-data '{}'\" 2>&1 >/dev/null",
        GLIMMERPOP_BINARY, GLIMMER_DATA_DIR, (root / "user").string());
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    {
        output.append(buffer, count);
    }
    const int status = ::pclose(pipe);
    fs::remove_all(root);

    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("File too large"), std::string::npos) << output;
}

} // namespace
