/*
 * Pins down the order in which a state machine calls its states and picks transitions. The
 * fixture's states append a line to one shared event list for each callback, so a test compares
 * that list with the exact sequence it expects. Tests usually build states, add transitions, call
 * Start, and then drive the machine with Update or SendMessage. Logging is switched off in the
 * fixture; the last test uses a machine of its own to check the default log lines.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "framework/utilities/FSM.h"
#include "support/GameLogCapture.h"

namespace
{

using Vantu::FSM;

// Builds a transition whose condition holds whatever the two states are, so the result depends
// only on the order in which the machine looks at its transitions.
FSM::Transition Always(std::string to)
{
    return {std::move(to), [](FSM::State*, FSM::State*) { return true; }};
}

class FSMTest : public testing::Test
{
protected:
    FSMTest()
    {
        m_fsm.SetLogEnterEnabled(false);
        m_fsm.SetLogExitEnabled(false);
    }

    /// A state that records its enter, exit, update and messages into m_events.
    std::shared_ptr<FSM::State> Recording(const std::string& name)
    {
        auto state = m_fsm.CreateState(
            name, [this](FSM::State& s) { m_events.push_back("enter " + s.name); },
            [this](FSM::State& s) { m_events.push_back("exit " + s.name); },
            [this](FSM::State& s) { m_events.push_back("update " + s.name); });
        // The message callback receives just the id, not the state, so the name is captured by
        // value; the string has to outlive this call.
        state->handleMessage = [this, name](int id) { m_events.push_back(name + " got " + std::to_string(id)); };
        return state;
    }

    FSM m_fsm;
    std::vector<std::string> m_events;
};

TEST_F(FSMTest, OnlyTheFirstTrueTransitionIsTaken)
{
    auto a = Recording("A");
    Recording("B");
    Recording("C");
    a->AddTransition(Always("B")).AddTransition(Always("C"));
    m_fsm.Start(a, nullptr);
    // Start has already recorded "enter A"; clearing here leaves only what the update itself
    // causes.
    m_events.clear();

    m_fsm.Update();
    // Both transitions hold, yet C never appears: the scan stops at the first hit in the order of
    // adding. The old state updates before it is left.
    EXPECT_EQ(m_events, (std::vector<std::string>{"update A", "exit A", "enter B"}));
    EXPECT_EQ(m_fsm.CurStateName(), "B");
}

TEST_F(FSMTest, OneChangePerUpdateAndTheNewStateUpdatesNextTime)
{
    auto a = Recording("A");
    auto b = Recording("B");
    Recording("C");
    a->AddTransition(Always("B"));
    b->AddTransition(Always("C"));
    m_fsm.Start(a, nullptr);

    m_fsm.Update();
    // B's own transition to C already holds, but it is not followed within the same update.
    // Otherwise a chain of true conditions would run through several states at once.
    EXPECT_TRUE(m_fsm.IsCurrent(b.get()));
    m_events.clear();
    m_fsm.Update();
    EXPECT_EQ(m_events, (std::vector<std::string>{"update B", "exit B", "enter C"}));
}

TEST_F(FSMTest, AnyStateOnlyReceivesMessagesFirst)
{
    auto a = Recording("A");
    auto any = m_fsm.AnyState();
    any->handleMessage = [this](int id) { m_events.push_back("any got " + std::to_string(id)); };
    any->onUpdate = [this](FSM::State&) { m_events.push_back("any update"); };
    Recording("B");
    // This condition holds all the time, so the machine would move to B if the any state's
    // transitions were scanned. Staying in A shows that they are not.
    any->AddTransition(Always("B"));
    m_fsm.Start(a, nullptr);
    m_events.clear();

    m_fsm.SendMessage(5);
    m_fsm.Update();
    EXPECT_EQ(m_events, (std::vector<std::string>{"any got 5", "A got 5", "update A"}));
    EXPECT_EQ(m_fsm.CurrentStateName(), "A");
}

TEST_F(FSMTest, UnknownTargetLeavesNoStateAfterAnError)
{
    engine::Runtime runtime;
    support::GameLogCapture log;
    auto a = Recording("A");
    // Starts out non-null on purpose, so that finding null later proves the condition ran and was
    // handed a null target.
    FSM::State* seenTarget = a.get();
    a->AddTransition({"Missing", [&](FSM::State*, FSM::State* to) {
                          seenTarget = to;
                          return true;
                      }});
    m_fsm.Start(a, nullptr);
    m_fsm.Update();

    EXPECT_EQ(seenTarget, nullptr);
    EXPECT_EQ(m_fsm.CurrentStateName(), "");
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().type, engine::LogType::Error);
    EXPECT_EQ(log.Lines().back().message, "Your are setting null as current state! ");

    // With no current state, both update and message must do nothing instead of reaching through a
    // null state.
    m_events.clear();
    m_fsm.Update();
    m_fsm.SendMessage(1);
    EXPECT_TRUE(m_events.empty());
}

TEST_F(FSMTest, HistoryRecordsReentries)
{
    m_fsm.SetTrackStateHistory(true);
    auto a = Recording("A");
    m_fsm.Start(a, nullptr);
    m_events.clear();
    // Setting the state that is already current is a full re-entry: it exits, enters again and
    // adds a second "A" to the history.
    m_fsm.SetCurrentState(a);
    EXPECT_EQ(m_events, (std::vector<std::string>{"exit A", "enter A"}));
    EXPECT_EQ(m_fsm.StateHistory(), (std::vector<std::string>{"A", "A"}));
}

TEST_F(FSMTest, DuplicateNamesAreRefusedAndUnknownNamesAreNull)
{
    // Declares the name without creating a state. HasState already answers true for it, and the
    // first CreateState("A") below is still accepted.
    m_fsm.SetStates({"A"});
    EXPECT_TRUE(m_fsm.HasState("A"));
    EXPECT_FALSE(m_fsm.HasState("Z"));
    m_fsm.CreateState("A");
    EXPECT_THROW(m_fsm.CreateState("A"), std::invalid_argument);
    EXPECT_THROW(m_fsm.AddState(std::make_shared<FSM::State>("A", &m_fsm)), std::invalid_argument);
    EXPECT_EQ(m_fsm.GetState("Z"), nullptr);
    EXPECT_NE(m_fsm.CreateState("NotDeclared"), nullptr) << "an undeclared name is only a development check";
}

TEST_F(FSMTest, ConditionAddingTransitionsMidScanIsSafe)
{
    auto a = Recording("A");
    Recording("B");
    // Sixty-four additions will normally make the vector of transitions reallocate while the
    // machine is scanning it, so a reference or iterator held across the condition call would
    // dangle.
    a->AddTransition({"B", [](FSM::State* from, FSM::State*) {
                          for (int i = 0; i < 64; ++i)
                          {
                              from->AddTransition({"B"});
                          }
                          return false;
                      }});
    m_fsm.Start(a, nullptr);
    m_fsm.Update();
    EXPECT_EQ(m_fsm.CurrentStateName(), "A");
    // One original transition plus 64 added ones; a second call of the condition would have made
    // it 129.
    EXPECT_EQ(a->transitions.size(), 65u);
}

TEST(FSMLogging, StartLogsLeavingNullThenEnteringOnTheOwner)
{
    engine::Runtime runtime;
    engine::GameObject& owner = runtime.CreateGameObject("Battle");
    support::GameLogCapture log;
    FSM fsm;
    auto idle = fsm.CreateState("Idle");
    fsm.Start(idle, &owner);
    // Start goes through the same change of state as later moves, so leaving the absent first
    // state is logged as "Null". The owner passed to Start supplies the name after "on".
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"[FSM] Exit Null on Battle", "[FSM] Enter Idle on Battle"}));
}

} // namespace
