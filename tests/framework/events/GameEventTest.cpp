/*
 * Drives GameEvent channels through handlers that append to one trace per test, then compares the
 * trace with the exact expected call order. Listen creates an object with a Handler and connects
 * it to a channel; a raise on that channel runs the handler's response, and the onPing hook lets a
 * test change the channel while the raise is still walking its listeners. The runtime and the
 * captured log come from the fixture's base class and are new for each test.
 */
#include "framework/events/CallbackData.h"
#include "framework/events/GameEvent.h"
#include "framework/events/GameEventBehaviour.h"
#include "framework/events/GameEventRaiser.h"
#include "framework/kernel/KernelFixture.h"

using TamselMeta::CallbackData;
using Vantu::GameEvent;
using Vantu::GameEventBehaviour;
using Vantu::GameEventListener;
using Trace = std::vector<std::string>;

namespace
{

// A payload type that TakeAmount accepts and Ping does not. Its anonymous namespace is part of the
// type name in an expected log message below.
struct Amount
{
    int amount = 0;
};

/// A listening component whose handlers write into a shared trace.
class Handler : public GameEventBehaviour
{
public:
    Handler(Trace& trace, std::string name) : m_trace(trace), m_name(std::move(name)) {}

    // Runs after the name has been recorded, so the trace shows the call even when the hook
    // removes or destroys listeners. Empty by default, and then skipped.
    std::function<void()> onPing;

    void Ping()
    {
        m_trace.push_back(m_name);
        if (onPing)
        {
            onPing();
        }
    }
    // Writes "A:3" for an Amount of 3 and "A:null" for a null pointer, which lets a trace tell a
    // raise with a payload from one without.
    void TakeAmount(Amount* data) { m_trace.push_back(m_name + ":" + (data ? std::to_string(data->amount) : "null")); }
    // Records first, then calls back. Null data and an empty onCompleted are both accepted and
    // leave just the trace entry.
    void Complete(CallbackData* data)
    {
        m_trace.push_back(m_name + ":complete");
        if (data && data->onCompleted)
        {
            data->onCompleted();
        }
    }

private:
    Trace& m_trace;
    std::string m_name;
};

class GameEventTest : public Vantu::test::KernelFixture
{
protected:
    GameEvent& Channel(const std::string& name = "Channel") { return Runtime().GetAssets().Create<GameEvent>(name); }

    /// A handler listening to channel with its Ping method.
    Handler& Listen(GameEvent& channel, const std::string& name)
    {
        engine::GameObject& object = Runtime().CreateGameObject(name);
        // The object stays inactive while the channel and the response are set, because the
        // behaviour listens as soon as it is enabled. SetActive(true) then registers it, so the
        // order of Listen calls is the registration order.
        object.SetActive(false);
        Handler& handler = object.AddComponent<Handler>(m_trace, name);
        handler.gameEventListener.SetListenEvent(&channel);
        handler.gameEventListener.Response().Add(handler, "Ping", &Handler::Ping);
        object.SetActive(true);
        return handler;
    }

    // Handlers keep a reference to this vector, but it is destroyed before the runtime in the base
    // class that owns them. A handler must therefore not write to the trace while it is being torn
    // down.
    Trace m_trace;
};

} // namespace

TEST_F(GameEventTest, ListenersRunLastRegisteredFirstThenOnEvent)
{
    GameEvent& channel = Channel();
    Listen(channel, "A");
    Listen(channel, "B");
    Listen(channel, "C");
    channel.OnEvent = [this] { m_trace.push_back("OnEvent"); };
    channel.Raise(nullptr);
    EXPECT_EQ(m_trace, (Trace{"C", "B", "A", "OnEvent"}));
    // OnEvent is a callback on the channel and not a registered listener, so it does not raise the
    // count above 3.
    EXPECT_EQ(channel.ListenerCount(), 3);
}

TEST_F(GameEventTest, RemovalDuringARaiseWaitsForItsEnd)
{
    GameEvent& channel = Channel();
    Handler& a = Listen(channel, "A");
    Listen(channel, "B");
    Handler& c = Listen(channel, "C");
    // C removes itself and A, which this raise has not reached yet.
    c.onPing = [&a, &c] {
        c.gameEventListener.StopListening();
        a.gameEventListener.StopListening();
    };
    channel.Raise(nullptr);
    // A still runs although it was removed before its turn: StopListening during a raise takes
    // effect once the raise is over.
    EXPECT_EQ(m_trace, (Trace{"C", "B", "A"}));
    m_trace.clear();
    channel.Raise(nullptr);
    // The second raise finds both removals applied, so B alone is left.
    EXPECT_EQ(m_trace, Trace{"B"});
}

