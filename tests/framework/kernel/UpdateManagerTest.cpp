/*
 * Pins down the order in which components are called each frame, and how that order holds up when
 * entries are added, removed, suspended or destroyed. Probes write their name and phase into one
 * shared trace, and Frame() runs a single frame and returns what was written. Most tests compare
 * that trace with an exact sequence, so both a skipped and a repeated call show up. Several make
 * their changes from inside onUpdate, while the manager is still walking its entries.
 */
#include "KernelFixture.h"
#include "framework/kernel/UpdateManager.h"

using Vantu::Managers::UpdateManager;
using Vantu::test::Probe;
using Phase = UpdateManager::UpdatePhase;
using Trace = std::vector<std::string>;

namespace
{

/// Like a singleton: its destruction step does not leave the frame loop.
class Sticky : public Probe
{
public:
    using Probe::Probe;

protected:
    void OnDestroy() override {}
};

class UpdateManagerTest : public Vantu::test::KernelFixture
{
protected:
    // The name serves both as the object's name and as the prefix of the probe's trace entries.
    Probe& Add(const std::string& name) { return Object(name).AddComponent<Probe>(m_trace, name); }
    template <class T>
    T& AddAs(const std::string& name)
    {
        return Object(name).AddComponent<T>(m_trace, name);
    }
    /// One frame; answers its trace.
    Trace Frame()
    {
        // Cleared first, so that the answer holds the calls of this frame alone.
        m_trace.clear();
        Frames(1);
        return m_trace;
    }

    Trace m_trace;
};

} // namespace

TEST_F(UpdateManagerTest, PhasesRunInRegistrationOrderUpdateBeforeLate)
{
    Probe& a = Add("A");
    Probe& b = Add("B");
    a.RegisterUpdate();
    b.RegisterUpdate();
    b.RegisterLateUpdate();
    a.RegisterLateUpdate();
    // Each phase keeps an order of its own: B registered first for the late phase and leads there,
    // though A leads in Update.
    EXPECT_EQ(Frame(), (Trace{"A.Update", "B.Update", "B.LateUpdate", "A.LateUpdate"}));
    EXPECT_TRUE(UpdateManager::IsRegistered(Phase::Update, a));
}

TEST_F(UpdateManagerTest, BaseRegistrationIsGuardedButDirectRegistrationIsNot)
{
    Probe& guarded = Add("G");
    guarded.RegisterUpdate();
    guarded.RegisterUpdate();
    guarded.RegisterHighPriorityUpdate();
    Probe& direct = Add("D");
    UpdateManager::Register(Phase::Update, direct);
    UpdateManager::Register(Phase::Update, direct);
    // G registered three times through its own methods and runs once. D went straight to the
    // manager twice and is called twice.
    EXPECT_EQ(Frame(), (Trace{"G.Update", "D.Update", "D.Update"}));
}

TEST_F(UpdateManagerTest, UnregisterStopsCallsAndTogglesTheFlag)
{
    Probe& a = Add("A");
    a.RegisterUpdate();
    a.UnregisterUpdate();
    // A second unregister has no effect, and registering afterwards still works.
    a.UnregisterUpdate();
    EXPECT_TRUE(Frame().empty());
    EXPECT_FALSE(UpdateManager::IsRegistered(Phase::Update, a));
    a.RegisterUpdate();
    EXPECT_EQ(Frame(), Trace{"A.Update"});
}

TEST_F(UpdateManagerTest, LaterHighPriorityRegistrationRunsFirst)
{
    Probe& a = Add("A");
    Probe& b = Add("B");
    Probe& c = Add("C");
    a.RegisterUpdate();
    b.RegisterHighPriorityUpdate();
    c.RegisterHighPriorityUpdate();
    // Each high priority registration goes to the very front: A, then B A, then C B A.
    EXPECT_EQ(Frame(), (Trace{"C.Update", "B.Update", "A.Update"}));
}

TEST_F(UpdateManagerTest, ComponentAppendedDuringPassRunsInThatPass)
{
    Probe& a = Add("A");
    Probe& late = Add("Late");
    // Late joins behind the running entry, so the walk still reaches it in this frame.
    a.onUpdate = [&late](Probe&) { late.RegisterUpdate(); };
    a.RegisterUpdate();
    EXPECT_EQ(Frame(), (Trace{"A.Update", "Late.Update"}));
}

