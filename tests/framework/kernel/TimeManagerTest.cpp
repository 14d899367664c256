/*
 * Checks that clocks form a tree in which time scales multiply and a pause reaches down to
 * descendants. Each test builds clocks through the manager, advances frames of a known or default
 * length, and reads back the step and the accumulated time. The frame length is passed in
 * explicitly where exact sums matter.
 */
#include "KernelFixture.h"
#include "framework/kernel/TimeManager.h"

using Vantu::Managers::TimeManager;

namespace
{

class TimeManagerTest : public Vantu::test::KernelFixture
{
protected:
    TimeManager& Clocks() { return *TimeManager::Instance(); }
};

} // namespace

TEST_F(TimeManagerTest, ScalesMultiplyUpTheChain)
{
    auto parent = Clocks().NewClock("Parent", Clocks().DefaultClock());
    auto child = Clocks().NewClock("Child", parent);
    parent->SetTimeScale(2.0f);
    child->SetTimeScale(0.5f);
    // The parent steps 0.25 * 2 = 0.5 and the child 0.5 * 0.5 = 0.25, as its own scale applies on
    // top of the parent's.
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(Clocks().DefaultClock()->Dt(), 0.25f);
    EXPECT_FLOAT_EQ(parent->Dt(), 0.5f);
    EXPECT_FLOAT_EQ(child->Dt(), 0.25f);
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(child->Time(), 0.5f);
    // Starts out true so that the check below proves the call wrote false.
    bool paused = true;
    EXPECT_FLOAT_EQ(child->GetCumulativeTimeScale(paused), 1.0f);
    EXPECT_FALSE(paused);
}

TEST_F(TimeManagerTest, PausedAncestorStopsTheChildWithoutPausingIt)
{
    auto parent = Clocks().NewClock("Parent", nullptr);
    auto child = Clocks().NewClock("Child", parent);
    Frames(1);
    const float before = child->Time();
    parent->SetIsPaused(true);
    Frames(3);
    EXPECT_FLOAT_EQ(child->Dt(), 0.0f);
    EXPECT_FLOAT_EQ(child->Time(), before);
    // The child's own flag stays false; only the cumulative query reports that an ancestor is
    // paused.
    EXPECT_FALSE(child->IsPaused());
    bool paused = false;
    EXPECT_FLOAT_EQ(child->GetCumulativeTimeScale(paused), 0.0f);
    EXPECT_TRUE(paused);
    parent->SetIsPaused(false);
    Frames(1);
    EXPECT_GT(child->Time(), before);
}

TEST_F(TimeManagerTest, EngineTimeScaleZeroStopsTheDefaultClock)
{
    TimeManager& clocks = Clocks();
    Frames(1);
    Runtime().GetTime().SetTimeScale(0.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(clocks.DefaultClock()->Dt(), 0.0f);
}

TEST_F(TimeManagerTest, ClocksTickBeforeComponentsRegisteredEarlier)
{
    std::vector<std::string> trace;
    auto& probe = Object().AddComponent<Vantu::test::Probe>(trace, "P");
    probe.RegisterUpdate();
    // A negative start tells a callback that never ran apart from one that read time zero.
    float seen = -1.0f;
    probe.onUpdate = [this, &seen](Vantu::test::Probe&) { seen = Clocks().DefaultClock()->Time(); };
    Clocks();
    Frames(1, 0.25f);
    // Reading 0.25 means the clock had already taken this frame's step when the probe ran,
    // although the probe registered for updates first.
    EXPECT_FLOAT_EQ(seen, 0.25f);
}

TEST_F(TimeManagerTest, PrintStateWritesOneLinePerClock)
{
    TimeManager& clocks = Clocks();
    m_log.Clear();
    clocks.PrintState();
    EXPECT_EQ(m_log.Messages(), std::vector<std::string>{"Clock Default - Paused: False - Time scale: 1"});
    auto slow = clocks.NewClock("Slow", nullptr);
    slow->SetTimeScale(0.5f);
    slow->SetIsPaused(true);
    m_log.Clear();
    clocks.PrintState();
    // Both clocks arrive in a single log message joined by a newline, not as two messages.
    EXPECT_EQ(m_log.Messages(), std::vector<std::string>{"Clock Default - Paused: False - Time scale: 1\n"
                                                         "Clock Slow - Paused: True - Time scale: 0.5"});
}
