/*
 * Exercises the asset service over a file store: metadata, loading, clean-up, name checks, record
 * copies and disposal. The fixture publishes three assets before each test, and
 * SyncLikeTheLevelStore is the path many tests take: remove obsolete copies, read the metadata,
 * compare checksums and load only the names that differ. Callbacks arrive through Pump, so a test
 * pumps before it looks at a result and can dispose the service in between. Native call counts and
 * the log show what the results alone cannot, such as a call refused before it reached the
 * library.
 */
#include "AssetStoreTestA.h"
#include "cloud_sdk/core/Exceptions.h"
#include "cloud_sdk/social/AssetsInfoDict.h"

namespace Zelk::test
{
namespace
{
constexpr const char* PACK_ONE = "pack one bytes";
constexpr const char* PACK_ONE_SHA256 = "52eaa31b5960b7d4f3e19ba7724a7933bb4fcf96166efb87097ed4ca72ee7820";

class AssetsTest : public AssetStoreTestA
{
protected:
    void SetUp() override
    {
        AssetStoreTestA::SetUp();
        Publish("levels/pack1.json", PACK_ONE);
        // 204800 bytes, large enough for a load to report several progress steps; the first pack
        // has only 14.
        Publish("levels/pack2.json", std::string(200 * 1024, 'x'));
        Publish("bundles/ui.bundle", "bundle");
    }

