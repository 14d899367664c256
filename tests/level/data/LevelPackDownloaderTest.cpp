/*
 * Drives the level pack downloader against a scripted remote service, from the choice of wanted
 * packs to the processing of what arrived. A download compares the checksums of the remote and
 * device copies, loads what differs and then has the store process the result in cloud mode; when
 * that yields no levels, the built-in packs are copied to the user folder and processed instead.
 * The fixture records the mode of each processing call, so a test can tell which way was taken.
 * Letters in the level names tell the source: R is remote, B built-in and U the user folder.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelPackStoreFixture.h"
#include "engine/core/Runtime.h"
#include "engine/io/File.h"
#include "framework/routines/Coroutines.h"
#include "level/data/LevelPackDownloader.h"
#include "support/GameLogCapture.h"
#include "support/ScriptedRemoteAssets.h"
#include "support/TempFolder.h"

namespace
{

using namespace VurOzaCore;

struct WindowCase
{
    int currentLevel;
    int lowest;
    int highest;
};

class DownloadWindow : public testing::TestWithParam<WindowCase>
{};

TEST_P(DownloadWindow, StartsAtThePlayersPack)
{
    const WindowCase& c = GetParam();
    // The pack number follows from the level callback alone, so the service can be null and the
    // other callbacks empty.
    LevelPackDownloader downloader(nullptr, {}, {}, [&c] { return c.currentLevel; }, {}, {});
    const int lowest = downloader.GetCurrentLevelPackNumber();
    EXPECT_EQ(lowest, c.lowest);
    EXPECT_EQ(lowest + LevelPackDownloader::DOWNLOAD_WINDOW_PACKS - 1, c.highest);
}

// Ten levels make a pack: levels 1 and 10 lie in pack 1, level 11 in pack 2 and level 57 in pack
// 6. The window holds six packs including the player's own, hence 6 to 11 for level 57.
INSTANTIATE_TEST_SUITE_P(Levels, DownloadWindow,
                         testing::Values(WindowCase{1, 1, 6}, WindowCase{10, 1, 6}, WindowCase{11, 2, 7},
                                         WindowCase{57, 6, 11}));

struct WantedCase
{
    const char* name;
    bool all;
    bool wanted;
};

class WantedAsset : public testing::TestWithParam<WantedCase>
{};

TEST_P(WantedAsset, ByTheWindowOrAll)
{
    const WantedCase& c = GetParam();
    EXPECT_EQ(LevelPackDownloader::IsWantedAsset(c.name, c.all, 1, 6), c.wanted) << c.name;
}

// Both ends of the window 1 to 6 count as inside. Asking for all lifts the window but not the
// check of the name, so Other.bundle stays unwanted, while the meta file and Levels.json are
// wanted without a pack number. The very long number does not fit an int and must not be taken for
// some pack in the window.
INSTANTIATE_TEST_SUITE_P(
    Names, WantedAsset,
    testing::Values(WantedCase{"LevelPack1.zip", false, true}, WantedCase{"LevelPack6.zip", false, true},
                    WantedCase{"LevelPack12.zip", false, false}, WantedCase{"LevelPack12.zip", true, true},
                    WantedCase{"LevelPackMeta.json", false, true}, WantedCase{"Levels.json", false, true},
                    WantedCase{"Other.bundle", false, false}, WantedCase{"Other.bundle", true, false},
                    WantedCase{"LevelPack99999999999.zip", false, false}));

TEST(ParseNumberFromLevelPackName, ReadsTheNumberBeforeTheDot)
{
    EXPECT_EQ(LevelPackStore::ParseNumberFromLevelPackName("LevelPack12.zip"), 12);
    EXPECT_EQ(LevelPackStore::ParseNumberFromLevelPackName("LevelPack7"), 7);
    EXPECT_EQ(LevelPackStore::ParseNumberFromLevelPackName("LevelPackMeta.json"), 0);
    // 99999999999 exceeds the range of a 32-bit int and gives 0, the same answer as a name without
    // a number or with another prefix.
    EXPECT_EQ(LevelPackStore::ParseNumberFromLevelPackName("LevelPack99999999999.zip"), 0);
    EXPECT_EQ(LevelPackStore::ParseNumberFromLevelPackName("Pack3.zip"), 0);
}

/// A user folder with its store, the scripted service's device copies and a built-in folder.
class LevelPackDownloaderTest : public VurOzaCore::test::LevelPackStoreTest
{
protected:
    // Members are built in the order of their declaration, not of this list: the device folder
    // must come before the service that takes its path, and the service before the store and the
    // downloader that refer to it. The callbacks read the user folder and the level at the time of
    // the call, so a test may change the level after construction.
    LevelPackDownloaderTest()
        : m_assets(m_device.Path()),
          m_store(m_folder.Path(), [this] { return &m_assets; }),
          m_downloader(
              &m_assets, m_builtIn.Path(), [this] { return m_folder.Path(); }, [this] { return m_level; },
              [this](bool cloud) {
                  // Recorded before processing, so a failed attempt shows up too. The sequence
                  // {true, false} means that cloud mode was tried first and the built-in levels
                  // followed.
                  processedFromCloud.push_back(cloud);
                  return m_store.TryProcessLevelAssets(cloud);
              },
              [] { return 0.0; })
    {}

    /// Runs frames, answering the service's requests, until the download has ended.
    void RunDownload()
    {
        // The limit of 20 frames turns a download that never ends into a failed assertion instead
        // of an endless loop. Requests are answered before the step, so the waiting routine can go
        // on in the same frame.
        for (int frame = 0; frame < 20 && m_downloader.IsDownloadingLevelFiles(); ++frame)
        {
            m_assets.Pump();
            m_runtime.Step();
        }
        ASSERT_FALSE(m_downloader.IsDownloadingLevelFiles());
    }

    /// Pack n's archive bytes as WritePack makes them in the user folder.
    std::string PackBytes(int packNumber, const std::string& prefix)
    {
        // The user folder serves as a workshop here: the pack is written, read back and removed. A
        // user pack of the same number would be overwritten and lost, so tests must call this
        // before they write their own packs.
        WritePack(packNumber, 10, true, prefix);
        const std::filesystem::path path =
            m_folder.Path() / "LevelPack" / LevelPackStore::LevelPackFileName(packNumber);
        std::string bytes = engine::File::ReadAllText(path).value_or(std::string{});
        std::filesystem::remove(path);
        return bytes;
    }

    void WriteBuiltInPacks(int count)
    {
        std::filesystem::create_directories(m_builtIn.Path() / "LevelPack");
        for (int n = 1; n <= count; ++n)
        {
            const std::string bytes = PackBytes(n, "B");
            ASSERT_TRUE(engine::File::WriteAllText(
                m_builtIn.Path() / "LevelPack" / LevelPackStore::LevelPackFileName(n), bytes));
        }
    }

    engine::Runtime m_runtime{engine::RuntimeOptions{}};
    support::TempFolder m_device;
    support::TempFolder m_builtIn;
    support::ScriptedRemoteAssets m_assets;
    LevelPackStore m_store;
    int m_level = 1;
    LevelPackDownloader m_downloader;
    std::vector<bool> processedFromCloud;
};

TEST_F(LevelPackDownloaderTest, AStaleRemotePackIsDownloadedAndProcessedFromTheCloud)
{
    m_assets.remote["LevelPack1.zip"] = {PackBytes(1, "R"), "new"};
    // With the player at level 1 the window ends at pack 6, so pack 9 must not be requested
    // although the device has no copy of it.
    m_assets.remote["LevelPack9.zip"] = {PackBytes(9, "R"), "far"};
    m_assets.StoreOnDevice("LevelPack1.zip", "old bytes", "old");
    m_downloader.TryDownloadLevels(false);
    RunDownload();
    ASSERT_EQ(m_assets.loadRequests.size(), 1u);
    EXPECT_EQ(m_assets.loadRequests[0], std::vector<std::string>{"LevelPack1.zip"});
    EXPECT_EQ(processedFromCloud, std::vector<bool>{true});
    EXPECT_TRUE(m_store.UseVosselLevelAssets());
    EXPECT_EQ(LevelName(m_store, 1), "R1_1");
    // The list of downloaded files is gone once the download has ended.
    EXPECT_EQ(m_downloader.DownloadedLevelFiles(), nullptr);
}

TEST_F(LevelPackDownloaderTest, EqualChecksumsDownloadNothing)
{
    const std::string bytes = PackBytes(1, "R");
    m_assets.remote["LevelPack1.zip"] = {bytes, "same"};
    m_assets.StoreOnDevice("LevelPack1.zip", bytes, "same");
    support::GameLogCapture log;
    m_downloader.TryDownloadLevels(false);
    RunDownload();
    EXPECT_TRUE(m_assets.loadRequests.empty());
    EXPECT_TRUE(log.ContainsAnywhere("No level file downloads needed"));
    EXPECT_TRUE(log.ContainsAnywhere("LevelPack1.zip: localHash(same) -> vosselHash(same)"));
}

TEST_F(LevelPackDownloaderTest, TwoRequestsInAFrameRunOnce)
{
    m_downloader.TryDownloadLevels(false);
    // No frame has run yet, so the first request is still in progress when the second arrives; the
    // single metadata request shows that the second started nothing of its own.
    m_downloader.TryDownloadLevels(true);
    RunDownload();
    EXPECT_EQ(m_assets.metadataRequests, 1);
}

TEST_F(LevelPackDownloaderTest, AMetadataErrorFallsBackToTheBuiltInPacks)
{
    WriteBuiltInPacks(2);
    m_assets.metadataError = "service down";
    support::GameLogCapture log;
    m_downloader.TryDownloadLevels(false);
    RunDownload();
    EXPECT_TRUE(log.ContainsAnywhere("service down"));
    // The device holds no packs, so the cloud attempt finds no levels and the built-in copy
    // follows.
    EXPECT_EQ(processedFromCloud, (std::vector<bool>{true, false}));
    EXPECT_EQ(m_store.TotalLevelCount(), 20);
    EXPECT_EQ(LevelName(m_store, 11), "B2_1");
}

TEST_F(LevelPackDownloaderTest, OfflineProcessesWhatTheDeviceHolds)
{
    m_assets.loggedIn = false;
    WriteBuiltInPacks(1);
    m_downloader.TryDownloadLevels(false);
    RunDownload();
    // Without a login the service is not even asked for metadata; the rest runs as it does after
    // an error.
    EXPECT_EQ(m_assets.metadataRequests, 0);
    EXPECT_EQ(processedFromCloud, (std::vector<bool>{true, false}));
    EXPECT_EQ(LevelName(m_store, 1), "B1_1");
}

TEST_F(LevelPackDownloaderTest, TheBuiltInCopyFillsWhatIsMissingAndStopsAtTheFirstAbsentPack)
{
    // Must come before the user packs are written, because making the built-in bytes passes
    // through the user folder and removes packs 1 to 30 there.
    WriteBuiltInPacks(30);
    ASSERT_TRUE(engine::File::WriteAllText(m_builtIn.Path() / "LevelPack" / "LevelPackMeta.json",
                                           R"({"ID": "built", "tag": "in"})"));
    for (int n = 1; n <= 5; ++n)
    {
        WritePack(n, 10, true, "U");
    }
    // An archive cut short is no usable copy: the built-in one replaces it.
    ASSERT_TRUE(engine::File::WriteAllText(m_folder.Path() / "LevelPack" / "LevelPack3.zip", "cut"));
    Vantu::Coroutines::Run(m_downloader.TryCopyBuiltInLevels());
    m_runtime.Step();
    EXPECT_FALSE(m_downloader.IsCopyingLevelFiles());
    ASSERT_TRUE(m_store.TryProcessLevelAssets(false));
    // All 30 packs are copied, well past the six of the download window.
    EXPECT_EQ(m_store.TotalLevelCount(), 300);
    EXPECT_EQ(LevelName(m_store, 1), "U1_1");
    // Level 21 is the first of pack 3, the damaged one, so the B shows the replacement. Level 1
    // keeps its U because a usable user copy is not overwritten, and level 51 opens pack 6, which
    // the user folder lacked.
    EXPECT_EQ(LevelName(m_store, 21), "B3_1");
    EXPECT_EQ(LevelName(m_store, 51), "B6_1");
    EXPECT_EQ(LevelName(m_store, 300), "B30_10");
    EXPECT_FALSE(engine::File::Exists(m_folder.Path() / "LevelPack" / "LevelPack31.zip"));
    EXPECT_EQ(m_store.CurrentLevelsMetaFile().ID, "built");
}

// One missing or uncopyable built-in pack leaves the others to be copied.
TEST_F(LevelPackDownloaderTest, EachBuiltInPackIsCopiedOnItsOwn)
{
    support::GameLogCapture log;
    WriteBuiltInPacks(4);
    std::filesystem::remove(m_builtIn.Path() / "LevelPack" / "LevelPack1.zip");
    // A folder with the archive's name takes up the target, so copying pack 3 fails although its
    // source is intact.
    std::filesystem::create_directories(m_folder.Path() / "LevelPack" / "LevelPack3.zip");
    Vantu::Coroutines::Run(m_downloader.TryCopyBuiltInLevels());
    m_runtime.Step();
    ASSERT_TRUE(m_store.TryProcessLevelAssets(false));
    // Packs 1 and 3 still count as ten empty places each, so pack 4 ends at level 40.
    EXPECT_EQ(m_store.TotalLevelCount(), 40);
    EXPECT_EQ(LevelName(m_store, 1), "");
    EXPECT_EQ(LevelName(m_store, 11), "B2_1");
    EXPECT_EQ(LevelName(m_store, 21), "");
    EXPECT_EQ(LevelName(m_store, 40), "B4_10");
    EXPECT_TRUE(log.ContainsAnywhere("Caught exception while trying to copy built-in levels"));
}

} // namespace
