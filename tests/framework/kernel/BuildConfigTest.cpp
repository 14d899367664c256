/*
 * Checks how build settings get from JSON text to the static accessors of BuildConfig. Parse turns
 * text into an optional record, Load stores a record for the current run, and the accessors read
 * that record or fall back to defaults. If nothing was loaded, the first access reads
 * resources/gameConfig.json from the app's data folder. The fixture in the second half supplies
 * that folder and can restart the run over it.
 */
#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "framework/kernel/BuildConfig.h"
#include "support/GameLogCapture.h"

using Vantu::BuildConfig;

TEST(BuildConfig, PartialObjectKeepsDefaultsForMissingKeys)
{
    engine::Runtime runtime;
    const auto config = BuildConfig::GameConfig::Parse(R"({"versionMajor": 1, "versionMinor": 4})");
    ASSERT_TRUE(config.has_value());
    BuildConfig::Load(*config);
    // The version joins major, minor and patch with dots; the missing patch counts as 0.
    EXPECT_EQ(BuildConfig::BuildVersion(), "1.4.0");
    EXPECT_FALSE(BuildConfig::Cheats());
    EXPECT_EQ(BuildConfig::SvnRevision(), "0");
    EXPECT_EQ(BuildConfig::Environment(), "local");
    EXPECT_EQ(BuildConfig::PaymentProvider(), "Simulator");
    EXPECT_EQ(BuildConfig::BundleIdentifier(), "com.vantu.sovra");
    EXPECT_EQ(BuildConfig::HockeyAppID(), "");
    // This default belongs to a loaded record. With no record at all the accessor returns an empty
    // string instead, as the test without a resource shows.
    EXPECT_EQ(BuildConfig::PondrelDistributionChannel(), "Vantu");
    EXPECT_EQ(BuildConfig::PondrelBackend(), "production");
}

TEST(BuildConfig, EveryKeyIsRead)
{
    engine::Runtime runtime;
    // Some keys differ from their accessors: provider feeds PaymentProvider, and
    // distributionChannel feeds PondrelDistributionChannel. The strings and version numbers differ
    // from the defaults, so a key that was not read would show up.
    const auto config = BuildConfig::GameConfig::Parse(R"({
        "cheats": true, "versionMajor": 2, "versionMinor": 3, "versionPatch": 5, "svnRevision": "r9",
        "environment": "prod", "provider": "Store", "bundleIdentifier": "com.example.game",
        "enableAnalytics": true, "uploadAssetBundles": true, "hockeyAppId": "abc",
        "enableLogger": true, "distributionChannel": "Web"})");
    ASSERT_TRUE(config.has_value());
    BuildConfig::Load(*config);
    EXPECT_TRUE(BuildConfig::Cheats());
    EXPECT_EQ(BuildConfig::BuildVersion(), "2.3.5");
    EXPECT_EQ(BuildConfig::SvnRevision(), "r9");
    EXPECT_EQ(BuildConfig::Environment(), "prod");
    EXPECT_EQ(BuildConfig::PaymentProvider(), "Store");
    EXPECT_EQ(BuildConfig::BundleIdentifier(), "com.example.game");
    EXPECT_TRUE(BuildConfig::EnableAnalytics());
    EXPECT_TRUE(BuildConfig::IsUploadAssetBundles());
    EXPECT_EQ(BuildConfig::HockeyAppID(), "abc");
    EXPECT_TRUE(BuildConfig::EnableLogger());
    EXPECT_EQ(BuildConfig::PondrelDistributionChannel(), "Web");
}

TEST(BuildConfig, BadTextIsRefusedWithAnError)
{
    // The first two are not valid JSON. The other three are, but their top level is an array, a
    // number or a string, and a configuration has to be an object.
    for (const char* text : {"", "{", "[1,2]", "42", "\"text\""})
    {
        // No runtime exists here and logging is requested off, so the error must be reported
        // independently of both.
        support::GameLogCapture log(false);
        EXPECT_FALSE(BuildConfig::GameConfig::Parse(text).has_value()) << text;
        EXPECT_TRUE(log.Contains("[BuildConfig]", engine::LogType::Error)) << text;
    }
}

TEST(BuildConfig, WrongTypedKeysKeepTheirDefaults)
{
    engine::Runtime runtime;
    support::GameLogCapture log;
    const auto config = BuildConfig::GameConfig::Parse(
        R"({"cheats": "yes", "versionMajor": "1", "versionMinor": 1.5, "versionPatch": 99999999999,
            "environment": 3, "enableLogger": true})");
    ASSERT_TRUE(config.has_value());
    EXPECT_FALSE(config->cheats);
    EXPECT_EQ(config->versionMajor, 0);
    EXPECT_EQ(config->versionMinor, 0);
    EXPECT_EQ(config->versionPatch, 0);
    EXPECT_EQ(config->environment, "local");
    EXPECT_TRUE(config->enableLogger);
    // One line for each of the five rejected keys; the accepted one adds none.
    EXPECT_EQ(log.Lines().size(), 5u);
}

