/*
 * Builds small real bundles on disk and checks how the bundle manager finds, loads and caches
 * them: dependencies, hashed names, downloaded copies against shipped ones, damaged files and the
 * wait for login. The Manager helper creates the manager and its downloader on first use and
 * initializes them, so a test must prepare its files before that call. Much of the evidence comes
 * from the log, which shows load order and cache hits. Two further tests cover the pure naming
 * rules of the policy class and need no runtime.
 */
#include <typeindex>

#include "engine/io/File.h"
#include "framework/assets/AssetBundleDownloader.h"
#include "framework/assets/AssetBundleManager.h"
#include "framework/assets/AssetBundlePolicy.h"
#include "framework/ui/UIFixture.h"
#include "support/FakeLoginService.h"

namespace Vantu::test
{
namespace
{

using glimmer::tools::BundleSource;
using Vantu::AssetBundleManager;
using Vantu::AssetBundlePolicy;

class AssetBundleManagerTest : public UIFixture
{
protected:
    // Three bundles: localization depends on shared, shared stands alone, and art is built with
    // the flag that puts a hash in its file name. The second argument holds the assets of each
    // bundle.
    void BuildDefault()
    {
        BuildBundles({{"localization", {}, {"shared"}}, {"shared", {}, {}}, {"art", {}, {}, true}},
                     {{"localization", {{"en-EN", R"({"strings":{"A":"shipped"}})"}}},
                      {"shared", {{"palette", "{}"}}},
                      {"art", {{"ball", "{}"}}}});
    }

    /// Fresh bundles and a new run over the same folders, for one more case in the same test.
    void StartOver()
    {
        BuildDefault();
        // Dropping the pointer makes the next Manager call create a new manager and downloader.
        // Until then m_downloader still points into the old run and must not be used.
        m_manager = nullptr;
        ResetRuntime();
    }

    AssetBundleManager& Manager()
    {
        if (m_manager == nullptr)
        {
            m_downloader = &Runtime().GetAssets().Create<Vantu::AssetBundleDownloader>("AssetBundleDownloader");
            m_manager = &Runtime().GetAssets().Create<AssetBundleManager>("AssetBundleManager");
            m_manager->Downloader = m_downloader;
        }
        // The IsInit check lets a test call Manager() as often as it likes without a second Init.
        // It also means that Manager() would initialize again after a Reset, unless
        // m_initOnFirstUse is off.
        if (m_initOnFirstUse && !m_manager->IsInit())
        {
            m_manager->Init({});
        }
        return *m_manager;
    }

    // Turns a missing bundle and a missing asset into different texts, so that a failed comparison
    // tells which of the two happened.
    static std::string Text(Vantu::LoadedAssetBundle* bundle, const std::string& asset)
    {
        return bundle == nullptr ? "<null>" : bundle->assetBundle->LoadText(asset).value_or("<missing>");
    }

    std::vector<std::string> LoadedLines() const
    {
        std::vector<std::string> lines;
        for (const std::string& message : m_log.Messages())
        {
            if (message.starts_with("[AssetBundleManager] LOADED "))
            {
                // 28 is the length of the prefix tested above, so what remains is the bundle name.
                // Both must change together.
                lines.push_back(message.substr(28));
            }
        }
        return lines;
    }

    // A test that calls Init itself must clear this before its first Manager() call.
    bool m_initOnFirstUse = true;
    AssetBundleManager* m_manager = nullptr;
    Vantu::AssetBundleDownloader* m_downloader = nullptr;
};

TEST_F(AssetBundleManagerTest, LoadsTheMainBundleFirstThenItsDependenciesAndCachesThem)
{
    BuildDefault();
    Vantu::LoadedAssetBundle* first = Manager().LoadAssetBundle("localization");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Text(first, "en-EN"), R"({"strings":{"A":"shipped"}})");
    EXPECT_EQ(LoadedLines(), (std::vector<std::string>{"localization", "shared"}));

