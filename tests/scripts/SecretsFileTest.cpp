/*
 * Runs the CMake secrets script as a build would and checks what it writes to the output folder. A
 * row names an environment and, if wanted, the text of a secrets file; the script either writes
 * the matching entry or fails. The last test reads the committed development file directly,
 * without the script.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "support/TempFolder.h"

namespace
{
namespace fs = std::filesystem;

/// A build's environment and the secrets file it is given (none: the committed development file).
struct SecretsCase
{
    const char* name;
    const char* environment;
    std::optional<std::string> secrets;
    // The expected exit code. When it is not 0, `key` and `appId` are left empty and are not read.
    int status;
    /// The app id the build's "secrets/vossel.json" holds, and under which key.
    const char* key;
    const char* appId;
};

void PrintTo(const SecretsCase& row, std::ostream* out)
{
    *out << row.name;
}

// Has entries for stage and prod but none for dev, so it also serves the row whose entry is
// missing.
const std::string RELEASE = R"({"save": {"salt": "ReleaseSalt!", "passPhraseSuffix": "Release0123456789abc"},
  "vossel": {"stage": {"appId": "stage-app", "appSecret": "s"}, "prod": {"appId": "prod-app", "appSecret": "p"}}})";

// The config and output paths are relative, so the command first changes into the test's folder.
int RunSecretsScript(const fs::path& folder, const std::optional<fs::path>& secrets)
{
    std::string command = std::string(GLIMMER_CMAKE) + " -DGAME_CONFIG=gameConfig.json -DOUTPUT=out";
    if (secrets)
    {
        command += " -DGLIMMER_SECRETS_FILE='" + secrets->string() + "'";
    }
    // CMake takes the -D values for a script only when they stand before -P, so this part is added
    // last.
    command += " -P '" + std::string(GLIMMER_SOURCE_DIR) + "/cmake/Secrets.cmake' >/dev/null 2>&1";
    const std::string inFolder = "cd '" + folder.string() + "' && " + command;
    const int status = std::system(inFolder.c_str());
    // std::system returns a wait status, so the exit code is unpacked; an abnormal end gives -1
    // and matches no row.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SecretsFile : public testing::TestWithParam<SecretsCase>
{};

TEST_P(SecretsFile, TheBuildWritesTheEnvironmentsEntryOrRefusesToConfigure)
{
    const SecretsCase& row = GetParam();
    support::TempFolder folder;
    std::ofstream(folder.Path() / "gameConfig.json") << nlohmann::json{{"environment", row.environment}}.dump();
    // Stays empty when the row has no file; the script is then run without the secrets option.
    std::optional<fs::path> secrets;
    if (row.secrets)
    {
        secrets = folder.Path() / "release.json";
        std::ofstream(*secrets) << *row.secrets;
    }
    ASSERT_EQ(RunSecretsScript(folder.Path(), secrets), row.status);
    if (row.status != 0)
    {
        // A refused run must not leave an entry behind that a later step could pick up.
        EXPECT_FALSE(fs::exists(folder.Path() / "out" / "vossel.json"));
        return;
    }
    std::ifstream in(folder.Path() / "out" / "vossel.json");
    const nlohmann::json vossel = nlohmann::json::parse(in);
    // One entry only: a prod build must not carry the stage values, although both are in the file
    // it was given.
    EXPECT_EQ(vossel.size(), 1u);
    EXPECT_EQ(vossel[row.key]["appId"], row.appId);
    std::ifstream save(folder.Path() / "out" / "save.json");
    EXPECT_TRUE(nlohmann::json::parse(save).contains("salt"));
}

// An environment other than stage and prod falls back to the dev entry, as "local" shows. Stage
// and prod have no such fallback and fail without a file.
INSTANTIATE_TEST_SUITE_P(
    Builds, SecretsFile,
    testing::Values(SecretsCase{"DevelopmentByDefault", "dev", std::nullopt, 0, "dev", "glimmerdevelop_9b41c7e2"},
                    SecretsCase{"AnyOtherEnvironmentIsDevelopment", "local", std::nullopt, 0, "dev",
                                "glimmerdevelop_9b41c7e2"},
                    SecretsCase{"StageNeedsItsFile", "stage", std::nullopt, 1, "", ""},
                    SecretsCase{"ProdNeedsItsFile", "prod", std::nullopt, 1, "", ""},
                    SecretsCase{"StageFromItsFile", "stage", RELEASE, 0, "stage", "stage-app"},
                    SecretsCase{"ProdFromItsFile", "prod", RELEASE, 0, "prod", "prod-app"},
                    SecretsCase{"AFileWithoutTheEntry", "dev", RELEASE, 1, "", ""},
                    SecretsCase{"AFileThatIsNoJson", "prod", std::string("{\"save\":"), 1, "", ""}),
    [](const testing::TestParamInfo<SecretsCase>& row) { return std::string(row.param.name); });

// The committed file keeps the development values (saves made with them stay readable) and nothing else.
TEST(SecretsFile, TheCommittedFileHoldsDevelopmentEntriesOnly)
{
    std::ifstream in(fs::path(GLIMMER_SOURCE_DIR) / "data" / "secrets" / "development.json");
    const nlohmann::json secrets = nlohmann::json::parse(in);
    EXPECT_EQ(secrets["save"]["salt"], "voQEmcIR3gyy");
    EXPECT_EQ(secrets["save"]["passPhraseSuffix"], "y1zT4f8DfqjVBHqX7cod");
    // With a size of 1, the dev entry checked next is the only one, so no stage or prod entry can
    // slip in.
    ASSERT_EQ(secrets["vossel"].size(), 1u);
    EXPECT_TRUE(secrets["vossel"].contains("dev"));
}

} // namespace
