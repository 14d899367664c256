/*
 * Checks how the app configuration is turned into text and back, and how that text is cached on
 * disk with its signature. Write and Parse are tested as a pair on strings, while Store, Load and
 * HasConfig work in a temporary folder created for each test. The configuration text is required
 * for a cached result, but the signature is optional and comes back empty when it cannot be read.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "backend/AppConfigFiles.h"
#include "backend/VosselServices.h"
#include "engine/io/File.h"
#include "support/TempFolder.h"

namespace
{

TEST(AppConfigFilesTest, WritesTheRecordsInTheirOrderAndReadsThemBack)
{
    TamselMeta::AppConfigData data;
    data.GameConfigs["GameParameterData"] = {{"serverUrl", "http://127.0.0.1:1"}};
    data.GameConfigs["RewardConfigData"] = {{"ID", "r"}};
    data.GameConfigs["Extra"] = nlohmann::json::array();
    const std::string text = AppConfigFiles::Write(data);
    // The output order is fixed and does not follow the order of insertion: known records come
    // first, with null for the absent ones, and Extra follows them. An empty sovraPeakGroup is
    // written as null.
    EXPECT_EQ(text, R"({"GameConfigs":{"RewardConfigData":{"ID":"r"},"ShopOrderConfigData":null,"ShopConfigData":null,)"
                    R"("GameParameterData":{"serverUrl":"http://127.0.0.1:1"},"OfferConfigData":null,"Extra":[]},)"
                    R"("sovraPeakGroup":null})");
    std::string error;
    const auto read = AppConfigFiles::Parse(text, &error);
    ASSERT_TRUE(read) << error;
    // The three null records must not come back as entries, or the maps would differ in size.
    EXPECT_EQ(read->GameConfigs, data.GameConfigs);
    EXPECT_TRUE(read->sovraPeakGroup.empty());
}

TEST(AppConfigFilesTest, TextsThatAreNoConfiguration)
{
    // These cover top-level values that are not objects, a GameConfigs of the wrong type, a
    // truncated object and empty text. The bare object accepted below shows that GameConfigs
    // itself may be absent.
    for (const char* text : {"null", "[]", "3", "{\"GameConfigs\": 4}", "{", ""})
    {
        std::string error;
        EXPECT_FALSE(AppConfigFiles::Parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    std::string error;
    EXPECT_TRUE(AppConfigFiles::Parse("{}", &error));
}

TEST(AppConfigFilesTest, CacheWithAndWithoutSignature)
{
    support::TempFolder folder;
    std::string error;
    EXPECT_FALSE(AppConfigFiles::HasConfig(folder.Path()));
    ASSERT_TRUE(AppConfigFiles::Store(folder.Path(), "{}", VosselServices::CalculateSignature("{}", "abc"), &error));
    auto cached = AppConfigFiles::Load(folder.Path(), &error, &error);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->first, "{}");
    // The fixed text pins the signature for this content and key, so any change to its calculation
    // or encoding shows up here.
    EXPECT_EQ(cached->second, "JgwyfTBmrZs14Ngt5zMm6UeROxYz_rbode0zer6tqkk");

    std::filesystem::remove(folder / std::string(AppConfigFiles::SIGNATURE_FILE));
    cached = AppConfigFiles::Load(folder.Path(), &error, &error);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->second, "");
}

TEST(AppConfigFilesTest, AnUnreadableSignatureIsNoneAndAnUnreadableTextIsNothing)
{
    support::TempFolder folder;
    std::string error;
    ASSERT_TRUE(AppConfigFiles::Store(folder.Path(), "{}", "sig", &error));
    std::filesystem::remove(folder / std::string(AppConfigFiles::SIGNATURE_FILE));
    // A directory under the file's name makes the path exist but impossible to read as a file.
    // Unlike removed permissions, this also works for a user who may read everything.
    std::filesystem::create_directory(folder / std::string(AppConfigFiles::SIGNATURE_FILE));
    std::string signatureError;
    auto cached = AppConfigFiles::Load(folder.Path(), &error, &signatureError);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->second, "");
    EXPECT_FALSE(signatureError.empty());

    std::filesystem::remove(folder / std::string(AppConfigFiles::CONFIG_FILE));
    std::filesystem::create_directory(folder / std::string(AppConfigFiles::CONFIG_FILE));
    // Clearing the text first ensures that a message found below comes from this load.
    error.clear();
    EXPECT_FALSE(AppConfigFiles::Load(folder.Path(), &error, &signatureError));
    EXPECT_FALSE(error.empty());
}

TEST(AppConfigFilesTest, StoreReplacesBothFilesAndLeavesNoTempFiles)
{
    support::TempFolder folder;
    std::string error;
    ASSERT_TRUE(AppConfigFiles::Store(folder.Path(), "{\"a\":1}", "one", &error));
    // The second text is shorter than the first, so any bytes left over from the old file would
    // show in the comparison at the end.
    ASSERT_TRUE(AppConfigFiles::Store(folder.Path(), "{}", "two", &error));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no defined order, so the names are sorted before they are compared
    // with the exact list.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"appConfig.json", "appConfig.signature"}));
    const auto cached = AppConfigFiles::Load(folder.Path(), &error, &error);
    ASSERT_TRUE(cached);
    EXPECT_EQ(*cached, (std::pair<std::string, std::string>{"{}", "two"}));
}

} // namespace
