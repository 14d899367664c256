/*
 * Drives coroutines through the runner frame by frame and checks when they advance, wait, stop and
 * end. A body runs up to its first yield inside the start call and is then stepped by Frames,
 * subject to the clock it was given. The fixture records the started, finished and stopped events,
 * Steps counts resumptions, and WaitThen turns the end of a wait into a flag. Bodies write to
 * locals of the test by reference, so those locals must outlive the running routine. The later
 * tests apply the same pattern to operations, web requests, animations and tweens.
 */
#include "engine/core/AsyncOperation.h"
#include "engine/io/HttpRequest.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"
#include "framework/kernel/BuildConfig.h"
#include "framework/kernel/KernelFixture.h"
#include "framework/routines/Co.h"
#include "framework/routines/CoroutineExtensions.h"
#include "framework/routines/CoroutineRunner.h"
#include "framework/routines/GameObjectExtensions.h"

using Vantu::Co;
using Vantu::CoroutineBody;
using Vantu::CoroutineExtensions;
using Vantu::CoroutineRunner;
using Vantu::Managers::TimeManager;

namespace
{

class CoroutineRunnerTest : public Vantu::test::KernelFixture
{
protected:
    // No app folder, so no built-in game config decides the cheat flag whatever folder the test runs in.
    CoroutineRunnerTest() : KernelFixture(engine::RuntimeOptions{.dataPath = "no-app-folder"})
    {
        // Listeners are added before the test body runs, so even the events of a start call are
        // caught. Tests that care only about later events clear m_events first.
        CoroutineRunner& runner = *CoroutineRunner::Instance();
        runner.CoroutineStarted.AddListener([this](const Vantu::Coroutine&) { m_events.push_back("started"); });
        runner.CoroutineFinished.AddListener([this](const Vantu::Coroutine&) { m_events.push_back("finished"); });
        runner.CoroutineStopped.AddListener([this](const Vantu::Coroutine&) { m_events.push_back("stopped"); });
    }

    static CoroutineRunner& Runner() { return *CoroutineRunner::Instance(); }
    // Counts before each yield: the counter is 1 after the start call and grows by one per step up
    // to the given number. After the last yield, one more resume is needed for the routine to
    // finish.
    static CoroutineBody Steps(int& counter, int steps)
    {
        for (int i = 0; i < steps; ++i)
        {
            ++counter;
            co_yield nullptr;
        }
    }
    // Takes the wait by value, so the coroutine keeps it alive for as long as it is suspended on
    // it.
    static CoroutineBody WaitThen(std::shared_ptr<Vantu::Yield> wait, bool& done)
    {
        co_yield wait;
        done = true;
    }

    std::vector<std::string> m_events;
};

CoroutineBody Empty()
{
    // This statement is what makes the function a coroutine; it ends on the first resume without
    // ever yielding.
    co_return;
}

// The yield puts the throw into the first frame step, outside the start call.
CoroutineBody Throwing(int& counter)
{
    ++counter;
    co_yield nullptr;
    throw std::runtime_error("boom");
}

} // namespace

TEST_F(CoroutineRunnerTest, RoutineWithoutYieldFinishesInsideTheStartCall)
{
    auto co = CoroutineExtensions::RunCoroutine(Object(), Empty());
    ASSERT_NE(co, nullptr);
    // The caller gets a usable handle even though the routine is already over and no longer listed
    // by the runner.
    EXPECT_TRUE(co->IsFinished());
    EXPECT_TRUE(Runner().Coroutines().empty());
    EXPECT_EQ(m_events, (std::vector<std::string>{"started", "finished"}));
}

TEST_F(CoroutineRunnerTest, BodyRunsToItsFirstWaitInTheStartCallThenOnceAFrame)
{
    int counter = 0;
    auto co = CoroutineExtensions::RunCoroutine(Object(), Steps(counter, 3));
    EXPECT_EQ(counter, 1);
    Frames(1);
    EXPECT_EQ(counter, 2);
    Frames(2);
    EXPECT_EQ(counter, 3);
    EXPECT_TRUE(co->IsFinished());
    // Three yields plus the final resume that ran to the end make 4.
    EXPECT_EQ(co->YieldCount(), 4);
    EXPECT_TRUE(Runner().Coroutines().empty());
}