    /// The level store's sequence: obsolete copies removed, metadata read, what is not current loaded.
    LoadOutcome SyncLikeTheLevelStore(Assets& assets)
    {
        assets.RemoveObsoleteAssets();
        std::vector<std::string> stale;
        for (const auto& [name, info] : Metadata(assets))
        {
            // A name without a local copy has the checksum "", which differs from its listed hash,
            // so one comparison finds both missing and changed assets.
            if (assets.GetChecksum(name) != info.GetHash())
            {
                stale.push_back(name);
            }
        }
        // With nothing stale the list is empty, and Load still ends in one success, so the caller
        // gets an ended outcome either way.
        return LoadAndSettle(assets, stale);
    }
};

TEST_F(AssetsTest, TheLevelStoreSequenceFetchesByteIdenticalCopiesOnceAndTheirChecksumsEqualTheHash)
{
    Assets assets(Identity());
    // Read once and used again after the sync, which relies on the records being copies that
    // outlive their callback.
    const std::map<std::string, Assets::Info> metadata = Metadata(assets);
    ASSERT_EQ(metadata.size(), 3u);
    EXPECT_EQ(metadata.at("levels/pack1.json").GetHash(), PACK_ONE_SHA256);
    EXPECT_EQ(metadata.at("levels/pack1.json").GetSize(), 14);
    EXPECT_EQ(assets.GetChecksum("levels/pack1.json"), "") << "nothing local yet";
    EXPECT_EQ(assets.Get("levels/pack1.json"), "");

    const LoadOutcome first = SyncLikeTheLevelStore(assets);
    ASSERT_EQ(first.successes.size(), 1u);
    EXPECT_TRUE(first.errors.empty());
    EXPECT_EQ(first.successes[0].size(), 3u);
    ASSERT_FALSE(first.progress.empty());
    // The last update has to report the full amount; a load that ended without it would leave a
    // progress bar short.
    EXPECT_EQ(first.progress.back().now, first.progress.back().total);
    for (const auto& [name, info] : metadata)
    {
        // The path handed to the success callback and the one Get answers later must be the same.
        EXPECT_EQ(assets.Get(name), first.successes[0].at(name));
        EXPECT_EQ(ReadFile(assets.Get(name)), ReadFile(Store() / "files" / name)) << name;
        EXPECT_EQ(assets.GetChecksum(name), info.GetHash()) << name;
    }

    // All three checksums now equal their hashes, so the stale list is empty and nothing is
    // fetched.
    const LoadOutcome second = SyncLikeTheLevelStore(assets);
    EXPECT_EQ(second.successes.size(), 1u);
    EXPECT_TRUE(second.progress.empty()) << "nothing to download: an empty list, no progress";
}

TEST_F(AssetsTest, TheBuiltLevelPacksAndBundlesArriveByteIdenticalThroughTheStore)
{
    const std::filesystem::path data = GLIMMER_DATA_DIR;
    std::vector<std::string> names;
    for (const char* folder : {"LevelPack", "Bundles"})
    {
        ASSERT_TRUE(std::filesystem::is_directory(data / folder)) << "build the data targets first: " << folder;
        for (const auto& file : std::filesystem::recursive_directory_iterator(data / folder))
        {
            if (file.is_regular_file())
            {
                // Names are relative to the data folder with forward slashes on each platform: a
                // file x in LevelPack becomes "LevelPack/x". Names with backslashes are refused by
                // Load, as a test below checks.
                names.push_back(file.path().lexically_relative(data).generic_string());
                Publish(names.back(), ReadFile(file.path()));
            }
        }
    }
    // Guards against empty data folders, with which the loops below would check next to nothing.
    ASSERT_GT(names.size(), 3u);
    Assets assets(Identity());
    const LoadOutcome outcome = SyncLikeTheLevelStore(assets);
    ASSERT_EQ(outcome.successes.size(), 1u);
    for (const std::string& name : names)
    {
        EXPECT_EQ(ReadFile(assets.Get(name)), ReadFile(data / name)) << name;
    }
    // No progress on a second run means that the local checksum of each listed asset matched its
    // hash, the fixture's three included.
    EXPECT_TRUE(SyncLikeTheLevelStore(assets).progress.empty());
}

TEST_F(AssetsTest, AChangedStoreFileIsFetchedAgainAndTheStaleOrWithdrawnCopiesAreRemoved)
{
    Assets assets(Identity());
    SyncLikeTheLevelStore(assets);
    // The same name with new bytes gets a new size and hash, so the copy fetched above is stale,
    // while pack2.json loses its entry altogether. Only pack1.json stays current.
    Publish("bundles/ui.bundle", "bundle, second version");
    Withdraw("levels/pack2.json");
    std::vector<std::string> removed;
    assets.RemoveObsoleteAssets([&](const std::vector<std::string>& files) { removed = files; });
    Pump();
    // Compared as a list, so the order counts as well as the names: "bundles" comes before
    // "levels".
    EXPECT_EQ(removed, (std::vector<std::string>{"bundles/ui.bundle", "levels/pack2.json"}));
    const LoadOutcome again = SyncLikeTheLevelStore(assets);
    ASSERT_EQ(again.successes.size(), 1u);
    // The bundle is the only name that is listed but has no copy. The withdrawn pack no longer
    // appears in the metadata, so the sync does not ask for it again.
    EXPECT_EQ(again.successes[0].size(), 1u);
    EXPECT_EQ(ReadFile(assets.Get("bundles/ui.bundle")), "bundle, second version");
    EXPECT_FALSE(std::filesystem::exists(Cache() / "levels/pack2.json"));
}

TEST_F(AssetsTest, ALoadWithProgressGivesFreshCopiesThenOneFinalCallbackAndALateOneOnlyWarns)
{
    Assets assets(Identity());
    LoadOutcome outcome;
    Load(assets, {"levels/pack2.json", "levels/pack1.json"}, outcome);
    const int pumps = Settle(outcome);
    ASSERT_GE(outcome.progress.size(), 3u) << "200 kB arrive in several steps";
    // Each pump delivers one callback, so five updates would take six pumps.
    EXPECT_EQ(pumps, static_cast<int>(outcome.progress.size()) + 1) << "one callback per update, the final last";
    for (std::size_t i = 0; i < outcome.progress.size(); ++i)
    {
        const LoadOutcome::Progress& step = outcome.progress[i];
        EXPECT_EQ(step.downloaded.size() + step.loading.size(), 2u) << "every asset is done or loading";
        // 204814 bytes, the sum of both packs. It is the same in each step, so a share worked out
        // from now and total never jumps back.
        EXPECT_EQ(step.total, 14 + 200 * 1024);
        // Strictly greater: an update that repeats the previous amount would fail here.
        EXPECT_TRUE(i == 0 || step.now > outcome.progress[i - 1].now);
    }
    EXPECT_EQ(outcome.progress.back().loading, std::vector<std::string>{});
    EXPECT_EQ(outcome.progress.back().now, 14 + 200 * 1024);
    EXPECT_EQ(outcome.successes.size(), 1u);
    EXPECT_EQ(assets.PendingCallbackCount(), 0u);
    // Sends the final callback a second time, after its record was released. It must reach no
    // handler and leave exactly one warning in the log.
    TestNative::ravovid_test_RepeatLastCallback();
    Pump();
    EXPECT_EQ(outcome.successes.size(), 1u);
    EXPECT_EQ(Logged(engine::LogType::Warning),
              std::vector<std::string>{"[Zelk.Assets] Ignoring callback from previously disposed object instance"});
}

TEST_F(AssetsTest, GetAnswersRegularFilesOfTheCurrentStateFolderOnly)
{
    Assets assets(Identity());
    const LoadOutcome loaded = SyncLikeTheLevelStore(assets);
    ASSERT_EQ(loaded.successes.size(), 1u);
    EXPECT_EQ(assets.Get("levels/pack1.json"), (Cache() / "levels/pack1.json").string());
    // The folder has a name that could belong to an asset, so mere existence of the path is not
    // enough for an answer.
    std::filesystem::create_directories(Cache() / "levels/folder.json");
    EXPECT_EQ(assets.Get("levels/folder.json"), "") << "a folder is no local copy";
    EXPECT_EQ(assets.Get("../escape"), "");

    // Asked name after name, the answers still follow a change of the state folder.
    const std::filesystem::path other = StateFolder().parent_path() / "other" / "ravovid";
    // Only pack2.json is put in the second state folder, so the two names must change their
    // answers in different ways: one disappears and the other moves.
    WriteFile(other / "assets/levels/pack2.json", "other player's copy");
    TestNative::ravovid_test_SetFolders(AppFolder().c_str(), other.c_str());
    // A path remembered from the first folder would fail here, because that file still exists
    // there.
    EXPECT_EQ(assets.Get("levels/pack1.json"), "");
    EXPECT_EQ(assets.Get("levels/pack2.json"), (other / "assets/levels/pack2.json").string());
    TestNative::ravovid_test_SetFolders(AppFolder().c_str(), StateFolder().c_str());
    // Switching back finds the first copy again, so the change of folder removed nothing.
    EXPECT_EQ(assets.Get("levels/pack1.json"), (Cache() / "levels/pack1.json").string());
}

TEST_F(AssetsTest, UnknownNamesEmptyListsAndRefusedNamesEndAsTheyShould)
{
    struct Case
    {
        std::vector<std::string> names;
        bool succeeds;
        // Filled only for names the store does not know. A refused name leaves it empty and ends
        // with ErrorOther.
        std::vector<std::string> missing;
        // Not compared for a case that succeeds.
        Assets::ErrorCode status;
    };
    // One bad name fails the whole call: in the second case pack1.json is in the store, yet it
    // must not be kept, which is checked after the loop. The last four are refused for their form:
    // a step up, an absolute path, a backslash and an empty part.
    const Case cases[] = {
        {{}, true, {}, {}},
        {{"levels/pack1.json", "levels/none.json"}, false, {"levels/none.json"}, Assets::ErrorCode::ErrorAssetNotFound},
        {{"../escape"}, false, {}, Assets::ErrorCode::ErrorOther},
        {{"/etc/passwd"}, false, {}, Assets::ErrorCode::ErrorOther},
        {{"levels\\pack1.json"}, false, {}, Assets::ErrorCode::ErrorOther},
        {{"levels//pack1.json"}, false, {}, Assets::ErrorCode::ErrorOther},
    };
    Assets assets(Identity());
    for (const Case& c : cases)
    {
        const LoadOutcome outcome = LoadAndSettle(assets, c.names);
        EXPECT_TRUE(outcome.progress.empty());
        ASSERT_EQ(outcome.successes.size(), c.succeeds ? 1u : 0u) << testing::PrintToString(c.names);
        if (!c.succeeds)
        {
            ASSERT_EQ(outcome.errors.size(), 1u);
            EXPECT_EQ(outcome.errors[0].requested, c.names);
            EXPECT_EQ(outcome.errors[0].missing, c.missing);
            EXPECT_EQ(outcome.errors[0].status, c.status);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(Cache() / "levels/pack1.json")) << "a failed call stores nothing";
    // The refusal leaves a trace in the log with the name, since the error alone carries only a
    // general status.
    EXPECT_NE(WholeLog().find("Assets: refused asset name '../escape'"), std::string::npos);
    EXPECT_EQ(assets.GetChecksum("../escape"), "");
}

TEST_F(AssetsTest, MetadataCopiesStayReadableAfterTheCallbackAndAreCopiedFieldByField)
{
    Assets assets(Identity());
    std::map<std::string, Assets::Info> kept = Metadata(assets);
    // One native object for each of the three entries. Moving the map out of the callback adds
    // none.
    EXPECT_EQ(Calls("Zelk_new_Assets_Info"), 3);
    for (const char* entry : {"Zelk_Assets_Info_Name_set", "Zelk_Assets_Info_Hash_set", "Zelk_Assets_Info_CdnUrl_set",
                              "Zelk_Assets_Info_Size_set"})
    {
        EXPECT_EQ(Calls(entry), 3) << entry;
    }
    const Assets::Info& info = kept.at("bundles/ui.bundle");
    EXPECT_TRUE(info.OwnsNativeObject());
    EXPECT_EQ(info.GetName(), "bundles/ui.bundle");
    EXPECT_TRUE(info.GetCdnUrl().starts_with("file://")) << info.GetCdnUrl();
    EXPECT_NE(info.ToString().find("bundles/ui.bundle"), std::string::npos);
    // Each record owns its own native object, so disposing one makes only that one unusable.
    kept.at("levels/pack1.json").Dispose();
    EXPECT_THROW(kept.at("levels/pack1.json").GetSize(), ObjectDisposedException);
    EXPECT_EQ(kept.at("levels/pack2.json").GetSize(), 200 * 1024) << "disposing one deletes only that copy";
}

TEST_F(AssetsTest, TheMetadataMapComparesRecordsFieldByField)
{
    AssetsInfoDict dict;
    Assets::Info info;
    info.SetName("a");
    info.SetHash("h");
    info.SetSize(3);
    dict.Add("a", info);
    // A second object with equal fields. If the dictionary compared identities, the check below
    // would fail.
    Assets::Info same(info);
    EXPECT_TRUE(dict.Contains({"a", same})) << "a read gives a new proxy; the fields decide";
    same.SetSize(4);
    EXPECT_FALSE(dict.Contains({"a", same}));
    // Removing a pair needs both key and value to match: with size 4 against the stored 3 the
    // entry stays, and the next call can still remove it.
    EXPECT_FALSE(dict.Remove({"a", same}));
    EXPECT_TRUE(dict.Remove({"a", info}));
    EXPECT_EQ(dict.Count(), 0);
}

TEST_F(AssetsTest, CallsWithoutAListOrOnADisposedServiceRaiseAtTheCall)
{
    Assets assets(Identity());
    const auto onSuccess = [](const std::map<std::string, std::string>&) {};
    const auto onError = [](const std::vector<std::string>&, const std::vector<std::string>&, Assets::ErrorCode,
                            const std::string&) {};
    try
    {
        // The missing list is reported by an exception at the call, not through onError, and the
        // parameter name is checked too.
        assets.Load(std::nullopt, onSuccess, onError);
        FAIL() << "no error";
    }
    catch (const ArgumentNullException& error)
    {
        EXPECT_EQ(error.ParamName(), "c");
    }
    // A default-made callback is empty, and a load without an error handler is refused.
    EXPECT_THROW(assets.Load(std::vector<std::string>{"a"}, onSuccess, Assets::ErrorCallback()), ArgumentException);
    assets.Dispose();
    EXPECT_THROW(assets.Load(std::vector<std::string>{"a"}, onSuccess, onError), ObjectDisposedException);
    EXPECT_THROW(assets.RemoveObsoleteAssets(), ObjectDisposedException);
    EXPECT_THROW(assets.GetChecksum("a"), ObjectDisposedException);
    EXPECT_EQ(assets.PendingCallbackCount(), 0u);
    // None of the attempts above reached the native load, so no callback can follow and no record
    // is left behind.
    EXPECT_EQ(Calls("Zelk_Assets_Load_1"), 0);
}

TEST_F(AssetsTest, DisposingDuringADownloadDeliversNothingMore)
{
    auto assets = std::make_unique<Assets>(Identity());
    LoadOutcome outcome;
    Load(*assets, {"levels/pack2.json"}, outcome);
    // Destroyed before the first pump, so the load has delivered nothing yet. The wait and the ten
    // pumps then give a late callback every chance to arrive, and outcome is still alive to record
    // it.
    assets.reset();
    TestNative::ravovid_test_Assets_WaitIdle();
    Pump(10);
    EXPECT_TRUE(outcome.progress.empty());
    EXPECT_FALSE(outcome.Ended());
}

} // namespace
} // namespace Zelk::test
