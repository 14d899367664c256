/*
 * Checks that a login survives the end of a process. Run() starts the helper program for one phase
 * and reads back the key=value file it leaves, and the test compares the results of a registering
 * process with those of later restoring ones. The processes share nothing but the folders under
 * m_root, so equal ids must have come through the state files.
 */
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TempFolder.h"

namespace
{
constexpr const char* CONFIG_JSON = R"({"GameConfigs":{"lives":3}})";
// The configuration's signature under "road-secret", worked out apart from the library.
constexpr const char* CONFIG_SIGNATURE = "npJqKe2nOBKbNW_UF2xRS8-i-pW2OeVqhXqJ6PPBIkE";

/// Two processes of the game on one state folder, each a run of the road helper.
class IdentityRoadTest : public ::testing::Test
{
protected:
    // Only the app folder is prepared. The state folder is left to the first process, which starts
    // without a stored login.
    void SetUp() override
    {
        std::filesystem::create_directories(m_root / "app");
        std::ofstream(m_root / "app" / "appConfig.json") << CONFIG_JSON;
    }

    /// Runs one phase in a new process and answers its results.
    std::map<std::string, std::string> Run(const char* phase)
    {
        // Named after the phase, so a second "restore" run writes to the same file. That is
        // harmless, because the values of the earlier run are already in its map.
        const std::string results = (m_root / (std::string(phase) + ".txt")).string();
        const std::string app = (m_root / "app").string();
        const std::string state = (m_root / "user" / "ravovid").string();
        // The child replaces itself with the helper at once. If that fails, it leaves through
        // _exit with 127, without running the parent's cleanup such as removing the temporary
        // folder.
        const pid_t child = ::fork();
        if (child == 0)
        {
            ::execl(IDENTITY_ROAD, IDENTITY_ROAD, phase, app.c_str(), state.c_str(), results.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // Reports a crash, a failed start and a helper error alike, but goes on, so the results
        // can still be looked at.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << phase;
        std::map<std::string, std::string> values;
        std::ifstream in(results);
        for (std::string line; std::getline(in, line);)
        {
            // Splits at the first equals sign, so a value may contain more of them: "a=b=c" gives
            // key "a" and value "b=c". A line without one becomes a key with an empty value.
            const std::size_t equals = line.find('=');
            values[line.substr(0, equals)] = equals == std::string::npos ? "" : line.substr(equals + 1);
        }
        return values;
    }
    // Edits the accounts file as text, between two processes. It changes the first match only,
    // which is enough because the test registers a single account.
    void MarkAccountDeleted()
    {
        const std::filesystem::path file = m_root / "user" / "ravovid" / "accounts.json";
        std::ifstream in(file);
        std::string text(std::istreambuf_iterator<char>(in), {});
        in.close();
        const std::string from = "\"deleted\": false";
        // The search depends on the exact spacing of the file. If the format changes, this stops
        // the test instead of letting replace() throw on a missing position.
        ASSERT_NE(text.find(from), std::string::npos);
        text.replace(text.find(from), from.size(), "\"deleted\": true");
        std::ofstream(file) << text;
    }

    // Holds the app folder, the state folder and the result files of one test.
    support::TempFolder m_root;
};

TEST_F(IdentityRoadTest, SecondProcessRestoresTheAccountTheFirstRegistered)
{
    std::map<std::string, std::string> first = Run("register");
    EXPECT_EQ(first["restorable"], "no");
    EXPECT_EQ(first["answered"], "yes");
    // Asked with contains(), because the index operator would insert an empty "failure" entry into
    // the map.
    EXPECT_FALSE(first.contains("failure"));
    EXPECT_FALSE(first["accountId"].empty());
    EXPECT_FALSE(first["customerId"].empty());
    EXPECT_EQ(first["tokenValid"], "yes");
    EXPECT_FALSE(first["appEnv"].empty());
    EXPECT_EQ(first["config"], CONFIG_JSON);
    EXPECT_EQ(first["signature"], CONFIG_SIGNATURE);

    std::map<std::string, std::string> second = Run("restore");
    EXPECT_EQ(second["restorable"], "yes");
    EXPECT_FALSE(second.contains("failure"));
    EXPECT_EQ(second["accountId"], first["accountId"]);
    EXPECT_EQ(second["customerId"], first["customerId"]);
    EXPECT_EQ(second["tokenValid"], "yes");

    MarkAccountDeleted();
    // The stored login is still there, so this process does try to restore. It must get an answer,
    // and that answer is the failure.
    std::map<std::string, std::string> third = Run("restore");
    EXPECT_EQ(third["answered"], "yes");
    EXPECT_EQ(third["failure"], "2") << "ErrorPlayerDeleted";
}
} // namespace