TEST_F(CoroutineRunnerTest, PausedClockHoldsTheRoutineInPlace)
{
    auto clock = TimeManager::Instance()->NewClock("Game", nullptr);
    int counter = 0;
    CoroutineExtensions::RunCoroutine(Object(), Steps(counter, 5), clock);
    clock->SetIsPaused(true);
    Frames(3);
    // The 1 comes from the start call; the three paused frames add nothing.
    EXPECT_EQ(counter, 1);
    clock->SetIsPaused(false);
    Frames(1);
    EXPECT_EQ(counter, 2);
}

TEST_F(CoroutineRunnerTest, TimedWaitUnderPausedParentDoesNotProgress)
{
    auto parent = TimeManager::Instance()->NewClock("Parent", nullptr);
    auto child = TimeManager::Instance()->NewClock("Child", parent);
    bool done = false;
    CoroutineExtensions::RunCoroutine(Object(), WaitThen(Co::Wait(0.25f), done), child);
    parent->SetIsPaused(true);
    // These ten frames would cover the 0.25 wait several times over, so the pause of the parent
    // alone must be holding it.
    Frames(10);
    EXPECT_FALSE(done);
    parent->SetIsPaused(false);
    // The wait starts from nothing after the pause: two default frames fall short of 0.25 and the
    // third gets past it.
    Frames(2);
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
}

TEST_F(CoroutineRunnerTest, RealtimeWaitIgnoresClockPauses)
{
    // With the default clock standing still, a wait measured in game time would make no progress.
    TimeManager::Instance()->DefaultClock()->SetTimeScale(0.0f);
    bool done = false;
    CoroutineExtensions::RunCoroutine(Object(), WaitThen(Co::WaitRealtime(0.25f), done));
    Frames(2);
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
}

