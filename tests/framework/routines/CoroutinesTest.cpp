/*
 * Checks that routines started through the static Coroutines calls advance frame by frame, report
 * their end, survive a scene load and can be stopped together. CountFrames awaits engine frames
 * while Steps yields for ever, and both bump a counter that belongs to the test, so the counter
 * shows how often a body has been resumed. Each test starts routines, steps frames through the
 * fixture and compares counters; the last one builds its own runtime to cover the cases where no
 * runner exists.
 */
#include "framework/kernel/KernelFixture.h"
#include "framework/routines/Co.h"
#include "framework/routines/CoroutineExtensions.h"
#include "framework/routines/CoroutineRunner.h"
#include "framework/routines/Coroutines.h"

using Vantu::Coroutines;

namespace
{

class CoroutinesTest : public Vantu::test::KernelFixture
{};

// The coroutine keeps only a reference to the counter, so the test's variable must outlive the
// run.
engine::Routine CountFrames(int& counter, int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        ++counter;
        co_await engine::NextFrame{};
    }
}

Vantu::CoroutineBody Steps(int& counter)
{
    for (;;)
    {
        ++counter;
        co_yield nullptr;
    }
}

} // namespace

TEST_F(CoroutinesTest, RunsOnTheRunnerAndCallsOnDoneAfterwards)
{
    int counter = 0;
    int done = 0;
    engine::Coroutine handle = Coroutines::Run(CountFrames(counter, 3), [&done] { ++done; });
    EXPECT_TRUE(handle.IsRunning());
    // Run executes the body up to its first await, so the counter is 1 before any frame passes.
    // Two frames bring it to 3, and the third resumes after the last await, leaves the loop and
    // triggers the callback.
    EXPECT_EQ(counter, 1);
    Frames(2);
    EXPECT_EQ(done, 0);
    Frames(1);
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(CoroutinesTest, OutlivesTheSceneItWasStartedFrom)
{
    Runtime().GetSceneManager().RegisterScene(1, "Next", [](engine::Scene&) {});
    int counter = 0;
    Coroutines::Run(CountFrames(counter, 5));
    Runtime().GetSceneManager().LoadScene(1);
    // One count comes from Run itself and one from each of the four frames, with the scene load in
    // between.
    Frames(4);
    EXPECT_EQ(counter, 5);
}

TEST_F(CoroutinesTest, StopAllEndsEverythingAndRoutinesCanRunAgain)
{
    int engineCounter = 0;
    int ownCounter = 0;
    int done = 0;
    Coroutines::Run(CountFrames(engineCounter, 10), [&done] { ++done; });
    Vantu::CoroutineExtensions::RunCoroutine(Object(), Steps(ownCounter));
    Coroutines::StopAll();
    Frames(3);
    EXPECT_EQ(engineCounter, 1);
    EXPECT_EQ(ownCounter, 1);
    EXPECT_EQ(done, 0);

    engine::Coroutine again = Coroutines::Run(CountFrames(engineCounter, 2), [&done] { ++done; });
    EXPECT_TRUE(again.IsRunning());
    Frames(2);
    // The stopped run never called back, so this single call belongs to the new one.
    EXPECT_EQ(done, 1);
}

TEST(CoroutinesWithoutGame, RunWarnsAndStartsNothing)
{
    int counter = 0;
    EXPECT_FALSE(Coroutines::Run(CountFrames(counter, 1)).IsRunning()) << "no run at all";
    Coroutines::StopAll();

    // A run shutting down: its game-scope runner is gone and stays gone.
    engine::Runtime runtime;
    support::GameLogCapture log;
    runtime.DestroyImmediate(&Vantu::CoroutineRunner::Instance()->GetGameObject());
    engine::Coroutine handle = Coroutines::Run(CountFrames(counter, 1));
    EXPECT_FALSE(handle.IsRunning());
    // Zero proves that the body did not run even to its first await, in this attempt or in the one
    // without a runtime.
    EXPECT_EQ(counter, 0);
    EXPECT_TRUE(log.Contains("[Coroutines] Can't run coroutines when game is not running.", engine::LogType::Warning));
    Coroutines::StopAll();
}
