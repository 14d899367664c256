/*
 * Plays built-in levels inside the test process, on a runtime stepped in fixed frames of 1/60
 * second, and checks that boosters appear and get used. MakeRuntime registers the content, a level
 * is loaded into that runtime, and RunUntil then steps it until the bot has a result or the level
 * is running.
 */
#include <gtest/gtest.h>

#include "board/boosters/BoosterManager.h"
#include "bot/BoardBot.h"
#include "content/board/BoardContent.h"
#include "content/level/LevelContent.h"
#include "engine/core/Runtime.h"
#include "level/runtime/VurOzaLevel.h"

namespace
{
constexpr float FRAME = 1.0f / 60.0f;
constexpr float TIMEOUT_SECONDS = 900.0f;

std::unique_ptr<engine::Runtime> MakeRuntime(std::uint64_t seed)
{
    engine::RuntimeOptions options;
    options.dataPath = GLIMMER_DATA_DIR;
    options.persistentDataPath = ::testing::TempDir();
    options.seed = seed;
    auto runtime = std::make_unique<engine::Runtime>(options);
    RegisterLevelContent(*runtime);
    RegisterBoardContent(*runtime);
    return runtime;
}

// Levels where boosters form and one is placed: the bot finishes each and taps boosters on the way.
// (Every built-in level runs through the binary in the command-line suite.)
TEST(BoosterRuns, LevelsWithBoostersEndAndTheBotTapsThem)
{
    // Summed over both levels, so one of them may end without a booster.
    int boosters = 0;
    for (const int level : {2, 4})
    {
        std::unique_ptr<engine::Runtime> runtime = MakeRuntime(3);
        ASSERT_TRUE(LevelContent::LoadBuiltInLevel(*runtime, level));
        glimmer::BoardBot bot(level);
        bot.Start(*runtime);
        runtime->RunUntil([&bot] { return bot.Result().has_value(); }, TIMEOUT_SECONDS, FRAME);
        ASSERT_TRUE(bot.Result().has_value()) << "level " << level;
        const glimmer::BoardBot::Summary& summary = *bot.Result();
        EXPECT_TRUE(summary.result == "completed" || summary.result == "out_of_moves")
            << glimmer::BoardBot::FormatSummary(summary);
        boosters += summary.boosters;
    }
    EXPECT_GT(boosters, 0);
}

TEST(BoosterRuns, AWinStreakOfThreePlacesThreeBoostersAfterTheStart)
{
    std::unique_ptr<engine::Runtime> runtime = MakeRuntime(5);
    // Set before the level is loaded, so that the streak is already there when the level starts.
    BoardContent::SetWinStreak(*runtime, 3);
    ASSERT_TRUE(LevelContent::LoadBuiltInLevel(*runtime, 3));
    VurOzaCore::VurOzaLevel* level = nullptr;
    ASSERT_TRUE(runtime->RunUntil(
        [&] {
            // The lookup is repeated on each check and may give null at first, so the running
            // state is asked only of a level that was found.
            level = runtime->FindObjectOfType<VurOzaCore::VurOzaLevel>();
            return level && level->IsLevelRunning();
        },
        30.0f, FRAME));
    // About 240 frames, four simulated seconds, in which the boosters are placed after the start.
    runtime->RunFrames(static_cast<int>(4.0f / FRAME), FRAME);
    EXPECT_EQ(level->Boosters()->BoosterCount(), 3);
}

} // namespace
