/*
 * Pins how the end of a level becomes the text fields of its summary event, and how frame times
 * become frame rates. One test builds a whole event from the goals as loaded and the goals as they
 * stand at the exit; the table-driven ones then check the cleared share and the screen names in
 * isolation. No level is loaded: inputs are filled by hand, and the frame-rate test needs no more
 * than a bare runtime.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "flow/LevelSummary.h"
#include "level/runtime/FPSAnalytics.h"

namespace
{

using VurOzaCore::CoreScreens;
using VurOzaCore::LevelGoalsData;
using VurOzaCore::LevelSummary;

// The order of the amounts matters: the first becomes goal 1 in the event, the second goal 2.
LevelGoalsData Goals(std::initializer_list<int> amounts, int moves)
{
    LevelGoalsData goals;
    std::vector<LevelGoalsData::SingleGoal> list;
    for (int amount : amounts)
    {
        LevelGoalsData::SingleGoal goal;
        goal.SetAmount(amount);
        list.push_back(goal);
    }
    goals.SetGoals(std::move(list));
    goals.SetMovesAmount(moves);
    return goals;
}

TEST(LevelSummaryTest, AFailedLevelReportsEachGoalsProgressAndTheShareCleared)
{
    const LevelGoalsData loaded = Goals({20, 10}, 25);
    // Live amounts are what is still to be collected, so goal 1 has 20 - 5 = 15 done and goal 2
    // has 10 - 10 = 0. Together that is 15 of 30, the 50 expected below.
    const LevelGoalsData live = Goals({5, 10}, 3);
    LevelSummary::Input input;
    input.levelName = "Pack1/Level7";
    // The input holds pointers, so both goal sets must outlive the Build call.
    input.loadedGoals = &loaded;
    input.liveGoals = &live;
    input.exitScreen = CoreScreens::Failed;
    input.originScreen = CoreScreens::FailRetry;
    // Every statistic except MovesUsed answers 0, which is where the zero match count at the end
    // comes from.
    input.sessionStat = [](TamselMeta::PlayerStatistics::StatType type) {
        return type == TamselMeta::PlayerStatistics::StatType::MovesUsed ? 22 : 0;
    };
    input.levelTime = 7.4f;
    input.averageFps = 59.994f;
    const auto event = LevelSummary::Build(input);
    EXPECT_EQ(event.at("goal_target_1"), "20");
    EXPECT_EQ(event.at("goal_done_1"), "15");
    EXPECT_EQ(event.at("goal_target_2"), "10");
    EXPECT_EQ(event.at("goal_done_2"), "0");
    EXPECT_EQ(event.at("objective_cleared"), "50");
    EXPECT_EQ(event.at("moves_limit"), "25");
    EXPECT_EQ(event.at("moves_left"), "3");
    EXPECT_EQ(event.at("moves_used"), "22");
    EXPECT_EQ(event.at("time_spent"), "7");
    EXPECT_EQ(event.at("avg_fps"), "59.99");
    EXPECT_EQ(event.at("exit_screen"), "failed");
    EXPECT_EQ(event.at("origin_screen"), "failed_retry");
    // Details the input leaves unset are still written, as "none", rather than dropped from the
    // event.
    EXPECT_EQ(event.at("level_tag"), "none");
    EXPECT_EQ(event.at("level_pack_id"), "none");
    EXPECT_EQ(event.at("level_version"), "none");
    EXPECT_EQ(event.at("match_10_plus_count"), "0");
}

struct ClearedCase
{
    bool completed;
    double target;
    double remaining;
    int cleared;
};

class ObjectiveCleared : public testing::TestWithParam<ClearedCase>
{};

TEST_P(ObjectiveCleared, IsAShareClampedToAHundred)
{
    const ClearedCase& c = GetParam();
    EXPECT_EQ(LevelSummary::ObjectiveCleared(c.completed, c.target, c.remaining), c.cleared);
}

// Completion wins over the amounts: 15 of 30 remaining still gives 100. A target of zero or less
// also counts as 100. Otherwise the share is rounded and clamped: 1 of 8 remaining is 87.5,
// written 88; 20 remaining of 10 would be -100 and becomes 0; 1 of 200 remaining is 99.5 and
// already reads 100.
INSTANTIATE_TEST_SUITE_P(Cases, ObjectiveCleared,
                         testing::Values(ClearedCase{true, 30, 15, 100}, ClearedCase{false, 30, 15, 50},
                                         ClearedCase{false, 0, 0, 100}, ClearedCase{false, -5, 3, 100},
                                         ClearedCase{false, 10, 20, 0}, ClearedCase{false, 10, -10, 100},
                                         ClearedCase{false, 8, 1, 88}, ClearedCase{false, 200, 1, 100}));

// In these cases a screen has a name either as an origin or as an exit, and the other lookup
// answers "unknown".
struct ScreenCase
{
    CoreScreens screen;
    const char* origin;
    const char* exit;
};

class ScreenNames : public testing::TestWithParam<ScreenCase>
{};

TEST_P(ScreenNames, AsTheSummaryWritesThem)
{
    EXPECT_STREQ(LevelSummary::OriginScreenName(GetParam().screen), GetParam().origin);
    EXPECT_STREQ(LevelSummary::ExitScreenName(GetParam().screen), GetParam().exit);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenNames,
                         testing::Values(ScreenCase{CoreScreens::Map, "map", "unknown"},
                                         ScreenCase{CoreScreens::FailRetry, "failed_retry", "unknown"},
                                         ScreenCase{CoreScreens::PauseRetry, "pause_retry", "unknown"},
                                         ScreenCase{CoreScreens::Completed, "unknown", "completed"},
                                         ScreenCase{CoreScreens::Failed, "unknown", "failed"},
                                         ScreenCase{CoreScreens::Pause, "unknown", "pause_map"}));

TEST(FPSAnalyticsTest, FrameTimesAreFlooredAtASixtiethOfASecond)
{
    engine::Runtime runtime{engine::RuntimeOptions{}};
    auto& fps = runtime.CreateGameObject("Fps").AddComponent<VurOzaCore::FPSAnalytics>();
    // With no frames recorded the average is zero, not a division by zero.
    EXPECT_EQ(fps.AverageFps(), 0.0f);
    fps.StartAnalyze();
    for (float frame : {0.001f, 0.05f, 0.1f})
    {
        fps.AddFrame(frame);
    }
    EXPECT_FLOAT_EQ(fps.MaxFps(), 60.0f);
    EXPECT_FLOAT_EQ(fps.MinFps(), 10.0f);
    EXPECT_FLOAT_EQ(fps.MedianFps(), 20.0f);
    // The 0.001 s frame counts as 1/60 s, hence the maximum of 60. The average is frames over
    // total time, 3 / 0.1667 = 18, and not the mean of the three rates, which would be 30.
    EXPECT_NEAR(fps.AverageFps(), 3.0f / (1.0f / 60.0f + 0.15f), 1e-3f);
}

} // namespace