TEST_F(GameEventTest, PayloadRaiseDefersRemovalsToo)
{
    GameEvent& channel = Channel();
    Handler& a = Listen(channel, "A");
    Handler& b = Listen(channel, "B");
    // A plain component and no GameEventBehaviour, so nothing starts its listener for it; the test
    // owns a GameEventListener and starts it by hand.
    struct Remover : engine::Component
    {
        std::function<void()> act;
        void Act(Amount*) { act(); }
    };
    Remover& r = Runtime().CreateGameObject("Remover").AddComponent<Remover>();
    r.act = [&a, &b] {
        a.gameEventListener.StopListening();
        b.gameEventListener.StopListening();
    };
    // Registered last, so it runs first and removes both before they are reached.
    GameEventListener listener;
    listener.SetListenEvent(&channel);
    listener.Response().Add(r, "Act", &Remover::Act);
    // Listen has already bound Ping, which takes no Amount. Emptying both responses leaves
    // TakeAmount as the one method the payload can reach.
    a.gameEventListener.Response() = {};
    b.gameEventListener.Response() = {};
    a.gameEventListener.Response().Add(a, "TakeAmount", &Handler::TakeAmount);
    b.gameEventListener.Response().Add(b, "TakeAmount", &Handler::TakeAmount);
    listener.StartListening(r);
    Amount amount{7};
    channel.Raise(nullptr, amount);
    EXPECT_EQ(m_trace, (Trace{"B:7", "A:7"}));
    m_trace.clear();
    channel.Raise(nullptr, amount);
    // In this raise the remover stops A and B again. Stopping a listener that is no longer
    // registered changes nothing, and the count stays at 1 for the remover itself.
    EXPECT_TRUE(m_trace.empty());
    EXPECT_EQ(channel.ListenerCount(), 1);
}

TEST_F(GameEventTest, ListenerAddedDuringARaiseWaitsForTheNext)
{
    GameEvent& channel = Channel();
    Handler& a = Listen(channel, "A");
    Handler* late = nullptr;
    a.onPing = [&] {
        // The second raise pings A again; without this check it would create another handler and
        // register it too.
        if (late == nullptr)
        {
            late = &Listen(channel, "Late");
        }
    };
    channel.Raise(nullptr);
    EXPECT_EQ(m_trace, Trace{"A"});
    m_trace.clear();
    channel.Raise(nullptr);
    // Late is now the newest registration, so it runs ahead of A.
    EXPECT_EQ(m_trace, (Trace{"Late", "A"}));
}

TEST_F(GameEventTest, CopyOfABuiltInChannelAlsoReachesTheBuiltInListenersFirst)
{
    GameEvent& builtIn = Channel("Events/LevelLoaded");
    GameEvent& copy = Channel("LevelLoaded");
    Listen(builtIn, "Original");
    Listen(copy, "Copy");
    copy.Raise(nullptr);
    // The two channels are separate assets linked through their names. Raising the copy first runs
    // the listeners of "Events/LevelLoaded", then its own.
    EXPECT_EQ(m_trace, (Trace{"Original", "Copy"}));
    m_trace.clear();
    builtIn.Raise(nullptr);
    // The link goes one way: raising the built-in channel does not reach the copy's listener.
    EXPECT_EQ(m_trace, Trace{"Original"});
}

TEST_F(GameEventTest, PayloadReachesOnlyMethodsOfItsType)
{
    GameEvent& channel = Channel();
    Handler& a = Listen(channel, "A");
    a.gameEventListener.Response().Add(a, "TakeAmount", &Handler::TakeAmount);
    Amount amount{3};
    channel.Raise(nullptr, amount);
    // The response holds Ping from Listen followed by TakeAmount. Ping is skipped because it takes
    // no Amount, and it accounts for the single message checked below.
    EXPECT_EQ(m_trace, Trace{"A:3"});
    // The text holds the full type names, so moving Handler or Amount to another namespace changes
    // what has to be expected here.
    const std::string expected =
        "(anonymous namespace)::Handler doesn't have method that takes (anonymous namespace)::Amount as a parameter.";
    EXPECT_EQ(m_log.Messages(), std::vector<std::string>{expected});
}