TEST_F(UpdateManagerTest, ChangesDuringPassNeitherSkipNorRepeatAnyone)
{
    Probe& a = Add("A");
    Probe& b = Add("B");
    Probe& c = Add("C");
    Probe& front = Add("Front");
    a.RegisterUpdate();
    b.RegisterUpdate();
    c.RegisterUpdate();
    // B leaves and brings in a front entry in the middle of the walk.
    b.onUpdate = [&front](Probe& self) {
        self.UnregisterUpdate();
        front.RegisterHighPriorityUpdate();
    };
    // When B runs, the order is A B C. Its changes turn that into Front A C, with C still to come:
    // C must run once, and Front, now behind the walk, waits for the next frame.
    EXPECT_EQ(Frame(), (Trace{"A.Update", "B.Update", "C.Update"}));
    EXPECT_EQ(Frame(), (Trace{"Front.Update", "A.Update", "C.Update"}));
}

TEST_F(UpdateManagerTest, DestroyedEntriesAreSkippedAndPrunedKeepingOrder)
{
    Probe& a = Add("A");
    Sticky& b = AddAs<Sticky>("B");
    Probe& c = Add("C");
    Sticky& d = AddAs<Sticky>("D");
    Probe& e = Add("E");
    for (Probe* probe : std::initializer_list<Probe*>{&a, &b, &c, &d, &e})
    {
        probe->RegisterUpdate();
    }
    // A Sticky does not unregister on destruction, so the manager itself has to deal with the dead
    // entries of B and D.
    Runtime().DestroyImmediate(&b.GetGameObject());
    Runtime().DestroyImmediate(&d.GetGameObject());
    EXPECT_EQ(Frame(), (Trace{"A.Update", "C.Update", "E.Update"}));
    // Run a second time to show that the order of the survivors still holds after the frame that
    // met the dead entries.
    EXPECT_EQ(Frame(), (Trace{"A.Update", "C.Update", "E.Update"}));
}

TEST_F(UpdateManagerTest, DestroyedComponentLeavesBothPhases)
{
    Probe& a = Add("A");
    a.RegisterUpdate();
    a.RegisterLateUpdate();
    // Destroys the component alone and leaves its game object in place; that is enough to end both
    // registrations.
    Runtime().DestroyImmediate(&a);
    EXPECT_TRUE(Frame().empty());
}

TEST_F(UpdateManagerTest, NothingRunsWhilePausedAndOrderSurvivesResume)
{
    Probe& a = Add("A");
    Probe& b = Add("B");
    b.RegisterUpdate();
    a.RegisterUpdate();
    a.RegisterLateUpdate();
    Runtime().GetApplication().SetPaused(true);
    EXPECT_TRUE(Frame().empty());
    // The message is written by SetPaused or the frame after it, while no component is called.
    EXPECT_TRUE(m_log.Contains("[UpdateManager] OnApplicationPause(True)", engine::LogType::Log));
    Runtime().GetApplication().SetPaused(false);
    EXPECT_TRUE(m_log.Contains("[UpdateManager] OnApplicationPause(False)", engine::LogType::Log));
    EXPECT_EQ(Frame(), (Trace{"B.Update", "A.Update", "A.LateUpdate"}));
}

TEST_F(UpdateManagerTest, RegistrationDoesNothingOnceTheFrameLoopIsGone)
{
    Probe& a = Add("A");
    a.RegisterUpdate();
    UpdateManager* manager = UpdateManager::Instance();
    Runtime().DestroyImmediate(&manager->GetGameObject());
    Probe& b = Add("B");
    // With the manager gone, Register must neither fail nor bring up a new one, which the checks
    // on Instance and FindObjectsOfType confirm.
    UpdateManager::Register(Phase::Update, b);
    EXPECT_FALSE(UpdateManager::IsRegistered(Phase::Update, b));
    EXPECT_EQ(UpdateManager::Instance(), nullptr);
    EXPECT_TRUE(Runtime().FindObjectsOfType<UpdateManager>().empty());
    EXPECT_TRUE(Frame().empty());
}

