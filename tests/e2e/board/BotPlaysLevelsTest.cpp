#include <gtest/gtest.h>

#include "bot/BoardBot.h"
#include "content/board/BoardContent.h"
#include "content/level/LevelContent.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIServer.h"
#include "level/runtime/LevelGoalInfo.h"

namespace
{
constexpr float FRAME = 1.0f / 60.0f;
/// Far beyond any level's length; the bot reports a stuck level long before.
constexpr float TIMEOUT_SECONDS = 900.0f;

glimmer::BoardBot::Summary PlayLevel(int level, std::uint64_t seed)
{
    engine::RuntimeOptions options;
    options.dataPath = GLIMMER_DATA_DIR;
    options.persistentDataPath = ::testing::TempDir();
    options.seed = seed;
    engine::Runtime runtime(options);
    RegisterLevelContent(runtime);
    RegisterBoardContent(runtime);
    EXPECT_TRUE(LevelContent::LoadBuiltInLevel(runtime, level));
    glimmer::BoardBot bot(level);
    bot.Start(runtime);
    runtime.RunUntil([&bot] { return bot.Result().has_value(); }, TIMEOUT_SECONDS, FRAME);
    EXPECT_TRUE(bot.Result().has_value()) << "level " << level << " never ended";
    glimmer::BoardBot::Summary summary = bot.Result().value_or(glimmer::BoardBot::Summary{});
    // Wall-clock time differs from run to run.
    summary.wallMs = 0;
    return summary;
}

class BotPlaysLevel : public ::testing::TestWithParam<int>
{};

TEST_P(BotPlaysLevel, EndsCompletedOrOutOfMovesWithoutSticking)
{
    const glimmer::BoardBot::Summary summary = PlayLevel(GetParam(), 7);
    EXPECT_TRUE(summary.result == "completed" || summary.result == "out_of_moves")
        << glimmer::BoardBot::FormatSummary(summary);
    EXPECT_GT(summary.moves, 0);
    if (summary.result == "completed")
    {
        EXPECT_EQ(summary.goalsLeft, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(FirstBuiltInLevels, BotPlaysLevel, ::testing::Values(1, 2, 3));
// One level each for rocks, jelly, traps and mud, eggs, glass with platform and terrain, a mix, colour
// locks, a key, portals, paint, locks holding a chain, nested blocks, magic balls, chained balls and
// their mixes.
INSTANTIATE_TEST_SUITE_P(LevelObjectLevels, BotPlaysLevel,
                         ::testing::Values(13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30));

// Mended hangs: runs that once ended on a settled board with no group to tap and moves left.
struct HangCase
{
    int level;
    std::uint64_t seed;
};

class BotMendedHang : public ::testing::TestWithParam<HangCase>
{};

TEST_P(BotMendedHang, EndsInsteadOfSticking)
{
    const glimmer::BoardBot::Summary summary = PlayLevel(GetParam().level, GetParam().seed);
    EXPECT_NE(summary.result, "stuck") << glimmer::BoardBot::FormatSummary(summary);
}

INSTANTIATE_TEST_SUITE_P(DeadlockedBoards, BotMendedHang, ::testing::Values(HangCase{12, 11}),
                         [](const ::testing::TestParamInfo<HangCase>& param) {
                             return "Level" + std::to_string(param.param.level) + "Seed" +
                                    std::to_string(param.param.seed);
                         });

// On this wide screen the goal row lies over the middle of the board; its icons and amounts once took
// the taps meant for the balls there (levels 20 and 23 with seed 7 stuck on a ball under the row).
TEST(GoalRow, LetsATapThroughToTheBoard)
{
    engine::RuntimeOptions options;
    options.dataPath = GLIMMER_DATA_DIR;
    options.persistentDataPath = ::testing::TempDir();
    engine::Runtime runtime(options);
    RegisterLevelContent(runtime);
    RegisterBoardContent(runtime);
    ASSERT_TRUE(LevelContent::LoadBuiltInLevel(runtime, 20));
    VurOzaCore::LevelGoalInfo* row = nullptr;
    ASSERT_TRUE(runtime.RunUntil(
        [&] {
            row = runtime.FindObjectOfType<VurOzaCore::LevelGoalInfo>();
            return row != nullptr && !row->GetGameObject().GetComponentsInChildren<engine::Graphic>().empty();
        },
        5.0f, FRAME));
    const std::vector<engine::Graphic*> graphics = row->GetGameObject().GetComponentsInChildren<engine::Graphic>();
    for (const engine::Graphic* graphic : graphics)
    {
        const engine::Vector3 point = graphic->GetTransform().GetPosition();
        EXPECT_TRUE(runtime.GetServer<engine::UIServer>().RaycastAll({point.x, point.y}).empty())
            << graphic->GetGameObject().GetName();
    }
}

TEST(BotReplay, TheSameSeedPlaysTheSameRun)
{
    const std::string first = glimmer::BoardBot::FormatSummary(PlayLevel(1, 42));
    const std::string second = glimmer::BoardBot::FormatSummary(PlayLevel(1, 42));
    EXPECT_EQ(first, second);
}

} // namespace
