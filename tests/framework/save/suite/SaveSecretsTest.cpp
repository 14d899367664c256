/*
 * Checks how the salt and pass phrase suffix of the save encryption are parsed, located and
 * loaded. A table of texts is run through Parse, which must accept or refuse each one while
 * keeping the values out of the log. The remaining tests cover the choice of path, the file in the
 * build's data folder, and a path that holds something other than a regular file.
 */
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/core/Runtime.h"
#include "engine/io/Directory.h"
#include "framework/kernel/Debug.h"
#include "framework/save/SaveSecrets.h"
#include "framework/save/SaveTestSupport.h"

namespace
{
using Vantu::IO::SaveSecrets;

struct SecretsCase
{
    const char* name;
    const char* text;
    bool valid;
};

// The good salt has 12 characters and the good suffix 20; the short rows have 11 and 19. The
// accented salt is 12 characters but 14 bytes, so a byte count would refuse it.
const SecretsCase SECRETS_CASES[] = {
    {"Valid", R"({"salt": "Gl1mmerSalt!", "passPhraseSuffix": "AbCdEfGhIj0123456789"})", true},
    {"SaltCountsCharactersNotBytes",
     "{\"salt\": \"\xc3\xa9t\xc3\xa9-salt-012\", \"passPhraseSuffix\": \"AbVkVyAfFq5976527310\"}", true},
    {"NotJson", "salt=Gl1mmerSalt!", false},
    {"NotAnObject", R"(["Gl1mmerSalt!", "AbCdEfGhIj0123456789"])", false},
    {"MissingSuffix", R"({"salt": "Gl1mmerSalt!"})", false},
    {"SaltNotAString", R"({"salt": 123456789012, "passPhraseSuffix": "AbCdEfGhIj0123456789"})", false},
    {"ShortSalt", R"({"salt": "Gl1mmerSalt", "passPhraseSuffix": "AbCdEfGhIj0123456789"})", false},
    {"ShortSuffix", R"({"salt": "Gl1mmerSalt!", "passPhraseSuffix": "AbCdEfGhIj012345678"})", false},
    {"SuffixWithPunctuation", R"({"salt": "Gl1mmerSalt!", "passPhraseSuffix": "AbCdEfGhIj012345678-"})", false},
};

class SaveSecretsParseTest : public testing::TestWithParam<SecretsCase>
{};

TEST_P(SaveSecretsParseTest, AcceptsOnlyWellFormedSecretsAndNeverLogsThem)
{
    engine::Runtime runtime;
    Vantu::Debug::SetEnableLogging(true);
    Vantu::test::LogCapture log;
    std::optional<SaveSecrets> secrets = SaveSecrets::Parse(GetParam().text);
    EXPECT_EQ(secrets.has_value(), GetParam().valid);
    // Both needles are the shortened values, so one search finds the short and the full form
    // alike.
    for (const char* value : {"Gl1mmerSalt", "AbCdEfGhIj012345678"})
    {
        EXPECT_FALSE(log.ContainsAnywhere(value));
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, SaveSecretsParseTest, testing::ValuesIn(SECRETS_CASES),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SaveSecretsTest, TheEnvironmentOverridesTheShippedFile)
{
    EXPECT_EQ(SaveSecrets::ResolvePath("/app", "/etc/glimmer/save.json"),
              std::filesystem::path("/etc/glimmer/save.json"));
    // An empty override counts as unset, just like a null one.
    EXPECT_EQ(SaveSecrets::ResolvePath("/app", ""), std::filesystem::path("/app/secrets/save.json"));
    EXPECT_EQ(SaveSecrets::ResolvePath("/app", nullptr), std::filesystem::path("/app/secrets/save.json"));
}

TEST(SaveSecretsTest, TheBuildsFileIsValid)
{
    EXPECT_TRUE(SaveSecrets::Load(std::filesystem::path(GLIMMER_DATA_DIR)).has_value());
}

TEST(SaveSecretsTest, AFifoOrAFolderInPlaceOfTheFileIsAnErrorNotAHang)
{
    engine::Runtime runtime;
    Vantu::test::TempFolder temp;
    Vantu::test::LogCapture log;
    const std::filesystem::path file = temp.Path() / "secrets" / "save.json";
    ASSERT_TRUE(engine::Directory::Create(file.parent_path()));
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    EXPECT_FALSE(SaveSecrets::Load(temp.Path()).has_value());
    EXPECT_TRUE(log.Contains("Cannot read the secrets file", engine::LogType::Error));
    // Without this the second check could pass on the first load's message.
    log.Clear();
    std::filesystem::remove(file);
    ASSERT_TRUE(engine::Directory::Create(file));
    EXPECT_FALSE(SaveSecrets::Load(temp.Path()).has_value());
    EXPECT_TRUE(log.Contains("Cannot read the secrets file", engine::LogType::Error));
}

} // namespace
