/*
 * Checks the frame statistics first as plain data, then through a component in a running kernel.
 * The statistics tests need no kernel: they feed frame lengths into a ring and read back the mean
 * of the newest frames and the longest one in a wider window. The component tests run under the
 * fixture with cheats on, where key D steps the display mode. The counter starts in the FPS mode,
 * so one press reaches the extended one.
 */
#include <gtest/gtest.h>

#include "DebugFixture.h"
#include "debug/FPSCounter.h"
#include "engine/input/InputServer.h"

using Vantu::FPSCounter;

namespace
{

constexpr float TARGET = 1.0f / 60.0f;

/// Feeds frames of given lengths on a clock of its own (doubles, so that the times stay exact
/// enough over thousands of frames).
struct FrameFeeder
{
    // Every slot starts at the target length, so slots not yet fed weigh in as 60 FPS frames.
    FPSCounter::FrameStats stats{FPSCounter::CACHED_FRAMETIME_COUNT, TARGET, 0.0f};
    double now = 0.0;

    void Frame(double length)
    {
        now += length;
        // The length goes in as two points in time, and the clock narrows to float only here, so
        // rounding does not build up from frame to frame.
        stats.frameStarted = static_cast<float>(now - length);
        stats.UpdateFrame(static_cast<float>(now));
    }
    void Frames(int count, double length = 1.0 / 60.0)
    {
        for (int i = 0; i < count; ++i)
        {
            Frame(length);
        }
    }
};

TEST(FPSCounterStatsTest, SteadyFramesAtTheTargetRateRead60AndTheirLength)
{
    FrameFeeder feeder;
    feeder.Frames(30);
    EXPECT_EQ(FPSCounter::LabelText(feeder.stats), "FPS 60.00 (16.67ms)");
}

TEST(FPSCounterStatsTest, ASpikeLowersTheAverageForTenFramesAndHoldsTheLongestForTwoHundred)
{
    FrameFeeder feeder;
    feeder.Frames(20);
    feeder.Frame(0.1);
    // Nine target frames and the spike take 9 * 16.67 + 100 = 250 ms, a mean of 25 ms, hence 40
    // FPS.
    EXPECT_EQ(FPSCounter::LabelText(feeder.stats), "FPS 40.00 (100.00ms)");
    feeder.Frames(9);
    EXPECT_LT(feeder.stats.avgFps, 59.9f) << "the spike is still among the 10 newest";
    feeder.Frames(1);
    EXPECT_NEAR(feeder.stats.avgFps, 60.0f, 0.01f);
    feeder.Frames(189);
    EXPECT_NEAR(feeder.stats.highestFrameTime, 0.1f, 1e-6f) << "199 frames after it";
    feeder.Frames(1);
    EXPECT_NEAR(feeder.stats.highestFrameTime, TARGET, 1e-5f);
}

TEST(FPSCounterStatsTest, TheRingWrapsWithoutAGap)
{
    FrameFeeder feeder;
    // Puts the spike in the second-last slot: of the five frames after it, one fills the last slot
    // and four fill 0 to 3, which leaves 4 as the next index.
    feeder.Frames(FPSCounter::CACHED_FRAMETIME_COUNT - 2);
    feeder.Frame(0.05);
    feeder.Frames(5);
    EXPECT_EQ(feeder.stats.currentFrame, 4);
    // The ten newest frames lie on both sides of the wrap: 9 * 16.67 + 50 = 200 ms, a mean of 20
    // ms.
    EXPECT_EQ(FPSCounter::LabelText(feeder.stats), "FPS 50.00 (50.00ms)");
    // Five frames already follow the spike, so this makes SHOWED_FRAMES_COUNT - 1 and the spike is
    // the oldest still in the window.
    feeder.Frames(FPSCounter::SHOWED_FRAMES_COUNT - 6);
    EXPECT_NEAR(feeder.stats.highestFrameTime, 0.05f, 1e-6f);
    feeder.Frames(1);
    EXPECT_NEAR(feeder.stats.highestFrameTime, TARGET, 1e-5f);
}

TEST(FPSCounterStatsTest, AFreshRingCountsAsFramesOfTheTargetLength)
{
    FPSCounter::FrameStats stats{FPSCounter::CACHED_FRAMETIME_COUNT, TARGET, 0.0f};
    FPSCounter::CalculateAvgFps(stats);
    EXPECT_EQ(FPSCounter::LabelText(stats), "FPS 60.00 (16.67ms)");
}

using FPSCounterTest = Vantu::test::DebugFixture;

TEST_F(FPSCounterTest, PressingDCyclesTheModesAndThreePressesComeBack)
{
    engine::GameObject& host = Object("Counter");
    engine::Text& label = Object("Label").AddComponent<engine::Text>();
    FPSCounter& counter = host.AddComponent<FPSCounter>();
    counter.fpsLabel = label;
    Frames(1);
    EXPECT_EQ(label.GetText().rfind("FPS ", 0), 0u);
    // The rows build on each other: each press starts from the mode that the row before it left.
    const struct
    {
        FPSCounter::ShowState state;
        bool labelShown;
    } presses[] = {
        {FPSCounter::ShowState::FPSExtended, true},
        {FPSCounter::ShowState::Hide, false},
        {FPSCounter::ShowState::FPS, true},
    };
    for (const auto& press : presses)
    {
        engine::InputServer::PressKey(Runtime(), engine::KeyCode::D);
        EXPECT_EQ(counter.GetShowState(), press.state);
        EXPECT_EQ(label.IsEnabled(), press.labelShown);
    }
}

TEST_F(FPSCounterTest, TheExtendedModeDrawsTheNewestFrameAtTheLeftScaledToTheTargetTime)
{
    FPSCounter& counter = Object("Counter").AddComponent<FPSCounter>();
    engine::RectTransform& graph = engine::RectTransform::Create(Runtime(), "Graph", nullptr);
    for (int j = 0; j < FPSCounter::SHOWED_FRAMES_COUNT; ++j)
    {
        counter.graphBars.emplace_back(engine::RectTransform::Create(Runtime(), "Bar", &graph));
    }
    counter.graph = graph;
    engine::InputServer::PressKey(Runtime(), engine::KeyCode::D);
    ASSERT_EQ(counter.GetShowState(), FPSCounter::ShowState::FPSExtended);
    Frames(1, 1.0f / 30.0f);
    EXPECT_TRUE(graph.GetGameObject().ActiveSelf());
    EXPECT_NEAR(counter.graphBars[0]->GetAnchorMax().y, 2.0f, 1e-3f) << "twice the target time";
    // 200 bars share the graph's width, so the second starts at 1 / 200 = 0.005.
    EXPECT_FLOAT_EQ(counter.graphBars[1]->GetAnchorMin().x, 0.005f);

    engine::InputServer::PressKey(Runtime(), engine::KeyCode::D);
    EXPECT_FALSE(graph.GetGameObject().ActiveSelf());
}

TEST_F(FPSCounterTest, TheExtendedModeWithoutItsGraphLogsAnErrorAndDrawsNothing)
{
    Object("Counter").AddComponent<FPSCounter>();
    engine::InputServer::PressKey(Runtime(), engine::KeyCode::D);
    EXPECT_TRUE(m_log.Contains("Please Assign a material on the inspector", engine::LogType::Error));
}

} // namespace
