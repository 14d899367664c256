/*
 * Drives atlas requests from the engine's SpriteAtlasManager through the bundle loader and records
 * the answers as text. The fixture puts one bundle on disk and another on a scripted remote, and
 * Start links downloader, loader and manager before Init. After that a test moves time by hand:
 * Runtime().Step() ends the loader's first frame, in which requests are queued, and
 * m_remote.Pump() lets the remote side deliver. Request must follow Start, since an earlier one
 * goes unanswered.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/File.h"
#include "engine/render/SpriteAtlasManager.h"
#include "framework/assets/AssetBundleDownloader.h"
#include "framework/assets/AssetBundleManager.h"
#include "framework/assets/SpriteAtlasBundleLoader.h"
#include "framework/ui/UIFixture.h"
#include "support/ScriptedRemoteAssets.h"

namespace Vantu::test
{
namespace
{

using glimmer::tools::BundleSource;

// One white pixel per sprite, laid in a row: three names give a 3x1 texture with rects at x 0, 1
// and 2. The order of the names is kept, which the GetSprite checks rely on.
std::string AtlasText(const std::string& name, const std::vector<std::string>& sprites)
{
    std::vector<engine::SpriteAtlasEntry> entries;
    for (std::size_t i = 0; i < sprites.size(); ++i)
    {
        entries.push_back({sprites[i], engine::Rect(static_cast<float>(i), 0.0f, 1.0f, 1.0f), {0.5f, 0.5f}, {}});
    }
    const int width = static_cast<int>(sprites.size());
    return *engine::SpriteAtlas::Write(name, engine::PixelBuffer::Filled(width, 1, 255, 255, 255, 255), entries);
}

class SpriteAtlasBundleLoaderTest : public UIFixture
{
protected:
    SpriteAtlasBundleLoaderTest()
    {
        WriteText(DataPath() / "resources" / "assetBundleConfig.json", R"({"ui_main":"aaa","ui_extra":"bbb"})");
    }
    // The run goes before the scripted login it listens to.
    ~SpriteAtlasBundleLoaderTest() override { ResetRuntime(); }

    /// Ships "ui_main" (atlas "UI_Main") and puts "ui_extra" (atlas "UI_Extra") on the remote side only.
    void BuildBundlesWithRemoteExtra()
    {
        // ui_extra is built only to be read back; its remote name is the bundle name plus its
        // value in assetBundleConfig.json, hence "ui_extra_bbb". Deleting the folder before
        // ui_main is built keeps the extra bundle from being found locally.
        BuildBundles({{"ui_extra", {}, {}}}, {{"ui_extra", {{"UI_Extra", AtlasText("UI_Extra", {"Star"})}}}});
        m_remote.remote["ui_extra_bbb"] = {*engine::File::ReadAllText(BundlesPath() / "ui_extra"), "h"};
        std::filesystem::remove_all(BundlesPath());
        BuildBundles({{"ui_main", {}, {}}},
                     {{"ui_main", {{"UI_Main", AtlasText("UI_Main", {"ButtonBox", "ButtonRound", "Coin"})}}}});
    }

    SpriteAtlasBundleLoader& Start()
    {
        auto& assets = Runtime().GetAssets();
        auto& downloader = assets.Create<AssetBundleDownloader>("AssetBundleDownloader");
        downloader.remoteAssets = &m_remote;
        m_loader = &assets.Create<SpriteAtlasBundleLoader>("SpriteAtlasBundleLoader");
        auto& manager = assets.Create<AssetBundleManager>("AssetBundleManager");
        manager.Downloader = &downloader;
        manager.SpriteAtlasLoader = m_loader;
        manager.Init({});
        return *m_loader;
    }

    /// Requests the atlas as a sprite would; the answers land in m_answers ("<none>" for no atlas).
    void Request(const std::string& tag)
    {
        Runtime().GetServer<engine::SpriteAtlasManager>().RequestAtlas(
            tag, [this, tag](const std::shared_ptr<engine::SpriteAtlas>& atlas) {
                m_answers.push_back(tag + "=" + (atlas ? atlas->GetName() : "<none>"));
            });
    }

    // Destroyed before the base fixture's own members, so the destructor has to reset the runtime
    // while this still exists.
    support::ScriptedRemoteAssets m_remote{UserPath() / "remote"};
    SpriteAtlasBundleLoader* m_loader = nullptr;
    std::vector<std::string> m_answers;
};

TEST_F(SpriteAtlasBundleLoaderTest, FirstFrameRequestsWaitThenComeFromTheLowerCaseBundleAndTheCache)
{
    BuildBundlesWithRemoteExtra();
    Start();
    Request("UI_Main");
    Request("UI_Main");
    EXPECT_TRUE(m_answers.empty()) << "queued in the loader's first frame";
    EXPECT_EQ(m_loader->QueuedTags(), std::vector<std::string>{"UI_Main"}) << "one entry, both callbacks";

    Runtime().Step();
    EXPECT_EQ(m_answers, (std::vector<std::string>{"UI_Main=UI_Main", "UI_Main=UI_Main"}));
    EXPECT_TRUE(m_log.ContainsAnywhere("Local atlas found [UI_Main]"));

    // No Step is needed now: the cached atlas is answered inside the request itself.
    Request("UI_Main");
    EXPECT_TRUE(m_log.ContainsAnywhere("Returning cached atlas [UI_Main]"));
    EXPECT_EQ(m_answers.size(), 3u);
    ASSERT_EQ(m_loader->Cache().size(), 1u);
    EXPECT_NE(m_loader->Cache()[0].SpriteAtlasTexture, nullptr);

    // A part of the name is enough: "ButtonR" fits only ButtonRound, while "Button" fits two and
    // the earlier one wins.
    ASSERT_NE(m_loader->GetSprite("ButtonR"), nullptr);
    EXPECT_EQ(m_loader->GetSprite("ButtonR")->GetName(), "ButtonRound");
    EXPECT_EQ(m_loader->GetSprite("Button")->GetName(), "ButtonBox") << "the first in atlas order";
    EXPECT_EQ(m_loader->GetSprite("Star"), nullptr);

    m_loader->RemoveSpriteAtlas("UI_Main");
    EXPECT_TRUE(m_loader->Cache().empty());
    m_loader->PrinteDebugInfo();
    EXPECT_TRUE(m_log.ContainsAnywhere("No SpriteAtlases in cache"));
}

TEST_F(SpriteAtlasBundleLoaderTest, AMissingBundleIsDownloadedOnceForEveryRequester)
{
    BuildBundlesWithRemoteExtra();
    Start();
    Runtime().Step();
    // Pumping before the requests leaves the download as the next delivery, so one later pump
    // answers both; the download tests below that skip this pump twice after asking.
    m_remote.Pump();
    Request("UI_Extra");
    Request("UI_Extra");
    EXPECT_TRUE(m_log.ContainsAnywhere("Downloading atlas [UI_Extra]"));
    EXPECT_EQ(m_remote.loadRequests.back(), std::vector<std::string>{"ui_extra_bbb"});
    EXPECT_TRUE(m_answers.empty());

    m_remote.Pump();
    EXPECT_EQ(m_answers, (std::vector<std::string>{"UI_Extra=UI_Extra", "UI_Extra=UI_Extra"}));
    EXPECT_NE(m_loader->GetSprite("Star"), nullptr);
}

TEST_F(SpriteAtlasBundleLoaderTest, AFailedDownloadAnswersWithNoAtlas)
{
    BuildBundlesWithRemoteExtra();
    m_remote.failingFiles = {"ui_extra_bbb"};
    Start();
    Runtime().Step();
    Request("UI_Extra");
    m_remote.Pump();
    m_remote.Pump();
    EXPECT_EQ(m_answers, std::vector<std::string>{"UI_Extra=<none>"});
    EXPECT_TRUE(m_loader->Cache().empty());
}

TEST_F(SpriteAtlasBundleLoaderTest, RequestsNeedingALoginWaitForTheNextOneEvenWhenQueuedInTheFirstFrame)
{
    BuildBundlesWithRemoteExtra();
    m_remote.loggedIn = false;
    Start();
    // Asked in the first frame while logged out, so the tag stays queued after Step instead of
    // going to the downloader; the second request joins the same wait.
    Request("UI_Extra");
    Runtime().Step();
    EXPECT_EQ(m_loader->QueuedTags(), std::vector<std::string>{"UI_Extra"}) << "kept, not dropped";
    Request("UI_Extra");
    EXPECT_TRUE(m_log.ContainsAnywhere("Add to atlasesRequestedQueue [UI_Extra]"));
    EXPECT_EQ(m_remote.LoginListenerCount(), 2u) << "the downloader's and the loader's one";

    // A successful login empties the queue and the loader drops its listener, leaving the
    // downloader's one. The atlas still needs the pumps to arrive.
    m_remote.EndLogin(true);
    EXPECT_TRUE(m_loader->QueuedTags().empty());
    m_remote.Pump();
    m_remote.Pump();
    EXPECT_EQ(m_answers, (std::vector<std::string>{"UI_Extra=UI_Extra", "UI_Extra=UI_Extra"}));
    EXPECT_EQ(m_remote.LoginListenerCount(), 1u);
}

TEST_F(SpriteAtlasBundleLoaderTest, BeforeInitAndAfterResetRequestsGoUnanswered)
{
    BuildBundlesWithRemoteExtra();
    // No loader exists yet, and creating one afterwards does not bring this request back.
    Request("UI_Main");
    Start();
    Runtime().Step();
    EXPECT_TRUE(m_answers.empty());
    m_loader->Reset();
    Request("UI_Main");
    Runtime().Step();
    EXPECT_TRUE(m_answers.empty());
    EXPECT_FALSE(m_loader->IsInit());
}

} // namespace
} // namespace Vantu::test
