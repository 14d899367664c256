/*
 * Boots the game with a scripted asset service that offers a newer level pack, and checks that the
 * level manager plays from that pack. The service is filled and handed to the CoreManager during
 * boot, and the pump callback delivers its answers, so the test body only looks at the finished
 * result. The pack is a real zip, written to a scratch folder and read back as bytes.
 */
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "LevelPackBuilder.h"
#include "engine/io/File.h"
#include "flow/FlowFixture.h"
#include "support/ScriptedRemoteAssets.h"

namespace
{

/// The remote pack 1: ten levels whose texts name themselves "Remote<k>".
std::string RemotePack(const std::filesystem::path& folder)
{
    std::vector<std::pair<std::string, std::string>> entries;
    std::string names;
    for (int k = 1; k <= 10; ++k)
    {
        entries.emplace_back("R" + std::to_string(k) + ".json",
                             R"({"levelVersion": "Remote)" + std::to_string(k) + R"("})");
        // Grows the inside of the JSON array: k = 1 adds "R1" in quotes, k = 2 adds a comma and
        // "R2".
        names += (k > 1 ? ", \"R" : "\"R") + std::to_string(k) + "\"";
    }
    entries.emplace_back("levels.json", R"({"originalLevelPack": "Remote", "levels": [)" + names + "]}");
    const std::filesystem::path path = folder / "LevelPack1.zip";
    std::string error;
    EXPECT_TRUE(glimmer::tools::LevelPackBuilder::WriteZip(path, entries, error)) << error;
    return engine::File::ReadAllText(path).value_or(std::string());
}

/// The scripted service, made before the game boots with it.
struct RemoteService
{
    // Members are built in the order written, and m_assets needs the path of m_device, so the
    // folders must stay above it.
    support::TempFolder m_scratch;
    support::TempFolder m_device;
    support::ScriptedRemoteAssets m_assets{m_device.Path()};
};

/// A booted game whose level manager logs in to a scripted asset service offering a newer pack 1.
class RemotePacksTest : public RemoteService, public VurOzaCore::test::FlowFixture
{
protected:
    // RemoteService is the first base and therefore complete before FlowFixture receives these
    // lambdas, which use m_assets and m_scratch.
    RemotePacksTest()
        : FlowFixture(
              [this](engine::Runtime& runtime) {
                  m_assets.remote["LevelPack1.zip"] = {RemotePack(m_scratch.Path()), "v2"};
                  m_assets.remote["LevelPackMeta.json"] = {R"({"ID": "remote", "tag": "live"})", "m1"};
                  // The device holds v1 against v2 on the service. The old text is no zip, so it
                  // could not supply Remote1 either.
                  m_assets.StoreOnDevice("LevelPack1.zip", "an older copy", "v1");
                  runtime.GetAssets().Find<VurOzaCore::CoreManager>("CoreManager")->remoteAssets = &m_assets;
              },
              [this] { m_assets.Pump(); })
    {}
};

TEST_F(RemotePacksTest, ANewerRemotePackIsDownloadedAndReplacesTheBuiltInLevel)
{
    ASSERT_EQ(m_assets.loadRequests.size(), 1u);
    EXPECT_EQ(m_assets.loadRequests[0], (std::vector<std::string>{"LevelPack1.zip", "LevelPackMeta.json"}));
    EXPECT_EQ(m_assets.obsoleteRemovals, 1);
    std::string text;
    manager->GetLevelJsonByNumber(1, [&text](const std::string& json) { text = json; });
    EXPECT_NE(text.find("Remote1"), std::string::npos) << text;
    EXPECT_EQ(manager->LastLoadedLevelPath(), "Remote/R1");
    EXPECT_EQ(manager->CurrentLevelsMetaFile().ID, "remote");
}

} // namespace