TEST_F(UpdateManagerTest, ASuspendedComponentGoesBackToItsPlace)
{
    Probe& a = Add("A");
    Probe& b = Add("B");
    Probe& c = Add("C");
    Probe& front = Add("Front");
    a.RegisterUpdate();
    b.RegisterUpdate();
    c.RegisterUpdate();
    front.RegisterHighPriorityUpdate();
    b.SuspendUpdate();
    front.SuspendUpdate();
    EXPECT_EQ(Frame(), (Trace{"A.Update", "C.Update"}));
    // A suspended entry keeps its place but is not reported as registered.
    EXPECT_FALSE(UpdateManager::IsRegistered(Phase::Update, b));
    Probe& d = Add("D");
    // D joins while B and Front are suspended. It still ends up behind C, as the places held for
    // the other two do not move.
    d.RegisterUpdate();
    b.ResumeUpdate();
    front.ResumeUpdate();
    // Resuming an entry that is already active changes nothing, so Front appears once in the
    // trace.
    front.ResumeUpdate();
    EXPECT_EQ(Frame(), (Trace{"Front.Update", "A.Update", "B.Update", "C.Update", "D.Update"}));
}

TEST_F(UpdateManagerTest, SuspensionCountsAsRegisteredUntilUnregistered)
{
    Probe& a = Add("A");
    Probe& b = Add("B");
    a.RegisterUpdate();
    b.RegisterUpdate();
    a.SuspendUpdate();
    // Registering again resumes at the old place; unregistering ends it, and a resume is then moot.
    a.RegisterUpdate();
    EXPECT_EQ(Frame(), (Trace{"A.Update", "B.Update"}));
    a.SuspendUpdate();
    // Unregistering also gives up the place held by the suspension. The later RegisterUpdate
    // therefore puts A behind B.
    a.UnregisterUpdate();
    a.ResumeUpdate();
    EXPECT_EQ(Frame(), Trace{"B.Update"});
    a.RegisterUpdate();
    EXPECT_EQ(Frame(), (Trace{"B.Update", "A.Update"}));
    Probe& never = Add("Never");
    // Suspending and resuming a probe that never registered must not register it by the back door.
    never.SuspendUpdate();
    never.ResumeUpdate();
    EXPECT_EQ(Frame(), (Trace{"B.Update", "A.Update"}));
}

TEST_F(UpdateManagerTest, ResumingDuringThePassNeitherSkipsNorRepeatsAnyone)
{
    Probe& a = Add("A");
    Probe& b = Add("B");
    Probe& c = Add("C");
    Probe& d = Add("D");
    for (Probe* probe : {&a, &b, &c, &d})
    {
        probe->RegisterUpdate();
    }
    // A and D are out before the first frame, so the walk begins with B and C only.
    a.SuspendUpdate();
    d.SuspendUpdate();
    // C brings back A (ahead of it: next frame) and D (behind it: this frame), then rests itself.
    c.onUpdate = [&a, &d](Probe& self) {
        a.ResumeUpdate();
        d.ResumeUpdate();
        self.SuspendUpdate();
        self.onUpdate = nullptr;
    };
    // A's return pushes C one place back while C is running. The walk must follow that shift, or C
    // would be called again; D lies ahead of the walk and still gets its turn.
    EXPECT_EQ(Frame(), (Trace{"B.Update", "C.Update", "D.Update"}));
    EXPECT_EQ(Frame(), (Trace{"A.Update", "B.Update", "D.Update"}));
    c.ResumeUpdate();
    EXPECT_EQ(Frame(), (Trace{"A.Update", "B.Update", "C.Update", "D.Update"}));
}

TEST_F(UpdateManagerTest, LateUpdateSuspendsOnItsOwn)
{
    Probe& a = Add("A");
    a.RegisterUpdate();
    a.RegisterLateUpdate();
    a.SuspendLateUpdate();
    // Suspending the late phase leaves the Update registration of the same component alone.
    EXPECT_EQ(Frame(), Trace{"A.Update"});
    a.ResumeLateUpdate();
    EXPECT_EQ(Frame(), (Trace{"A.Update", "A.LateUpdate"}));
}

TEST_F(UpdateManagerTest, SeveralReturnsAheadOfTheRunningEntryStillRunItOnce)
{
    Probe& a = Add("A");
    Probe& b = Add("B");
    Probe& c = Add("C");
    for (Probe* probe : {&a, &b, &c})
    {
        probe->RegisterUpdate();
    }
    a.SuspendUpdate();
    b.SuspendUpdate();
    // B goes back just ahead of C after A did: C has moved back twice during its own call.
    c.onUpdate = [&a, &b](Probe& self) {
        a.ResumeUpdate();
        b.ResumeUpdate();
        self.onUpdate = nullptr;
    };
    // C starts as the first active entry and is third by the end of its call. A and B came back to
    // places the walk had already passed, so they wait for the next frame.
    EXPECT_EQ(Frame(), Trace{"C.Update"});
    EXPECT_EQ(Frame(), (Trace{"A.Update", "B.Update", "C.Update"}));
}