    // The same pointer shows that the bundle came from the cache. The warnings show that the
    // dependency was looked up again and found there too.
    EXPECT_EQ(Manager().LoadAssetBundle("localization"), first);
    EXPECT_TRUE(
        m_log.Contains("[AssetBundleManager] Asset Bundle 'localization' already loaded", engine::LogType::Warning));
    EXPECT_TRUE(m_log.Contains("[AssetBundleManager] Asset Bundle 'shared' already loaded", engine::LogType::Warning));
    EXPECT_TRUE(Manager().IsAssetBundleIncluded("localization"));
}

TEST_F(AssetBundleManagerTest, AMissingDependencyFailsTheLoadButKeepsTheMainBundleCached)
{
    BuildDefault();
    // The manifest still lists shared as a dependency, but its file is gone. The whole load gives
    // null although localization itself was opened.
    std::filesystem::remove(BundlesPath() / "shared");
    EXPECT_EQ(Manager().LoadAssetBundle("localization"), nullptr);
    // The warning about an already loaded bundle proves that this one comes from the cache and not
    // from a new read.
    EXPECT_NE(Manager().LoadAssetBundleWithoutDependencies("localization"), nullptr);
    EXPECT_TRUE(m_log.Contains("'localization' already loaded", engine::LogType::Warning));
}

TEST_F(AssetBundleManagerTest, APlainNameFindsItsHashedManifestName)
{
    BuildDefault();
    const std::string hashed = Manager().GetAssetBundleNameWithHash("art");
    ASSERT_TRUE(hashed.starts_with("art_"));
    // The prefix "art_" has 4 characters and the hash 32, so 36 in all. A bundle built without the
    // flag keeps its plain name.
    EXPECT_EQ(hashed.size(), 4u + 32u);
    EXPECT_EQ(Manager().GetAssetBundleNameWithHash("shared"), "shared");
    Vantu::LoadedAssetBundle* art = Manager().LoadAssetBundle("art");
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->assetBundle->GetName(), hashed);
    // The plain and the hashed name lead to one cache entry, so the bundle is not loaded twice.
    EXPECT_EQ(Manager().LoadAssetBundle(hashed), art);
}

TEST_F(AssetBundleManagerTest, AValidDownloadedCopyWinsOverTheShippedOne)
{
    BuildDefault();
    // The file name equals the remote name of the bundle. A copy under another name would count as
    // stale.
    const std::filesystem::path downloaded = UserPath() / "downloads" / "localization";
    std::string error;
    ASSERT_TRUE(glimmer::tools::BundleBuilder::WriteBundle(
        downloaded, "localization", {{"en-EN", engine::Bytes{'n', 'e', 'w'}}}, {"shared"}, &error))
        << error;
    // Called for its side effect: it sets m_downloader, which the next line needs.
    Manager();
    m_downloader->AddDownloadedFile("localization", downloaded.string());

    EXPECT_EQ(Text(Manager().LoadAssetBundle("localization"), "en-EN"), "new");
    EXPECT_TRUE(
        m_log.Contains("LoadAssetBundleWithoutDependencies :: localPath " + downloaded.string(), engine::LogType::Log));
}

TEST_F(AssetBundleManagerTest, ABadDownloadedCopyIsDroppedAndTheShippedOneUsed)
{
    // A copy under another remote name is stale; one that does not open is broken. Both are deleted,
    // unless the listed copy lies in the read-only app folder.
    struct Case
    {
        bool inAppFolder;
        const char* fileName;
    };
    // None of the three files is a bundle. The first already fails by its name, the other two when
    // they are opened, and the last also lies where nothing may be deleted.
    for (const Case& c : {Case{false, "localization_old"}, Case{false, "localization"}, Case{true, "localization"}})
    {
        SCOPED_TRACE(c.fileName + std::string(c.inAppFolder ? " in the app folder" : ""));
        // Needed in each round, because the manager would otherwise answer from the cache of the
        // previous case.
        StartOver();
        const std::filesystem::path copy = (c.inAppFolder ? DataPath() : UserPath() / "downloads") / c.fileName;
        WriteText(copy, "not a bundle");
        Manager();
        m_downloader->AddDownloadedFile("localization", copy.string());

        EXPECT_EQ(Text(Manager().LoadAssetBundle("localization"), "en-EN"), R"({"strings":{"A":"shipped"}})");
        // The file survives exactly in the app folder case, but the downloader forgets the entry
        // in all of them, so a later load does not try it again.
        EXPECT_EQ(std::filesystem::exists(copy), c.inAppFolder);
        EXPECT_EQ(m_downloader->GetDowloadedFilePath("localization"), std::nullopt);
    }
}

TEST_F(AssetBundleManagerTest, ADamagedShippedBundleIsLoggedSkippedAndLeftInTheAppFolder)
{
    // The manifest bundle ("Linux") and a plain one; the app folder is read-only to the game.
    for (const char* fileName : {"Linux", "shared"})
    {
        SCOPED_TRACE(fileName);
        // Restores the file damaged in the previous round, so that each round has one damaged
        // file.
        StartOver();
        const std::filesystem::path shipped = BundlesPath() / fileName;
        // Damaging "Linux" takes away the manifest, and damaging shared breaks a dependency.
        // Either way the load of localization gives null.
        WriteText(shipped, "damaged");
        // Removes earlier messages, so the error found below belongs to this load.
        m_log.Clear();

        EXPECT_EQ(Manager().LoadAssetBundle("localization"), nullptr);
        EXPECT_TRUE(std::filesystem::exists(shipped));
        EXPECT_TRUE(m_log.Contains(shipped.string(), engine::LogType::Error));
        m_log.Clear();
    }
}

