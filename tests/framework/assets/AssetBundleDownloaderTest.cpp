/*
 * Drives the bundle downloader against a scripted asset service: which configuration names the
 * remote files, when a stored copy is accepted, and how download operations start, merge, finish
 * or fail. Start builds a downloader in the current run, and the service answers when a test calls
 * Pump or EndLogin, so the state between request and answer can be checked. Restart begins a new
 * run over the same folders and preferences, which is how the tests see what survives a restart.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/assets/AssetBundleDownloader.h"
#include "framework/assets/AssetBundleManager.h"
#include "framework/save/PlatformPreferences.h"
#include "framework/ui/UIFixture.h"
#include "support/ScriptedRemoteAssets.h"

namespace Vantu::test
{
namespace
{

using Operation = Vantu::AssetBundleDownloader::DownloadingOperation;

// Bundle name to hash. The remote file name joins the two with an underscore, so ui_main is
// fetched as ui_main_aaa.
constexpr const char* BUILT_IN = R"({"ui_main":"aaa","sounds":"bbb"})";

class AssetBundleDownloaderTest : public UIFixture
{
protected:
    // Written in the constructor so that the file is there before a test starts its first
    // downloader.
    AssetBundleDownloaderTest() { WriteText(DataPath() / "resources" / "assetBundleConfig.json", BUILT_IN); }
    // The run goes before the scripted login it listens to.
    ~AssetBundleDownloaderTest() override { ResetRuntime(); }

    /// A started downloader of a fresh run over the same folders.
    Vantu::AssetBundleDownloader& Start(bool withBackend = true)
    {
        m_downloader = &Runtime().GetAssets().Create<Vantu::AssetBundleDownloader>("AssetBundleDownloader");
        // The service is chosen before Init runs, so Init already sees it, or sees null for a game
        // without a backend.
        m_downloader->remoteAssets = withBackend ? &m_remote : nullptr;
        m_downloader->Init(Runtime().GetAssets().Create<Vantu::AssetBundleManager>("AssetBundleManager"));
        return *m_downloader;
    }

    void Restart()
    {
        // The old downloader belongs to the run that ends here. Start points m_downloader at the
        // new one, so references taken before a restart must not be used after it.
        ResetRuntime();
        Start();
    }

    engine::PreferenceStore& Preferences() { return IO::PlatformPreferences::Of(Runtime()).Store(); }

    support::ScriptedRemoteAssets m_remote{UserPath() / "remote"};
    Vantu::AssetBundleDownloader* m_downloader = nullptr;
};

TEST_F(AssetBundleDownloaderTest, ADownloadedConfigurationTakesEffectAtTheNextStartOnlyWithTheSameKeys)
{
    struct Case
    {
        const char* downloaded;
        const char* uiMainName;
    };
    // The first case changes a value under the same two keys and is accepted. The others add a
    // key, lack one, rename one or are not JSON, and leave the built-in names in force.
    for (const Case& c : {Case{R"({"ui_main":"ccc","sounds":"bbb"})", "ui_main_ccc"},
                          Case{R"({"ui_main":"ccc","sounds":"bbb","extra":"x"})", "ui_main_aaa"},
                          Case{R"({"ui_main":"ccc"})", "ui_main_aaa"},
                          Case{R"({"ui_main":"ccc","other":"bbb"})", "ui_main_aaa"}, Case{"not json", "ui_main_aaa"}})
    {
        SCOPED_TRACE(c.downloaded);
        // All cases share one user folder, so a configuration saved by the previous case has to go
        // first.
        std::filesystem::remove(UserPath() / "assetBundleConfig.json");
        m_remote.remote["assetBundleConfig.json"] = {c.downloaded, "h"};
        Restart();
        m_remote.Pump();
        EXPECT_EQ(m_downloader->GetRemoteFileName("ui_main"), "ui_main_aaa") << "not before the next start";

        // The second start is the one that may pick up what the first one downloaded.
        Restart();
        m_remote.Pump();
        EXPECT_EQ(m_downloader->GetRemoteFileName("ui_main"), c.uiMainName);
        // Updated means that the hash differs from the built-in one: ui_main went from aaa to ccc,
        // while sounds is bbb in both.
        EXPECT_EQ(m_downloader->HasAssetBundleBeenUpdated("ui_main"), std::string(c.uiMainName) == "ui_main_ccc");
        EXPECT_FALSE(m_downloader->HasAssetBundleBeenUpdated("sounds"));
    }
}

TEST_F(AssetBundleDownloaderTest, AStoredConfigurationOfAnotherBuiltInOneIsIgnored)
{
    WriteText(UserPath() / "assetBundleConfig.json", R"({"ui_main":"ccc","sounds":"bbb"})");
    // Without a login the service cannot deliver a configuration, so the result depends on the
    // stored file and the checksum alone.
    m_remote.loggedIn = false;
    Start();
    // The stored configuration is tied to the built-in one by a checksum in the preferences. A
    // value that does not match makes the next start fall back to the built-in names.
    Preferences().SetString(Vantu::AssetBundleDownloader::KeyAssetBundleDownloaderCheckSum, "0123");
    Restart();
    EXPECT_EQ(m_downloader->GetRemoteFileName("ui_main"), "ui_main_aaa");

    // With the downloader's own checksum stored, the very same file is accepted.
    Preferences().SetString(Vantu::AssetBundleDownloader::KeyAssetBundleDownloaderCheckSum, m_downloader->CheckSum());
    Restart();
    EXPECT_EQ(m_downloader->GetRemoteFileName("ui_main"), "ui_main_ccc");
    EXPECT_EQ(Vantu::AssetBundleDownloader::GetMD5ForString(""), "D41D8CD98F00B204E9800998ECF8427E");
}

TEST_F(AssetBundleDownloaderTest, AChangedHashRetiresTheOldCopyAndAnOutsideEntryIsOnlyForgotten)
{
    // The configured hash is aaa, so a copy called ui_main_old is out of date. It lies in the
    // folder of the service, unlike the sounds copy below.
    m_remote.StoreOnDevice("ui_main_old", "bytes", "h");
    const std::filesystem::path outside = UserPath() / "elsewhere" / "sounds_old";
    WriteText(outside, "bytes");
    Start();
    m_downloader->AddDownloadedFile("ui_main", (UserPath() / "remote" / "ui_main_old").string());
    m_downloader->AddDownloadedFile("sounds", outside.string());

    // Neither outdated entry is handed out any more, but the file is deleted only where it lies in
    // the service's folder.
    EXPECT_EQ(m_downloader->GetDowloadedFilePath("ui_main"), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(UserPath() / "remote" / "ui_main_old"));
    EXPECT_EQ(m_downloader->GetDowloadedFilePath("sounds"), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(outside)) << "never deleted";
}

TEST_F(AssetBundleDownloaderTest, ADownloadRecordsItsCopyAndRunsEveryRequestersHandlers)
{
    m_remote.remote["ui_main_aaa"] = {"bundle", "h"};
    Start();
    // Lets the requests made at the start settle, so that the later Pump is about the download.
    m_remote.Pump();
    std::vector<std::string> calls;
    std::shared_ptr<Operation> first = m_downloader->DownloadFiles("atlas", {"ui_main"});
    first->onComplete.push_back([&] { calls.push_back("first"); });
    // Operations are found by their name. A second request for "atlas" gets the running operation
    // even though it lists another file, and its handler is added behind the first.
    std::shared_ptr<Operation> second = m_downloader->DownloadFiles("atlas", {"sounds"});
    second->onComplete.push_back([&] {
        calls.push_back("second");
        EXPECT_TRUE(m_downloader->GetDowloadedFilePath("ui_main")) << "recorded before the handlers run";
    });
    EXPECT_EQ(first, second) << "joins the running download";
    EXPECT_EQ(first->state, Operation::States::Active);

    m_remote.Pump();

    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(first->state, Operation::States::Complete);
    // A finished operation is no longer found by name, while the shared pointers held here keep it
    // readable.
    EXPECT_EQ(m_downloader->GetDownloadingOperation("atlas"), nullptr);
    EXPECT_EQ(m_downloader->GetDowloadedFilePath("ui_main"), (UserPath() / "remote" / "ui_main_aaa").string());
}

TEST_F(AssetBundleDownloaderTest, AnEmptyRequestIsCompleteAtOnceAndNeverCallsBack)
{
    Start();
    std::shared_ptr<Operation> operation = m_downloader->DownloadFiles("none", {});
    // The operation is already complete when it is returned, so a handler added afterwards would
    // have no event to wait for.
    EXPECT_EQ(operation->state, Operation::States::Complete);
    EXPECT_EQ(operation->progress, 1.0f);
    EXPECT_EQ(m_downloader->GetDownloadingOperation("none"), nullptr);
}

TEST_F(AssetBundleDownloaderTest, ARequestBeforeTheLoginIsAnsweredAfterIt)
{
    m_remote.loggedIn = false;
    m_remote.loginInProgress = true;
    m_remote.remote["ui_main_aaa"] = {"bundle", "h"};
    Start();
    bool done = false;
    m_downloader->DownloadFiles("atlas", {"ui_main"})->onComplete.push_back([&] { done = true; });
    // Nothing is asked of the service while the login is running. The request is kept and sent
    // once the login ends.
    EXPECT_TRUE(m_remote.loadRequests.empty());

    m_remote.EndLogin(true);
    m_remote.Pump();

    EXPECT_TRUE(done);
}

TEST_F(AssetBundleDownloaderTest, AReplacedAssetServiceFailsItsDownloads)
{
    support::ScriptedRemoteAssets next{UserPath() / "remote2"};
    m_remote.remote["ui_main_aaa"] = {"bundle", "h"};
    Start();
    bool failed = false;
    bool completed = false;
    std::shared_ptr<Operation> operation = m_downloader->DownloadFiles("atlas", {"ui_main"});
    operation->onFailed.push_back([&] { failed = true; });
    operation->onComplete.push_back([&] { completed = true; });

    // The login ends with another service in place, so the running download fails. The Pump after
    // it lets the old service answer late, which must not turn the failure into a success.
    m_remote.replacement = &next;
    m_remote.EndLogin(true);
    m_remote.Pump();

    EXPECT_TRUE(failed);
    EXPECT_FALSE(completed) << "a late answer of the replaced service is ignored";
    EXPECT_EQ(operation->state, Operation::States::Failed);
    EXPECT_EQ(m_downloader->GetDownloadingOperation("atlas"), nullptr);
}

TEST_F(AssetBundleDownloaderTest, ProgressIsTheShareDownloadedAndZeroForNothingToDownload)
{
    // Keeps the progress callback and answers nothing, so the operation stays open and the test
    // decides what progress is reported.
    class Reporter : public support::ScriptedRemoteAssets
    {
    public:
        using ScriptedRemoteAssets::ScriptedRemoteAssets;
        void Load(const std::vector<std::string>&, LoadSuccess, Error, Progress onProgress) override
        {
            report = std::move(onProgress);
        }
        Progress report;
    };
    Reporter reporter{UserPath() / "remote3"};
    // Set before the start, so the download request reaches the reporter. The assertion on report
    // below confirms it.
    m_remote.replacement = &reporter;
    Start();
    std::shared_ptr<Operation> operation = m_downloader->DownloadFiles("atlas", {"ui_main"});
    ASSERT_TRUE(reporter.report);
    // The last two numbers are the total and the part already loaded. A total of zero must give 0
    // and not the result of dividing by zero.
    reporter.report({}, {}, 0.0, 0.0);
    EXPECT_EQ(operation->progress, 0.0f);
    // 1 of 4 loaded gives 0.25.
    reporter.report({}, {}, 4.0, 1.0);
    EXPECT_EQ(operation->progress, 0.25f);
}

TEST_F(AssetBundleDownloaderTest, WithoutABackendADownloadFailsAtOnce)
{
    Start(false);
    // The failure is visible in the returned operation, without any Pump.
    EXPECT_EQ(m_downloader->DownloadFiles("atlas", {"ui_main"})->state, Operation::States::Failed);
}

} // namespace
} // namespace Vantu::test
