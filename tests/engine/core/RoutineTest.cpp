/*
 * Tests coroutines driven by the runtime: when they resume, how they end and what becomes of their
 * locals and exceptions. The tests start small routines that report through references to the
 * test's own variables, then step the runtime and read them, so those variables must stay alive
 * while a routine may still run. Guard makes the destruction of a frame visible, which shows that
 * ending a routine also destroys the one it awaits.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Log.h"

namespace engine::test
{
namespace
{
using ::testing::ElementsAre;

/// Sets a flag when destroyed: proves a routine's locals die with its frame.
struct Guard
{
    bool* destroyed;
    ~Guard() { *destroyed = true; }
};

struct Host : Component
{};

class RoutineTest : public ::testing::Test
{
protected:
    // Declared before runtime and therefore destroyed after it; routines can hold a reference to
    // this list.
    std::vector<std::string> journal;
    Runtime runtime{TestOptions()};
    Host& host = runtime.CreateGameObject("host").AddComponent<Host>();
};

Routine Steps(std::vector<std::string>& journal)
{
    journal.push_back("begin");
    co_await NextFrame{};
    journal.push_back("after next frame");
    co_await WaitForEndOfFrame{};
    journal.push_back("end of frame");
}

TEST_F(RoutineTest, RunsAtOnceUntilTheFirstWaitThenOncePerPhase)
{
    Coroutine handle = host.StartCoroutine(Steps(journal));
    EXPECT_THAT(journal, ElementsAre("begin"));
    EXPECT_TRUE(handle.IsRunning());
    // One Step covers both waits: the routine resumes from NextFrame during the frame and from
    // WaitForEndOfFrame at the end of that same frame.
    runtime.Step();
    EXPECT_THAT(journal, ElementsAre("begin", "after next frame", "end of frame"));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(runtime.GetRoutines().Count(), 0u);
}

Routine Timed(float seconds, bool realtime, int& done)
{
    if (realtime)
    {
        co_await WaitForSecondsRealtime{seconds};
    }
    else
    {
        co_await WaitForSeconds{seconds};
    }
    ++done;
}

TEST_F(RoutineTest, ScaledWaitsStopAtTimeScaleZeroWhileRealtimeWaitsGoOn)
{
    int scaled = 0;
    int realtime = 0;
    host.StartCoroutine(Timed(0.5f, false, scaled));
    host.StartCoroutine(Timed(0.5f, true, realtime));
    runtime.GetTime().SetTimeScale(0.0f);
    runtime.RunFor(1.0f);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(realtime, 1);
    // The second spent at scale 0 counted for nothing, so the scaled wait still has its full 0.5
    // to go: 0.4 is short of it, and 0.4 + 0.15 = 0.55 is past it.
    runtime.GetTime().SetTimeScale(1.0f);
    runtime.RunFor(0.4f);
    EXPECT_EQ(scaled, 0);
    runtime.RunFor(0.15f);
    EXPECT_EQ(scaled, 1);
}

// Does not finish by itself, so guard is destroyed only when the routine is ended from outside.
Routine Guarded(bool& destroyed, int& resumed)
{
    Guard guard{&destroyed};
    while (true)
    {
        co_await NextFrame{};
        ++resumed;
    }
}

Routine Nesting(bool& destroyed, int& resumed)
{
    co_await Guarded(destroyed, resumed);
}

enum class Ending
{
    Deactivate,
    Destroy,
    Stop,
    StopAll
};

// RoutineTest already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class RoutineEndingTest : public RoutineTest, public ::testing::WithParamInterface<Ending>
{};

TEST_P(RoutineEndingTest, EndsAndDestroysTheNestedLocals)
{
    bool destroyed = false;
    int resumed = 0;
    Coroutine handle = host.StartCoroutine(Nesting(destroyed, resumed));
    runtime.Step();
    ASSERT_EQ(resumed, 1);
    switch (GetParam())
    {
    case Ending::Deactivate: host.GetGameObject().SetActive(false); break;
    // host refers to a deleted component after this case, so the checks below use only handle,
    // runtime and the locals.
    case Ending::Destroy: runtime.DestroyImmediate(&host.GetGameObject()); break;
    case Ending::Stop: host.StopCoroutine(handle); break;
    case Ending::StopAll: host.StopAllCoroutines(); break;
    }
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(handle.IsRunning());
    runtime.RunFrames(3);
    EXPECT_EQ(resumed, 1);
}

INSTANTIATE_TEST_SUITE_P(Endings, RoutineEndingTest,
                         ::testing::Values(Ending::Deactivate, Ending::Destroy, Ending::Stop, Ending::StopAll));

TEST_F(RoutineTest, DeferredDestroyEndsTheRoutineWhenItTakesEffect)
{
    bool destroyed = false;
    int resumed = 0;
    host.StartCoroutine(Guarded(destroyed, resumed));
    runtime.Destroy(&host.GetGameObject());
    EXPECT_FALSE(destroyed);
    runtime.Step();
    EXPECT_TRUE(destroyed);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused)
{
    host.GetGameObject().SetActive(false);
    bool destroyed = false;
    int resumed = 0;
    Log::SetStandardErrorEnabled(false);
    Coroutine handle = host.StartCoroutine(Guarded(destroyed, resumed));
    Log::SetStandardErrorEnabled(true);
    EXPECT_FALSE(handle);
    EXPECT_EQ(runtime.GetRoutines().Count(), 0u);
    // A refused routine is not kept for later: reactivating the object does not start it.
    host.GetGameObject().SetActive(true);
    runtime.Step();
    EXPECT_EQ(resumed, 0);
}

// self is taken by reference because the handle exists only once StartCoroutine returns. The first
// wait comes before self is read, and by then the test has assigned it. Stopping a routine from
// inside does not cut it off at once, so after reaches 1 and the next wait ends the routine before
// the second increment.
Routine StopsItself(Host& host, Coroutine& self, bool& destroyed, int& after)
{
    Guard guard{&destroyed};
    co_await NextFrame{};
    host.StopCoroutine(self);
    ++after;
    co_await NextFrame{};
    ++after;
}

TEST_F(RoutineTest, StoppingItselfEndsAtTheNextWait)
{
    Coroutine self;
    bool destroyed = false;
    int after = 0;
    self = host.StartCoroutine(StopsItself(host, self, destroyed, after));
    runtime.RunFrames(3);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(destroyed);
}

Routine Predicates(int& stage, bool& flag)
{
    co_await WaitUntil{[&flag] { return flag; }};
    stage = 1;
    co_await WaitWhile{[&flag] { return flag; }};
    stage = 2;
}

TEST_F(RoutineTest, WaitUntilAndWaitWhile)
{
    int stage = 0;
    bool flag = true;
    host.StartCoroutine(Predicates(stage, flag));
    EXPECT_EQ(stage, 0) << "an already true condition still waits for the next frame";
    runtime.Step();
    EXPECT_EQ(stage, 1);
    runtime.RunFrames(3);
    EXPECT_EQ(stage, 1);
    flag = false;
    runtime.Step();
    EXPECT_EQ(stage, 2);
}

Routine FixedCounter(int& count)
{
    while (true)
    {
        co_await WaitForFixedUpdate{};
        ++count;
    }
}

TEST_F(RoutineTest, FixedUpdateWaitsResumeOncePerFixedStep)
{
    int count = 0;
    host.StartCoroutine(FixedCounter(count));
    runtime.RunFor(1.0f);
    // 50 resumes in one second correspond to a fixed step of 0.02 seconds.
    EXPECT_EQ(count, 50);
}

Routine Throws(int& reached)
{
    co_await NextFrame{};
    ++reached;
    throw std::runtime_error("boom");
}

Routine Catches(int& reached, std::string& caught)
{
    try
    {
        // An exception thrown in the awaited routine comes out of this co_await, even though it is
        // thrown only after that routine has waited a frame.
        co_await Throws(reached);
    }
    catch (const std::runtime_error& e)
    {
        caught = e.what();
    }
}

TEST_F(RoutineTest, ExceptionsReachTheCallerOrEndTheRoutineWithALog)
{
    int reached = 0;
    std::string caught;
    host.StartCoroutine(Catches(reached, caught));
    runtime.Step();
    EXPECT_EQ(caught, "boom");

    std::vector<std::string> logged;
    Log::SetStandardErrorEnabled(false);
    int handle = Log::AddCallback([&logged](std::string_view message, LogType type) {
        if (type == LogType::Exception)
        {
            logged.emplace_back(message);
        }
    });
    host.StartCoroutine(Throws(reached));
    runtime.Step();
    // The callback refers to the local list logged, so it has to go before the test returns.
    Log::RemoveCallback(handle);
    Log::SetStandardErrorEnabled(true);
    EXPECT_EQ(reached, 2);
    EXPECT_THAT(logged, ElementsAre(::testing::HasSubstr("boom")));
    EXPECT_EQ(runtime.GetRoutines().Count(), 0u);
}

// Taking the shared pointer by value keeps the operation alive in the routine's frame while it
// waits.
Routine AwaitOperation(std::shared_ptr<AsyncOperation> operation, bool& done)
{
    co_await operation;
    done = true;
}

TEST_F(RoutineTest, AsyncOperationResumesOnceDone)
{
    auto operation = std::make_shared<AsyncOperation>();
    bool done = false;
    Coroutine handle = runtime.StartCoroutine(AwaitOperation(operation, done));
    runtime.RunFrames(2);
    EXPECT_FALSE(done);
    operation->Complete();
    runtime.Step();
    EXPECT_TRUE(done);
    EXPECT_FALSE(handle.IsRunning());
}

} // namespace
} // namespace engine::test