TEST_F(CoroutineRunnerTest, InvokeWithZeroDelayCallsAtTheFirstFrameStep)
{
    int calls = 0;
    CoroutineExtensions::Invoke(
        Object(), [&calls] { ++calls; }, 0.0f);
    // A zero delay still does not call inside Invoke itself.
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    Frames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(CoroutineRunnerTest, InvokeRepeatingRunsUntilStopped)
{
    int calls = 0;
    engine::GameObject& host = Object();
    auto co = CoroutineExtensions::InvokeRepeating(
        host, [&calls] { ++calls; }, 0.15f, 0.2f);
    Frames(2);
    // With frames of about a tenth of a second, the 0.15 delay is over at the second frame. The
    // 0.2 interval then gives calls at the fourth and sixth, which makes 3.
    EXPECT_EQ(calls, 1);
    Frames(4);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(CoroutineExtensions::StopCoroutine(host, co));
    Frames(4);
    EXPECT_EQ(calls, 3);
    // The routine is no longer running, so a second stop has nothing to do and answers false.
    EXPECT_FALSE(CoroutineExtensions::StopCoroutine(host, co));
}

TEST_F(CoroutineRunnerTest, StopAllWithEmptyIdStopsOnlyThatHost)
{
    engine::GameObject& mine = Object("Mine");
    engine::GameObject& other = Object("Other");
    int a = 0;
    int b = 0;
    int c = 0;
    CoroutineExtensions::RunCoroutine(mine, Steps(a, 10), "first");
    CoroutineExtensions::RunCoroutine(mine, Steps(b, 10));
    CoroutineExtensions::RunCoroutine(other, Steps(c, 10), "first");
    // Drops the three "started" events, leaving only what the stop causes.
    m_events.clear();
    CoroutineExtensions::StopAllCoroutines(mine, "");
    Frames(2);
    EXPECT_EQ(a, 1);
    // This routine was started without an id and is stopped along with the one called "first".
    EXPECT_EQ(b, 1);
    // The routine on the other host shares the id "first" but keeps running: one step at the start
    // and two frames make 3.
    EXPECT_EQ(c, 3);
    EXPECT_EQ(m_events, (std::vector<std::string>{"stopped", "stopped"}));
}

TEST_F(CoroutineRunnerTest, StopByIdMatchesHostAndExactId)
{
    engine::GameObject& mine = Object("Mine");
    engine::GameObject& other = Object("Other");
    int a = 0;
    int b = 0;
    CoroutineExtensions::RunCoroutine(mine, Steps(a, 10), "x");
    CoroutineExtensions::RunCoroutine(mine, Steps(b, 10), "x");
    EXPECT_FALSE(CoroutineExtensions::StopCoroutine(other, "x"));
    EXPECT_FALSE(CoroutineExtensions::StopCoroutine(mine, "y"));
    // Two routines match, yet a single call stops only the earlier one: a stays at 1 while b goes
    // on to 2.
    EXPECT_TRUE(CoroutineExtensions::StopCoroutine(mine, "x"));
    Frames(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

TEST_F(CoroutineRunnerTest, RoutineStoppedDuringItsOwnStepRaisesOnlyStopped)
{
    std::shared_ptr<Vantu::Coroutine> self;
    auto body = [](std::shared_ptr<Vantu::Coroutine>& me) -> CoroutineBody {
        // The yield must come before Stop. During the start call RunCoroutine has not returned
        // yet, so the variable behind me is still null.
        co_yield nullptr;
        CoroutineRunner::Instance()->Stop(me);
        co_yield nullptr;
    };
    self = CoroutineExtensions::RunCoroutine(Object(), body(self));
    m_events.clear();
    Frames(2);
    // The stop arrives while the body is executing; the runner must not go on to report the
    // routine as finished too.
    EXPECT_EQ(m_events, std::vector<std::string>{"stopped"});
    EXPECT_TRUE(Runner().Coroutines().empty());
}

TEST_F(CoroutineRunnerTest, StoppingOthersDuringTheWalkSkipsNobody)
{
    engine::GameObject& host = Object();
    int a = 0;
    int c = 0;
    std::shared_ptr<Vantu::Coroutine> b;
    auto stopper = [](std::shared_ptr<Vantu::Coroutine>& victim) -> CoroutineBody {
        co_yield nullptr;
        CoroutineRunner::Instance()->Stop(victim);
    };
    CoroutineExtensions::RunCoroutine(host, Steps(a, 10));
    // The routine is handed a reference to b itself, so the victim is the stopper. Its first yield
    // gives the assignment time to happen.
    b = CoroutineExtensions::RunCoroutine(host, stopper(b));
    CoroutineExtensions::RunCoroutine(host, Steps(c, 10));
    Frames(1);
    EXPECT_EQ(a, 2);
    // The routine behind the removed one still gets its step in the same frame.
    EXPECT_EQ(c, 2);
    EXPECT_EQ(Runner().Coroutines().size(), 2u);
}

TEST_F(CoroutineRunnerTest, DestroyedHostEndsTheRoutineQuietly)
{
    engine::GameObject& host = Object();
    int counter = 0;
    auto co = CoroutineExtensions::RunCoroutine(host, Steps(counter, 10));
    Runtime().DestroyImmediate(&host);
    m_log.Clear();
    Frames(2);
    // The body is not resumed after its host is gone, so the counter keeps the value from the
    // start call.
    EXPECT_EQ(counter, 1);
    EXPECT_TRUE(co->IsFinished());
    // The handle reports the routine as finished, and nothing is logged about the lost host.
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(CoroutineRunnerTest, ExceptionEndsOnlyThatRoutineWithItsTrace)
{
    engine::GameObject& host = Object("Thrower");
    int thrower = 0;
    int other = 0;
    CoroutineExtensions::RunCoroutine(host, Throwing(thrower), "bad");
    CoroutineExtensions::RunCoroutine(host, Steps(other, 10));
    // Switched off before the throwing step, to show that the exception is reported as an error
    // regardless.
    Vantu::Debug::SetEnableLogging(false);
    Frames(2);
    // The neighbour on the same host takes both of its steps: 1 at the start and 2 in the frames.
    EXPECT_EQ(other, 3);
    EXPECT_EQ(Runner().Coroutines().size(), 1u);
    EXPECT_TRUE(m_log.Contains("Coroutine exception: boom\n\nbad\n", engine::LogType::Error));
    // The trace names the host object first and the id of the routine after it.
    EXPECT_TRUE(m_log.Contains("Coroutine trace:\n  Thrower: bad\n", engine::LogType::Error));
}

TEST_F(CoroutineRunnerTest, IdsAreDerivedOnlyInCheatBuilds)
{
    engine::GameObject& host = Object();
    int counter = 0;
    auto plain = CoroutineExtensions::RunCoroutine(host, Steps(counter, 10));
    // Without the cheat flag, a routine started without an id has none, rather than an empty one.
    EXPECT_FALSE(plain->Id().has_value());
    EXPECT_FALSE(CoroutineExtensions::StopCoroutine(host, ""));

    // Turns the flag on in the middle of the test, so the next start is the first one to derive an
    // id.
    Vantu::BuildConfig::Load(*Vantu::BuildConfig::GameConfig::Parse(R"({"cheats": true})"));
    auto named = CoroutineExtensions::RunCoroutine(host, Steps(counter, 10));
    ASSERT_TRUE(named->Id().has_value());
    // The id is built from the qualified name of the coroutine function, and it works for stopping
    // like one given by hand.
    EXPECT_EQ(*named->Id(), "{anonymous}::CoroutineRunnerTest.Steps");
    EXPECT_TRUE(CoroutineExtensions::StopCoroutine(host, *named->Id()));
}

TEST_F(CoroutineRunnerTest, RoutineStartedFromAnotherRecordsItsParent)
{
    engine::GameObject& host = Object();
    std::shared_ptr<Vantu::Coroutine> child;
    int counter = 0;
    // Starts the child during its own first step, which is how the runner knows the parent. The
    // arguments are references, so the test's locals have to outlast both routines.
    auto outer = [](engine::GameObject& h, std::shared_ptr<Vantu::Coroutine>& started, int& n) -> CoroutineBody {
        started = CoroutineExtensions::RunCoroutine(h, Steps(n, 5), "child");
        co_yield Co::Wait(started);
    };
    auto parent = CoroutineExtensions::RunCoroutine(host, outer(host, child, counter), "outer");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Parent(), parent);
    // The stack reads from the inside out: the yield count, the child, then the routine that
    // started it.
    EXPECT_EQ(CoroutineRunner::GetStack(*child), "Yield #1\nchild\nouter\n");
    // Once the nested start calls have returned, no routine counts as the running one.
    EXPECT_EQ(Runner().Current(), nullptr);
    // The child needs five frames to get past its five yields; the sixth leaves room for the
    // parent to notice.
    Frames(6);
    EXPECT_TRUE(parent->IsFinished());
}

TEST_F(CoroutineRunnerTest, WaitUntilTimesOutOnRealTime)
{
    bool done = false;
    // The condition never holds, so only the 0.3 limit can end this wait. The checks sit at two
    // and four frames, clear of the limit on both sides.
    CoroutineExtensions::RunCoroutine(Object(), WaitThen(Co::WaitUntil([] { return false; }, 0.3f), done));
    Frames(2);
    EXPECT_FALSE(done);
    Frames(2);
    EXPECT_TRUE(done);
}

TEST_F(CoroutineRunnerTest, OperationWaitTimeoutRules)
{
    struct Case
    {
        bool waitEvenAfterTimeout;
        int framesBeforeCompletion;
        bool doneBeforeCompletion;
        int minTimeouts;
    };
    // Without the flag, the first timeout ends the wait and the callback runs once. With it, the
    // callback repeats, at least twice in five frames, and only completion ends the wait.
    for (const Case& c : {Case{false, 5, true, 1}, Case{true, 5, false, 2}})
    {
        auto operation = std::make_shared<engine::AsyncOperation>();
        int timeouts = 0;
        bool done = false;
        CoroutineExtensions::RunCoroutine(
            Object(), WaitThen(Co::Wait(
                                   operation, 0.15f, [&timeouts] { ++timeouts; }, c.waitEvenAfterTimeout),
                               done));
        Frames(c.framesBeforeCompletion);
        EXPECT_EQ(done, c.doneBeforeCompletion) << c.waitEvenAfterTimeout;
        EXPECT_GE(timeouts, c.minTimeouts) << c.waitEvenAfterTimeout;
        operation->Complete();
        Frames(1);
        // Also guarantees that the routine is past its last write before timeouts and done go out
        // of scope with this iteration.
        EXPECT_TRUE(done) << c.waitEvenAfterTimeout;
        if (!c.waitEvenAfterTimeout)
        {
            // Completing the operation after the timeout must not trigger the callback again.
            EXPECT_EQ(timeouts, 1);
        }
    }
}

TEST_F(CoroutineRunnerTest, WaitForSeveralRoutines)
{
    engine::GameObject& host = Object();
    int a = 0;
    int b = 0;
    // Both routines are already at their first yield here. The first ends at frame two and the
    // second at frame four.
    std::vector<std::shared_ptr<Vantu::Coroutine>> both{CoroutineExtensions::RunCoroutine(host, Steps(a, 2)),
                                                        CoroutineExtensions::RunCoroutine(host, Steps(b, 4))};
    bool all = false;
    bool empty = false;
    bool withNull = false;
    CoroutineExtensions::RunCoroutine(host, WaitThen(Co::Wait(both), all));
    CoroutineExtensions::RunCoroutine(host,
                                      WaitThen(Co::Wait(std::vector<std::shared_ptr<Vantu::Coroutine>>{}), empty));
    CoroutineExtensions::RunCoroutine(
        host, WaitThen(Co::Wait(std::vector<std::shared_ptr<Vantu::Coroutine>>{both[1], nullptr}), withNull));
    Frames(1);
    EXPECT_TRUE(empty);
    // The second routine is still running at this point, so the null entry ends the whole wait
    // instead of being skipped.
    EXPECT_TRUE(withNull);
    EXPECT_FALSE(all);
    // Five frames in total, enough for the longer of the two and for the waiting routine to see it
    // end.
    Frames(4);
    EXPECT_TRUE(all);
}

TEST_F(CoroutineRunnerTest, PrintStateListsRoutinesWithTheirClocks)
{
    engine::GameObject& host = Object();
    int counter = 0;
    auto clock = TimeManager::Instance()->NewClock("Ui", nullptr);
    CoroutineExtensions::RunCoroutine(host, Steps(counter, 5), clock, "ticker");
    m_log.Clear();
    Runner().PrintState();
    // A single message holds the index, the id, the stack and a clock line in the same form as the
    // time manager prints it.
    EXPECT_EQ(m_log.Messages(),
              std::vector<std::string>{"Coroutine runner state:\nINDEX: 0\nticker\n\n\nSTACK\nYield #1\n"
                                       "ticker\nCLOCK Ui - Paused: False - Time scale: 1\n\n"});
}

// Builds the request without sending it, so a test decides when it is over by calling Complete.
std::shared_ptr<engine::HttpRequest> Request(const std::string& url)
{
    engine::HttpRequestSpec spec;
    spec.url = url;
    return std::make_shared<engine::HttpRequest>(std::move(spec));
}

TEST_F(CoroutineRunnerTest, WebRequestWaitChecksItsRequest)
{
    struct Case
    {
        const char* name;
        bool hasRequest;
        const char* url;
        bool doneAtFirstFrame;
    };
    // A missing request and one without a url end the wait at the first frame, and only the latter
    // logs a warning. The pending one holds until Complete is called.
    for (const Case& c : {Case{"no request", false, "", true}, Case{"no url", true, "", true},
                          Case{"pending", true, "http://127.0.0.1:9/", false}})
    {
        auto request = c.hasRequest ? Request(c.url) : std::shared_ptr<engine::HttpRequest>();
        int timeouts = 0;
        bool done = false;
        // The limit of 10 seconds is far beyond the two frames run here, so no callback is
        // expected in any of the cases.
        CoroutineExtensions::RunCoroutine(Object(), WaitThen(Co::Wait(
                                                                 request, 10.0f, [&timeouts] { ++timeouts; }, false),
                                                             done));
        m_log.Clear();
        Frames(1);
        EXPECT_EQ(done, c.doneAtFirstFrame) << c.name;
        EXPECT_EQ(timeouts, 0) << c.name;
        EXPECT_EQ(m_log.Contains("[YieldWaitWWW] The request has no url", engine::LogType::Warning),
                  std::string(c.name) == "no url")
            << c.name;
        if (request)
        {
            request->Complete();
        }
        Frames(1);
        EXPECT_TRUE(done) << c.name;
    }
}

TEST_F(CoroutineRunnerTest, WebRequestWaitKeepsItsTimeoutRuleWhenTheCallbackThrows)
{
    auto request = Request("http://127.0.0.1:9/");
    int timeouts = 0;
    bool done = false;
    CoroutineExtensions::RunCoroutine(Object(), WaitThen(Co::Wait(
                                                             request, 0.15f,
                                                             [&timeouts] {
                                                                 ++timeouts;
                                                                 // The exception must stay inside the wait: it is
                                                                 // logged, and the routine goes on as if the callback
                                                                 // had returned.
                                                                 throw std::runtime_error("timeout handler");
                                                             },
                                                             true),
                                                         done));
    Frames(5);
    EXPECT_FALSE(done);
    // More than one call shows that the limit is armed again even after a callback that threw.
    EXPECT_GE(timeouts, 2);
    EXPECT_TRUE(m_log.Contains("[YieldWaitWWW] onTimeout failed: timeout handler", engine::LogType::Error));
    request->Complete();
    Frames(1);
    EXPECT_TRUE(done);
}

TEST_F(CoroutineRunnerTest, AnimationWaitEndsWhenTheSkeletonStopsPlaying)
{
    constexpr const char* DOCUMENT = R"({"bones": [{"name": "root"}],
      "animations": [{"name": "Once", "duration": 0.35, "bones": {}}, {"name": "Loop", "duration": 0.2, "bones": {}}]})";
    std::string error;
    const auto data = engine::SkeletonData::Parse(DOCUMENT, &error);
    ASSERT_TRUE(data) << error;
    struct Case
    {
        const char* animation;
        bool loop;
        int framesBefore;
        bool doneBefore;
    };
    // With no animation the wait ends at once. "Once" lasts 0.35 and is still playing after two
    // frames, and "Loop" keeps the wait open for eight frames although a single round takes 0.2.
    for (const Case& c : {Case{nullptr, false, 1, true}, Case{"Once", false, 2, false}, Case{"Loop", true, 8, false}})
    {
        auto& skeleton = Object().AddComponent<engine::SkeletonAnimation>();
        skeleton.SetSkeletonData(data);
        if (c.animation != nullptr)
        {
            skeleton.GetAnimationState().SetAnimation(0, c.animation, c.loop);
        }
        bool done = false;
        CoroutineExtensions::RunCoroutine(Object(), WaitThen(Co::Wait(&skeleton), done));
        Frames(c.framesBefore);
        EXPECT_EQ(done, c.doneBefore) << c.framesBefore;
        // A one-shot ends by itself; a loop only once it is cleared.
        skeleton.GetAnimationState().ClearTrack(c.loop ? 0 : 1);
        Frames(4);
        EXPECT_TRUE(done) << c.framesBefore;
    }
    bool gone = false;
    // The cast gives the null pointer a type, so that the overload for skeletons is chosen; a
    // missing skeleton ends the wait.
    CoroutineExtensions::RunCoroutine(Object(),
                                      WaitThen(Co::Wait(static_cast<engine::SkeletonAnimation*>(nullptr)), gone));
    Frames(1);
    EXPECT_TRUE(gone);
}

TEST_F(CoroutineRunnerTest, TweenWaitsEndAtStartAndWhenTheTweenIsGone)
{
    float value = 0.0f;
    // The delay of 0.25 separates the start from the creation, and the tween is over after 0.25 +
    // 0.5 = 0.75.
    engine::Tween& tween =
        engine::Tweens::Value(Runtime(), 0.0f, 1.0f, 0.5f, [&value](float v) { value = v; }).SetDelay(0.25f);
    const engine::TweenHandle handle(tween.shared_from_this());
    bool started = false;
    bool completed = false;
    bool empty = false;
    CoroutineExtensions::RunCoroutine(Object(), WaitThen(Co::WaitStart(handle), started));
    CoroutineExtensions::RunCoroutine(Object(), WaitThen(Co::Wait(handle), completed));
    CoroutineExtensions::RunCoroutine(Object(), WaitThen(Co::Wait(engine::TweenHandle()), empty));
    Frames(1);
    // A handle without a tween counts as done, so it cannot leave a routine waiting.
    EXPECT_TRUE(empty);
    EXPECT_FALSE(started);
    Frames(3);
    // After four frames the delay is over but the 0.5 of playing time is not, so only the wait for
    // the start has ended.
    EXPECT_TRUE(started);
    EXPECT_FALSE(completed);
    Frames(6);
    EXPECT_TRUE(completed);
}

TEST_F(CoroutineRunnerTest, GameRoutinesRunOnTheDefaultClockNetworkRoutinesOnTheRoot)
{
    int game = 0;
    int network = 0;
    const auto gameCo = GameObjectExtensions::RunGameCoroutine(Object(), Steps(game, 5), "game");
    const auto networkCo = GameObjectExtensions::RunNetworkCoroutine(Object(), Steps(network, 5), "network");
    ASSERT_TRUE(gameCo && networkCo);
    EXPECT_EQ(gameCo->Id(), "game");
    EXPECT_EQ(gameCo->GetClock(), TimeManager::Instance()->DefaultClock());
    // The network routine has no clock of its own, shown here as null.
    EXPECT_EQ(networkCo->GetClock(), nullptr);
    TimeManager::Instance()->DefaultClock()->SetIsPaused(true);
    Frames(2);
    EXPECT_EQ(game, 1);
    // Having no clock does not exempt a routine from a paused default clock: both counters stay at
    // 1 until it is released.
    EXPECT_EQ(network, 1);
    TimeManager::Instance()->DefaultClock()->SetIsPaused(false);
    Frames(1);
    EXPECT_EQ(game, 2);
    EXPECT_EQ(network, 2);
}
