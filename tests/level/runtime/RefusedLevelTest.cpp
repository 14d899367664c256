/*
 * Checks that a built-in level that cannot be played is refused with a logged reason and leaves
 * the level root empty. For each case the test writes a pack into a temporary data folder, starts
 * a runtime on that folder, asks for level 1 and runs two frames. The expected reason must then
 * end the error line, while the level root exists but holds no level data and is not running.
 */
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "LevelPackBuilder.h"
#include "audio/AudioObject.h"
#include "content/level/LevelContent.h"
#include "engine/core/Runtime.h"
#include "engine/io/File.h"
#include "level/data/LevelPackStore.h"
#include "level/runtime/VurOzaLevel.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace VurOzaCore::test
{
namespace
{
using VurOzaCore::LevelPackStore;

// One refused level: what the pack contains and the reason expected in the log.
struct RefusedCase
{
    // Becomes the test's name suffix, so it may hold only letters, digits and underscores.
    const char* name;
    /// The text of the pack's only level; nullopt for a pack that is not a zip at all.
    std::optional<std::string> level;
    std::string reason;
};

class RefusedBuiltInLevel : public testing::TestWithParam<RefusedCase>
{};

// The path of `--level N`: the core scene loads and level N is read from the app folder's packs.
TEST_P(RefusedBuiltInLevel, LogsWhyItIsNotPlayed)
{
    support::TempFolder data;
    // The store's own naming is used, so the runtime finds this file as the pack for level 1.
    const std::filesystem::path pack = data.Path() / "LevelPack" / LevelPackStore::LevelPackFileName(1);
    std::filesystem::create_directories(pack.parent_path());
    if (GetParam().level)
    {
        std::string error;
        ASSERT_TRUE(glimmer::tools::LevelPackBuilder::WriteZip(
            pack,
            {{"levels.json", R"({"originalLevelPack": "Pack1", "levels": ["Only"]})"},
             {"Only.json", *GetParam().level}},
            error))
            << error;
    }
    else
    {
        // The file exists but is no zip archive, which tests a pack that cannot be opened rather
        // than one that is absent.
        ASSERT_TRUE(engine::File::WriteAllText(pack, "damaged"));
    }
    engine::RuntimeOptions options;
    options.dataPath = data.Path();
    engine::Runtime runtime(options);
    AudioWrappers::CreateAudioObject(runtime, {.music = false, .analytics = false});
    // Capturing starts before the content is registered, so lines from registration and loading
    // are both seen.
    support::LogCapture log;
    RegisterLevelContent(runtime);
    // This succeeds even for a level that will be refused; the outcome is checked only after the
    // frames have run.
    ASSERT_TRUE(LevelContent::LoadBuiltInLevel(runtime, 1));
    runtime.RunFrames(2, 0.02f);

    EXPECT_TRUE(log.Contains("[LevelContent] Built-in level 1 could not be loaded: " + GetParam().reason,
                             engine::LogType::Error));
    const auto* root = runtime.FindObjectOfType<VurOzaCore::VurOzaLevel>();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->CurrentLevelData(), nullptr);
    EXPECT_FALSE(root->IsLevelRunning());
}

// Each readable text breaks a single rule, so the reason is unambiguous: the two move cases have a
// goal, and the case without goals has 20 moves. The negative case uses the smallest 32-bit
// integer to cover the end of the range.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedBuiltInLevel,
    testing::Values(RefusedCase{"NoMoves", R"({"levelGoalData":{"movesAmount":0,"goals":[{"amount":5}]}})",
                                "levelGoalData.movesAmount = 0 is not above 0"},
                    RefusedCase{"NegativeMoves",
                                R"({"levelGoalData":{"movesAmount":-2147483648,"goals":[{"amount":5}]}})",
                                "levelGoalData.movesAmount = -2147483648 is not above 0"},
                    RefusedCase{"NoGoals", R"({"levelGoalData":{"movesAmount":20}})", "levelGoalData.goals is empty"},
                    RefusedCase{"Unreadable", "{not json", "the level text could not be read"},
                    RefusedCase{"DamagedPack", std::nullopt, "there is no level text"}),
    [](const testing::TestParamInfo<RefusedCase>& test) { return std::string(test.param.name); });

} // namespace
} // namespace VurOzaCore::test