TEST_F(AssetBundleManagerTest, WithoutTheIncludedResourceThePlatformAndSharedBundlesCountAsShipped)
{
    BuildDefault();
    std::filesystem::remove(DataPath() / "resources" / "IncludedAssetBundles.json");
    Manager();
    EXPECT_TRUE(m_log.Contains("Failed to load IncludedAssetBundles.json. Use defaults.", engine::LogType::Error));
    // The defaults count only these two as shipped. The localization file is still on disk, but it
    // is treated as one to download, so loading it fails.
    EXPECT_EQ(Manager().GetIncludedBundles(), (std::set<std::string>{"Linux", "shared"}));
    EXPECT_EQ(Manager().LoadAssetBundle("localization"), nullptr);
    // The download list is the manifest without the shipped bundles, and art appears in it under
    // its hashed name.
    EXPECT_EQ(Manager().GetAllFilesToDownload(true),
              (std::set<std::string>{"localization", Manager().GetAssetBundleNameWithHash("art")}));
}

TEST_F(AssetBundleManagerTest, WithoutAManifestEveryLoadFailsWithAWarning)
{
    // No bundles were built here, so there is no manifest bundle to read. The download list is
    // then empty instead of failing.
    EXPECT_EQ(Manager().LoadAssetBundle("localization"), nullptr);
    EXPECT_TRUE(m_log.Contains("Failed to load AssetBundle manifest bundle from", engine::LogType::Error));
    EXPECT_TRUE(m_log.Contains("[AssetBundleManager] Failed to Load Asset Bundle Manifest", engine::LogType::Warning));
    EXPECT_TRUE(Manager().GetAllFilesToDownload(true).empty());
}

TEST_F(AssetBundleManagerTest, InitWaitsForTheEndOfTheFirstLoginAttemptAndReportsOnce)
{
    BuildDefault();
    m_initOnFirstUse = false;
    // Registered before the first Manager() call, so that Init finds a login service to wait for.
    support::FakeLoginService& services = support::FakeLoginService::Register(Runtime());
    std::vector<std::type_index> done;
    Manager().Init([&done](std::type_index type) { done.push_back(type); });
    // The manager is already waiting, so this second callback is dropped. It would fail the test
    // if it ever ran.
    Manager().Init([](std::type_index) { FAIL() << "a second Init must not keep its callback"; });
    EXPECT_TRUE(Manager().IsInit());
    EXPECT_TRUE(Manager().IsWaitingForLogin());
    EXPECT_TRUE(done.empty());

    services.onLogin.Invoke();
    // The login event may fire again later. The callback must have run for the first one alone.
    services.onLogin.Invoke();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done.front(), std::type_index(typeid(AssetBundleManager)));
    EXPECT_FALSE(Manager().IsWaitingForLogin());

    // Reset takes back the initialized state but keeps the manifest that was already loaded.
    Manager().Reset();
    EXPECT_FALSE(Manager().IsInit());
    EXPECT_NE(Manager().Manifest(), nullptr);
}

TEST(AssetBundlePolicyTest, RemoteNamesFollowTheHashMapAndTheResolutionClass)
{
    const std::map<std::string, std::string> hashes = {{"abc", "h1"}};
    struct Case
    {
        const std::map<std::string, std::string>* map;
        bool lowRes;
        const char* expected;
    };
    // The hash is appended when there is a map, and the prefix is put in front for low resolution.
    // Without a map the plain name is used.
    for (const Case& c : {Case{&hashes, true, "LORES_abc_h1"}, Case{&hashes, false, "abc_h1"},
                          Case{nullptr, true, "LORES_abc"}, Case{nullptr, false, "abc"}})
    {
        EXPECT_EQ(AssetBundlePolicy::GetRemoteFileName("abc", c.map, c.lowRes), c.expected);
    }
}

TEST(AssetBundlePolicyTest, OnlyFilesOfTheActiveSetHaveARevision)
{
    struct Case
    {
        const char* name;
        bool lowRes;
        bool active;
        int revision;
    };
    // The prefix must agree with the resolution class before the number is read: LORES_12.zip
    // gives 12 in low resolution and 0 otherwise. A result of 0 also stands for an active file
    // without a number, such as levels.zip.
    for (const Case& c :
         {Case{"LORES_12.zip", true, true, 12}, Case{"LORES_12.zip", false, false, 0}, Case{"12.zip", false, true, 12},
          Case{"12.zip", true, false, 0}, Case{"levels.zip", false, true, 0}})
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AssetBundlePolicy::IsFileFromActiveSet(c.name, c.lowRes), c.active);
        EXPECT_EQ(AssetBundlePolicy::GetRemoteRevisionNumber(c.name, c.lowRes), c.revision);
    }
    EXPECT_EQ(AssetBundlePolicy::GetPlatformName(AssetBundlePolicy::RuntimePlatform::Android), "Android");
    // The editor has no platform name of its own, which is told by an empty optional and not by an
    // empty string.
    EXPECT_EQ(AssetBundlePolicy::GetPlatformName(AssetBundlePolicy::RuntimePlatform::Editor), std::nullopt);
}

} // namespace
} // namespace Vantu::test
