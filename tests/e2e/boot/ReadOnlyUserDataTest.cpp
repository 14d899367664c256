#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "support/TempFolder.h"

namespace
{

namespace fs = std::filesystem;

/// The game on a user data folder that cannot be written (the injected fault: the machine runs as
/// root, so permissions do not fail), with the backend stand-in offline.
class ReadOnlyUserDataTest : public ::testing::Test
{
protected:
    ReadOnlyUserDataTest()
    {
        fs::create_directories(User() / "ravovid");
        std::ofstream(User() / "ravovid" / "ravovid.json") << R"({"offline": true})";
    }

    fs::path User() const { return m_root.Path() / "user"; }

    /// Runs the game headless for `seconds` and answers its exit status and standard error.
    std::pair<int, std::string> Run(double seconds, bool readOnly) const
    {
        const fs::path log = m_root.Path() / "stderr.txt";
        const int status =
            std::system(fmt::format("{}'{}' --headless --seconds {} --data '{}' --user-data '{}' "
                                    "2>'{}' >/dev/null",
                                    readOnly ? "GLIMMERPOP_FAULT_USER_DATA_READ_ONLY=1 " : "", GLIMMERPOP_BINARY,
                                    seconds, GLIMMER_DATA_DIR, User().string(), log.string())
                            .c_str());
        std::ifstream file(log);
        std::stringstream text;
        text << file.rdbuf();
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
    }

    /// The bytes of the one local user's save.
    std::string SaveBytes() const
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(User()))
        {
            if (fs::exists(entry.path() / "prefs.json"))
            {
                std::ifstream file(entry.path() / "prefs.json", std::ios::binary);
                std::stringstream bytes;
                bytes << file.rdbuf();
                return bytes.str();
            }
        }
        return {};
    }

    support::TempFolder m_root;
};

// The player's save stays as it was, the disk-error popup stops the boot instead of a splash that
// waits for ever, and the next start on a writable folder boots as before.
TEST_F(ReadOnlyUserDataTest, TheDiskErrorPopupShowsAndTheSaveIsLeftAsItWas)
{
    const auto [firstStatus, firstLog] = Run(2, false);
    ASSERT_EQ(firstStatus, 0) << firstLog;
    const std::string save = SaveBytes();
    ASSERT_FALSE(save.empty());

    const auto [status, log] = Run(10, true);
    EXPECT_EQ(status, 0);
    EXPECT_NE(log.find("[ErrorHandler] Disk error"), std::string::npos) << log;
    EXPECT_NE(log.find("refused its step"), std::string::npos);
    EXPECT_EQ(SaveBytes(), save);

    const auto [againStatus, againLog] = Run(2, false);
    EXPECT_EQ(againStatus, 0);
    EXPECT_EQ(againLog.find("[ErrorHandler] Disk error"), std::string::npos) << againLog;
    EXPECT_NE(againLog.find("COMPLETED"), std::string::npos);
}

} // namespace