TEST_F(GameEventTest, PayloadlessRaiseGivesArgumentMethodsNullOnce)
{
    GameEvent& channel = Channel();
    Handler& a = Listen(channel, "A");
    a.gameEventListener.Response().Add(a, "TakeAmount", &Handler::TakeAmount);
    a.gameEventListener.Response().Add(a, "Ping", &Handler::Ping);
    channel.Raise(nullptr);
    // Methods run in the order they were added: Ping, TakeAmount with null, Ping. Just the middle
    // one has a parameter to fill, hence one message for three calls.
    EXPECT_EQ(m_trace, (Trace{"A", "A:null", "A"}));
    EXPECT_EQ(m_log.Messages(), std::vector<std::string>{"Invoking TakeAmount with null parameters"});
}

TEST_F(GameEventTest, CallbackDataIsCompletedByItsListener)
{
    GameEvent& channel = Channel();
    Handler& a = Listen(channel, "A");
    // With Ping still bound, the payload would log a message about a method that does not take it,
    // and the empty log checked at the end would fail.
    a.gameEventListener.Response() = {};
    a.gameEventListener.Response().Add(a, "Complete", &Handler::Complete);
    int completed = 0;
    CallbackData data = CallbackData::Create([&completed] { ++completed; });
    channel.Raise(nullptr, data);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(GameEventTest, CallbackDataReachingNoListenerIsAnError)
{
    GameEvent& channel = Channel("NetworkError");
    // Switched off so that the error has to get through regardless of the logging switch.
    Vantu::Debug::SetEnableLogging(false);
    CallbackData data;
    data.Init([] {});
    channel.Raise(nullptr, data);
    EXPECT_TRUE(m_log.Contains("[GameEvent] NetworkError raised with CallbackData", engine::LogType::Error));
}

TEST_F(GameEventTest, ListenerDestroyedDuringARaiseIsNotCalled)
{
    GameEvent& channel = Channel();
    Handler& a = Listen(channel, "A");
    Handler& b = Listen(channel, "B");
    // B is the newest and runs first, so A is gone before its turn. Unlike a listener that merely
    // stopped, a destroyed one must be skipped within the same raise, since there is no object
    // left to call.
    b.onPing = [this, &a] { Runtime().DestroyImmediate(&a.GetGameObject()); };
    channel.Raise(nullptr);
    EXPECT_EQ(m_trace, Trace{"B"});
    EXPECT_EQ(channel.ListenerCount(), 1);
}

TEST_F(GameEventTest, NestedRaiseWithRemovalsKeepsTheOuterWalkIntact)
{
    GameEvent& channel = Channel();
    Listen(channel, "A");
    Handler& b = Listen(channel, "B");
    Listen(channel, "C");
    int depth = 0;
    b.onPing = [&] {
        // The counter stops the recursion: B is still called by the nested raise, finds depth at 1
        // and does nothing more.
        if (depth++ == 0)
        {
            b.gameEventListener.StopListening();
            channel.Raise(nullptr);
        }
    };
    channel.Raise(nullptr);
    // Outer C and B, then the nested raise with C, B and A, then the outer walk resumes with A.
    // The end of the nested raise must not apply B's removal, or the outer walk would continue
    // over a changed list.
    EXPECT_EQ(m_trace, (Trace{"C", "B", "C", "B", "A", "A"}));
    EXPECT_EQ(channel.ListenerCount(), 2);
}

TEST_F(GameEventTest, BehaviourListensOnlyWhileEnabled)
{
    GameEvent& channel = Channel();
    Handler& a = Listen(channel, "A");
    a.SetEnabled(false);
    channel.Raise(nullptr);
    EXPECT_TRUE(m_trace.empty());
    // The parent object is set while listening and cleared on disable, so it also shows whether
    // the listener is attached.
    EXPECT_EQ(a.gameEventListener.ParentObject(), nullptr);
    a.SetEnabled(true);
    channel.Raise(nullptr);
    EXPECT_EQ(m_trace, Trace{"A"});
    EXPECT_EQ(a.gameEventListener.ParentObject(), &a);
}

TEST_F(GameEventTest, RaiserRaisesItsChannelWhenSet)
{
    GameEvent& channel = Channel();
    Listen(channel, "A");
    auto& raiser = Runtime().CreateGameObject("Button").AddComponent<Vantu::GameEventRaiser>();
    // Without a target the call does nothing, so a raiser may exist before its channel is
    // assigned.
    raiser.RaiseEvent();
    EXPECT_TRUE(m_trace.empty());
    raiser.targetEvent = &channel;
    raiser.RaiseEvent();
    EXPECT_EQ(m_trace, Trace{"A"});
}
