/*
 * Diagnoses the connection by pinging a real game server on loopback and checks the state code
 * built from the results. ServerFixture supplies the server, runtime and request handler, and the
 * test fixture attaches a diagnosis component with its automatic work switched off. Tests then
 * start each ping themselves and pump frames until its coroutine ends. FakePinger stands in for
 * the diagnostic pings, so a test decides when they complete.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BackendTestSupport.h"
#include "backend/GameServerRequests.h"
#include "backend/InternetErrorState.h"
#include "support/LogCapture.h"

namespace
{
using Networking::test::ServerFixture;
using PingStates = InternetErrorState::PingStates;

/// Pings that finish when the test says.
class FakePinger final : public IPinger
{
public:
    std::shared_ptr<IcmpPing> Ping(const std::string& address) override
    {
        addresses.push_back(address);
        // The ping is shared between this list and the caller, so FinishAll can later change the
        // same object the component is watching.
        pings.push_back(std::make_shared<IcmpPing>());
        return pings.back();
    }
    void FinishAll()
    {
        for (const auto& ping : pings)
        {
            ping->done = true;
            ping->timeMs = 12;
        }
    }
    std::vector<std::string> addresses;
    std::vector<std::shared_ptr<IcmpPing>> pings;
};

class InternetErrorStateTest : public ::testing::Test, public ServerFixture
{
protected:
    // ServerFixture is a base class and is therefore fully built here, which makes runtime and
    // handler ready for use.
    InternetErrorStateTest()
    {
        engine::GameObject& object = runtime.CreateGameObject("Diagnosis");
        // The object stays inactive while the component is configured, so activation finds the
        // automatic modes off and the handler set.
        object.SetActive(false);
        state = &object.AddComponent<InternetErrorState>();
        state->RunPingAutomatically = false;
        state->UpdateAutomatically = false;
        state->m_serverRequestHandler = handler;
        object.SetActive(true);
    }

    PingStates Ping(const std::string& url)
    {
        state->m_pingUrl = url;
        bool ended = false;
        runtime.StartCoroutine(PingAndMark(&ended));
        // The network request only progresses while frames run, so the state is read after the
        // coroutine has marked its end.
        EXPECT_TRUE(Pump([&] { return ended; }));
        return state->PingState;
    }

    // The flag belongs to the caller and must outlive the routine, which writes to it after the
    // ping has finished.
    engine::Routine PingAndMark(bool* ended)
    {
        co_await state->PingServer();
        *ended = true;
    }

    engine::Routine SendProfile(bool* ended)
    {
        // The answer is ignored because the callers care only that the request has run to its end.
        const Networking::ServerRequestHandler::Handler<PlayerStateResponse> ignore =
            [](Networking::GameRequestError, const std::optional<PlayerStateResponse>&) {};
        co_await handler->Run<PlayerStateResponse>(std::make_shared<Networking::ProfileUpdateRequest>("Ada", ""),
                                                   ignore, RequestType::Optional, 5);
        *ended = true;
    }

    support::LogCapture log;
    InternetErrorState* state = nullptr;
};

TEST(InternetErrorStateClassify, OnlyAnExactOkIsOk)
{
    const struct
    {
        bool networkError;
        bool httpError;
        const char* body;
        // An error flag outranks the body, so "ok" does not help in the first two rows. Without
        // errors the comparison is exact: capitals, a trailing newline or an empty body all count
        // as not ok.
        PingStates expected;
    } cases[] = {{true, false, "ok", PingStates::NoNetwork},
                 {false, true, "ok", PingStates::HttpError},
                 {false, false, "ok", PingStates::Ok},
                 {false, false, "OK", PingStates::ResponseNotOk},
                 {false, false, "ok\n", PingStates::ResponseNotOk},
                 {false, false, "", PingStates::ResponseNotOk}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(InternetErrorState::Classify(c.networkError, c.httpError, c.body), c.expected) << c.body;
    }
    // The two flags are combined as bits, the first worth 1 and the second worth 2, so both
    // together give 1 + 2 = 3.
    EXPECT_EQ(InternetErrorState::GetEncoded(false, false), "0");
    EXPECT_EQ(InternetErrorState::GetEncoded(true, false), "1");
    EXPECT_EQ(InternetErrorState::GetEncoded(false, true), "2");
    EXPECT_EQ(InternetErrorState::GetEncoded(true, true), "3");
}

TEST_F(InternetErrorStateTest, TheGameServersPingIsClassifiedAndAFailureIsNeverOk)
{
    EXPECT_EQ(Ping(server->GetBaseUrl() + "/ping"), PingStates::Ok);
    EXPECT_EQ(Ping(server->GetBaseUrl() + "/no-such-path"), PingStates::HttpError);
    // Nothing is expected to listen on port 1 of the loopback address, so the connection fails
    // without an HTTP status. An empty address must end in the same state.
    EXPECT_EQ(Ping("http://127.0.0.1:1/ping"), PingStates::NoNetwork);
    EXPECT_EQ(Ping(""), PingStates::NoNetwork);
}

TEST_F(InternetErrorStateTest, TheCodeJoinsEveryStateAndIsLoggedOnlyWhenItChanges)
{
    Ping(server->GetBaseUrl() + "/ping");
    // Offline sample, ping ok, no diagnostic pings yet, no save data, no backend, the runner's state.
    EXPECT_EQ(state->GetEncodedState(), "05000-0---" + handler->GetSystemState() + "-");
    // The second ping leads to the same state as the first, so it must not add another state line
    // to the log.
    Ping(server->GetBaseUrl() + "/ping");
    int lines = 0;
    for (const std::string& message : log.Messages())
    {
        lines += message.starts_with("[InternetErrorState] State: ") ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
}

TEST_F(InternetErrorStateTest, DiagnosticPingsShowRunningUntilTheyFinish)
{
    auto pinger = std::make_shared<FakePinger>();
    state->pinger = pinger;
    state->RunDiagnosticPings = true;
    Ping(server->GetBaseUrl() + "/ping");
    EXPECT_EQ(pinger->addresses,
              (std::vector<std::string>{state->m_dnsAddress, state->m_vosselAddress, state->m_googleAddress}));
    // The second digit 5 is the successful server ping. The next three belong to the diagnostic
    // pings, which show 1 while running and change to 5 once they are done.
    EXPECT_EQ(state->GetEncodedState().substr(0, 5), "05111");
    pinger->FinishAll();
    // Finishing the pings only sets their fields, and the component needs frames to pick up the
    // change.
    runtime.RunFrames(2);
    EXPECT_EQ(state->GetEncodedState().substr(0, 5), "05555");
}

TEST_F(InternetErrorStateTest, WithoutAPingerTheDiagnosticPingsAreNotAvailable)
{
    state->RunDiagnosticPings = true;
    Ping(server->GetBaseUrl() + "/ping");
    // With diagnostics on but no pinger set, each of the three digits is 2, which differs from the
    // 0 shown when diagnostics were not requested.
    EXPECT_EQ(state->GetEncodedState().substr(0, 5), "05222");
}

TEST_F(InternetErrorStateTest, TheServerLoginFollowsTheRunnersFirstSuccess)
{
    EXPECT_FALSE(state->IsServerLoggedIn());
    EXPECT_EQ(state->PlayerResponseStatus(), InternetErrorState::PlayerResponse::NA);
    bool ended = false;
    runtime.StartCoroutine(SendProfile(&ended));
    // One completed request is enough to change the login state, which was false before anything
    // had been sent.
    ASSERT_TRUE(Pump([&] { return ended; }));
    EXPECT_TRUE(state->IsServerLoggedIn());
}

} // namespace