TEST(BuildConfig, PrintConfigWritesTheLoadedRecord)
{
    engine::Runtime runtime;
    BuildConfig::Load(*BuildConfig::GameConfig::Parse(R"({"environment": "stage"})"));
    // Started after Load, so the single line counted below can come from PrintConfig alone.
    support::GameLogCapture log;
    BuildConfig::PrintConfig();
    ASSERT_EQ(log.Lines().size(), 1u);
    // Searching backwards from position 0 can match just at the start, which makes this a prefix
    // test.
    EXPECT_EQ(log.Lines()[0].message.rfind("[BuildConfig] Print\n{", 0), 0u);
    EXPECT_NE(log.Lines()[0].message.find("\"environment\":\"stage\""), std::string::npos);
}

namespace
{

/// A runtime whose app folder is a scratch folder the test fills.
class BuildConfigResourceTest : public ::testing::Test
{
protected:
    // The folder carries the test's name, so tests of this fixture do not share files.
    BuildConfigResourceTest()
        : m_data(std::filesystem::path(::testing::TempDir()) /
                 ("kernel_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
    {
        // Clears what an interrupted earlier execution may have left; a stale gameConfig.json
        // would break the tests that expect none.
        std::filesystem::remove_all(m_data);
        std::filesystem::create_directories(m_data / "resources");
        NewRun();
    }
    ~BuildConfigResourceTest() override
    {
        // The runtime works on this folder, so it ends before the folder is deleted.
        m_runtime.reset();
        std::filesystem::remove_all(m_data);
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk when the
    // method returns. Earlier content is replaced.
    void WriteConfig(const std::string& text) { std::ofstream(m_data / "resources" / "gameConfig.json") << text; }
    /// Ends the run and starts a new one over the same folder.
    void NewRun()
    {
        // The old run must end before the new one is constructed; assigning directly would have
        // two runtimes alive at once.
        m_runtime.reset();
        engine::RuntimeOptions options;
        options.dataPath = m_data.string();
        m_runtime = std::make_unique<engine::Runtime>(options);
    }

    std::filesystem::path m_data;
    std::unique_ptr<engine::Runtime> m_runtime;
};

} // namespace

TEST_F(BuildConfigResourceTest, WithoutTheResourceEveryAccessorFallsBack)
{
    EXPECT_FALSE(BuildConfig::TryInit());
    EXPECT_FALSE(BuildConfig::Cheats());
    EXPECT_EQ(BuildConfig::BuildVersion(), "0.0.0");
    EXPECT_EQ(BuildConfig::SvnRevision(), "0");
    EXPECT_EQ(BuildConfig::Environment(), "local");
    EXPECT_EQ(BuildConfig::PaymentProvider(), "Simulator");
    EXPECT_EQ(BuildConfig::BundleIdentifier(), "com.vantu.sovra");
    EXPECT_FALSE(BuildConfig::EnableAnalytics());
    EXPECT_FALSE(BuildConfig::IsUploadAssetBundles());
    EXPECT_EQ(BuildConfig::HockeyAppID(), "");
    EXPECT_FALSE(BuildConfig::EnableLogger());
    // Empty here, but "Vantu" as soon as a record without this key has been loaded.
    EXPECT_EQ(BuildConfig::PondrelDistributionChannel(), "");
    support::GameLogCapture log;
    BuildConfig::PrintConfig();
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"[BuildConfig] Print\nNULL"});
}

TEST_F(BuildConfigResourceTest, ResourceIsReadOnFirstUseAndKept)
{
    WriteConfig(R"({"versionMajor": 1, "versionMinor": 4})");
    EXPECT_EQ(BuildConfig::BuildVersion(), "1.4.0");
    EXPECT_EQ(BuildConfig::PondrelDistributionChannel(), "Vantu");
    // The record read by the first accessor is kept for the run, so the changed file goes
    // unnoticed.
    WriteConfig(R"({"versionMajor": 9})");
    EXPECT_EQ(BuildConfig::BuildVersion(), "1.4.0");
}

TEST_F(BuildConfigResourceTest, MissingResourceIsRetriedMalformedOneReportedOnce)
{
    // A missing file is not remembered as a failure, so the next call looks again and finds the
    // malformed text.
    EXPECT_FALSE(BuildConfig::TryInit());
    WriteConfig("{not json");
    support::GameLogCapture log(false);
    EXPECT_FALSE(BuildConfig::TryInit());
    EXPECT_EQ(BuildConfig::BuildVersion(), "0.0.0");
    // Two accesses follow the bad file but leave one line: once parsing has failed, the file is
    // not reported again in this run.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(BuildConfigResourceTest, AConfigurationLastsForItsRunOnly)
{
    BuildConfig::Load(*BuildConfig::GameConfig::Parse(R"({"versionMajor": 3})"));
    EXPECT_EQ(BuildConfig::BuildVersion(), "3.0.0");
    // The loaded record goes away with its run.
    m_runtime.reset();
    EXPECT_FALSE(BuildConfig::TryInit());
    BuildConfig::Load(*BuildConfig::GameConfig::Parse(R"({"versionMajor": 4})"));
    EXPECT_EQ(BuildConfig::BuildVersion(), "0.0.0") << "without a run there is nothing to load into";

    NewRun();
    // The new run inherits neither 3 nor 4. As the file is still missing, this access leaves the
    // way open for the read of version 5 below.
    EXPECT_EQ(BuildConfig::BuildVersion(), "0.0.0");
    WriteConfig(R"({"versionMajor": 5})");
    EXPECT_EQ(BuildConfig::BuildVersion(), "5.0.0");
}
