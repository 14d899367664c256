/*
 * Steps a runtime by hand and checks what a frame does: the order of its phases, the number of
 * fixed steps, the clock values, and what servers hear when objects are destroyed. Components and
 * servers append to a shared journal, and the tests compare the whole journal, so an extra call
 * fails as surely as a missing one. Setup noise is kept out by clearing the journal or by
 * connecting the server to it late.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.h"

namespace engine::test
{
namespace
{
using ::testing::ElementsAre;

// Notes each phase hook with an "s." prefix, but only once a test has set the journal pointer.
// Destroyed names are collected from the start, journal or not.
struct JournalServer : EngineServer
{
    explicit JournalServer(Runtime& rt) : runtime(rt) {}
    void OnInput() override { Note("OnInput"); }
    void OnFixedStep(float) override { Note("OnFixedStep"); }
    void OnUpdate() override { Note("OnUpdate"); }
    void OnLateUpdate() override { Note("OnLateUpdate"); }
    void OnRender() override { Note("OnRender"); }
    void OnEndOfFrame() override { Note("OnEndOfFrame"); }
    void OnObjectDestroyed(Object& object) override { destroyed.push_back(object.GetName()); }
    void Note(const char* what)
    {
        if (journal)
        {
            journal->push_back(std::string("s.") + what);
        }
    }

    Runtime& runtime;
    std::vector<std::string>* journal = nullptr;
    std::vector<std::string> destroyed;
};

Routine FrameWaits(std::vector<std::string>& journal)
{
    co_await NextFrame{};
    journal.push_back("routine.NextFrame");
    // FrameTest destroys the routine's object in the same frame, before the end-of-frame phase, so
    // the note after this wait is not expected in the journal.
    co_await WaitForEndOfFrame{};
    journal.push_back("routine.EndOfFrame");
}

TEST(FrameTest, PhasesRunInTheDocumentedOrder)
{
    std::vector<std::string> journal;
    Runtime runtime(TestOptions());
    JournalServer& server = runtime.GetServer<JournalServer>();
    EXPECT_EQ(&runtime.GetServer<JournalServer>(), &server);
    EXPECT_EQ(runtime.FindServer<JournalServer>(), &server);
    Recorder& recorder = runtime.CreateGameObject("a").AddComponent<Recorder>(journal);
    recorder.recordFixedUpdate = true;
    // Gets Awake, OnEnable and Start out of the way and leaves 0.001 s on the clock; the 0.019 s
    // step below then completes one fixed step of 0.02 s.
    runtime.Step(0.001f);
    journal.clear();
    server.journal = &journal;
    recorder.StartCoroutine(FrameWaits(journal));
    // Requested before the step, yet the object still gets all its update calls in that frame;
    // OnDisable and OnDestroy come after LateUpdate and before rendering.
    runtime.Destroy(&recorder.GetGameObject());
    // 0.02 s: exactly one fixed step this frame.
    runtime.Step(0.019f);
    EXPECT_THAT(journal, ElementsAre("s.OnInput", "r.FixedUpdate", "s.OnFixedStep", "r.Update", "s.OnUpdate",
                                     "routine.NextFrame", "r.LateUpdate", "s.OnLateUpdate", "r.OnDisable",
                                     "r.OnDestroy", "s.OnRender", "s.OnEndOfFrame"));
    EXPECT_THAT(server.destroyed, ElementsAre("a", "a", "a")) << "transform, recorder, then the object";
}

/// Told of deleted components and game objects by kind.
struct KindServer : EngineServer
{
    explicit KindServer(Runtime&) {}
    // Any call here would show up as "object ..." in the list. None is expected, since the two
    // hooks below take over for their kinds.
    void OnObjectDestroyed(Object& object) override { told.push_back("object " + object.GetName()); }
    void OnComponentDestroyed(Component& component) override { told.push_back("component " + component.GetName()); }
    void OnGameObjectDestroyed(GameObject& object) override { told.push_back("game object " + object.GetName()); }

    std::vector<std::string> told;
};

TEST(FrameTest, AServerTakingEachKindIsToldByKindOnly)
{
    Runtime runtime;
    auto& server = runtime.GetServer<KindServer>();
    std::vector<std::string> journal;
    GameObject& parent = runtime.CreateGameObject("p");
    runtime.CreateGameObject("c").GetTransform().SetParent(&parent.GetTransform());
    parent.AddComponent<Recorder>(journal);
    runtime.Step(0.001f);
    // A component reports its object's name, so "component p" is expected twice, for the transform
    // and for the recorder.
    runtime.Destroy(&parent);
    runtime.Step(0.001f);
    EXPECT_THAT(server.told, ElementsAre("component c", "game object c", "component p", "component p", "game object p"))
        << "children first, then the transform and the recorder, then the object";
}

struct FixedCase
{
    float seconds;
    float dt;
    float timeScale;
    int fixedSteps;
};

// GoogleTest finds this by name and signature to describe a failing case in words.
void PrintTo(const FixedCase& c, std::ostream* os)
{
    *os << c.seconds << "s at dt " << c.dt << " scale " << c.timeScale;
}

class FixedStepTest : public ::testing::TestWithParam<FixedCase>
{};

TEST_P(FixedStepTest, FixedStepsFollowScaledTime)
{
    const FixedCase& c = GetParam();
    Runtime runtime(TestOptions());
    struct Counter : Component
    {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    Counter& counter = runtime.CreateGameObject("c").AddComponent<Counter>();
    runtime.GetTime().SetTimeScale(c.timeScale);
    runtime.RunFor(c.seconds, c.dt);
    EXPECT_EQ(counter.steps, c.fixedSteps);
}

// One second holds 1 / 0.02 = 50 fixed steps; scale 2 doubles that and scale 0 gives none. In the
// last case a single frame of 1/3 s holds 16.7 steps, and only the 16 whole ones run.
INSTANTIATE_TEST_SUITE_P(Table, FixedStepTest,
                         ::testing::Values(FixedCase{1.0f, 1.0f / 60.0f, 1.0f, 50},
                                           FixedCase{1.0f, 1.0f / 60.0f, 0.0f, 0},
                                           FixedCase{1.0f, 1.0f / 60.0f, 2.0f, 100},
                                           // A long frame is cut to the maximum delta time (1/3 s).
                                           FixedCase{1.0f, 1.0f, 1.0f, 16}));

TEST(FrameTest, TimeValuesOfAFrame)
{
    Runtime runtime(TestOptions());
    const Time& time = runtime.GetTime();
    runtime.GetTime().SetTimeScale(0.5f);
    runtime.RunFrames(10, 0.1f);
    EXPECT_EQ(time.FrameCount(), 10);
    EXPECT_NEAR(time.UnscaledTime(), 1.0f, 1e-5f);
    EXPECT_NEAR(time.GameTime(), 0.5f, 1e-5f);
    EXPECT_NEAR(time.DeltaTime(), 0.05f, 1e-6f);
    EXPECT_NEAR(time.UnscaledDeltaTime(), 0.1f, 1e-6f);
    // Real time follows the stepped frames here too, 10 x 0.1 s, and ignores the time scale.
    EXPECT_NEAR(time.RealtimeSinceStartup(), 1.0f, 1e-5f);
    // A negative scale and a zero fixed step are refused, and the earlier values 0.5 and 0.02
    // stay.
    runtime.GetTime().SetTimeScale(-1.0f);
    runtime.GetTime().SetFixedDeltaTime(0.0f);
    EXPECT_EQ(time.TimeScale(), 0.5f);
    EXPECT_EQ(time.FixedDeltaTime(), 0.02f);
}

TEST(FrameTest, RunUntilStopsAtThePredicateOrTheTimeout)
{
    Runtime runtime(TestOptions());
    EXPECT_TRUE(runtime.RunUntil([&runtime] { return runtime.GetTime().FrameCount() == 5; }, 1.0f));
    EXPECT_EQ(runtime.GetTime().FrameCount(), 5);
    EXPECT_FALSE(runtime.RunUntil([] { return false; }, 0.5f));
    // The timeout adds 0.5 s at 60 frames a second, 30 frames on top of the first 5.
    EXPECT_EQ(runtime.GetTime().FrameCount(), 35);
}

TEST(FrameTest, ShutdownDestroysObjectsBeforeServers)
{
    std::vector<std::string> journal;
    {
        // The inner scope ends the runtime before the checks, while the journal outside it lives
        // on to take the note from OnDestroy.
        Runtime runtime(TestOptions());
        EXPECT_EQ(Runtime::Current(), &runtime);
        runtime.GetServer<JournalServer>();
        struct UsesServer : Component
        {
            std::vector<std::string>* journal = nullptr;
            void OnDestroy() override
            {
                journal->push_back(GetRuntime().FindServer<JournalServer>() ? "server alive" : "server gone");
            }
        };
        runtime.CreateGameObject("a").AddComponent<UsesServer>().journal = &journal;
    }
    EXPECT_EQ(Runtime::Current(), nullptr);
    EXPECT_THAT(journal, ElementsAre("server alive"));
}

} // namespace
} // namespace engine::test
