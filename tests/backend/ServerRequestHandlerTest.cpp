/*
 * Checks how game server requests are routed, retried, held back until login and decoded, by
 * running them as coroutines against a test server with scripted faults and a request log. Send
 * runs one request to its end and returns an Outcome filled by the handler. Tests that must act
 * while a request is under way start the coroutine themselves and pump frames with their own
 * condition. The fixture's login object supplies the login, configuration and payment states the
 * handler waits on. The tests at the end only parse or build text and need no server.
 */
#include <gtest/gtest.h>

#include "BackendTestSupport.h"
#include "backend/GameServerRequests.h"
#include "meta/InventoryItemTypes.h"
#include "support/LogCapture.h"

namespace
{
using Networking::GameRequestError;
using Networking::test::ServerFixture;
using nlohmann::json;

struct Outcome
{
    int calls = 0;
    // Also the starting value, so NoError proves a success only when calls is 1.
    GameRequestError error = GameRequestError::NoError;
    // Can be empty although error is NoError: the request went through but its body could not be
    // decoded.
    std::optional<PlayerStateResponse> response;
};

class ServerRequestHandlerTest : public ::testing::Test, public ServerFixture
{
protected:
    // Reads the handler's login state when the request is built, so a request made before the
    // first successful answer is a login and a later one is an operation. Requests see later
    // changes to m_queue, which the retry test relies on.
    std::shared_ptr<OperationRequest> Request(bool wallet = false)
    {
        return std::make_shared<OperationRequest>(
            m_queue, wallet, handler->IsLoggedIn(),
            OperationRequest::Sources{[] { return "sig"; }, [] { return "Mira"; }});
    }

    // Waits for the whole coroutine to end, not just for the first handler call, so a second call
    // would still be counted. The coroutine writes both locals through pointers, so they have to
    // live until it is done.
    Outcome Send(std::shared_ptr<Networking::RequestBase<PlayerStateResponse>> request, RequestType type)
    {
        Outcome outcome;
        bool ended = false;
        runtime.StartCoroutine(RunAndMark(std::move(request), type, &outcome, &ended));
        EXPECT_TRUE(Pump([&] { return ended; }));
        return outcome;
    }

    // The returned handler keeps the bare pointer, so the Outcome must outlive the request. Each
    // call overwrites error and response, and only the count shows that there was more than one.
    static Networking::ServerRequestHandler::Handler<PlayerStateResponse> Record(Outcome* outcome)
    {
        return [outcome](GameRequestError error, const std::optional<PlayerStateResponse>& response) {
            ++outcome->calls;
            outcome->error = error;
            outcome->response = response;
        };
    }

    // Takes the request by value, so the coroutine's frame shares ownership of it while suspended.
    // The flag behind ended is set after Run has finished, which is later than the handler call.
    engine::Routine RunAndMark(std::shared_ptr<Networking::RequestBase<PlayerStateResponse>> request, RequestType type,
                               Outcome* outcome, bool* ended)
    {
        const Networking::ServerRequestHandler::Handler<PlayerStateResponse> record = Record(outcome);
        co_await handler->Run<PlayerStateResponse>(request, record, type, 5);
        *ended = true;
    }

    // Returns everything logged since the fixture started. Nothing clears it between the cases of
    // a loop, so those tests compare against a running total.
    json Log() const { return server->GetFaults().ReadLog(); }

    OperationRequest::Operations m_queue;
};

// The order of the three requests matters: the first success turns the handler to logged in, which
// moves the next request from "/login" to "/operation/apply", and the wallet flag then selects
// "/operation/wallet".
TEST_F(ServerRequestHandlerTest, PathFollowsTheServerLoginAndTheWalletFlag)
{
    EXPECT_FALSE(handler->IsLoggedIn());
    EXPECT_EQ(Send(Request(), RequestType::Optional).error, GameRequestError::NoError);
    EXPECT_TRUE(handler->IsLoggedIn());
    Send(Request(), RequestType::Optional);
    Send(Request(true), RequestType::WalletOptional);

    const json log = Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0]["path"], "/login");
    EXPECT_EQ(log[1]["path"], "/operation/apply");
    EXPECT_EQ(log[2]["path"], "/operation/wallet");
    // A json object dumps its keys in sorted order, so this comparison does not depend on the
    // order in which they were sent.
    EXPECT_EQ(log[0]["body"].dump(), R"({"configSignature":"sig","nickname":"Mira","operations":[]})");
    EXPECT_EQ(handler->GetSystemState(), "10200");
}

TEST_F(ServerRequestHandlerTest, AnswersAreDecodedAndJudged)
{
    struct Case
    {
        json fault;
        GameRequestError error;
        // Tells whether the body could be decoded at all, while valid tells whether the decoded
        // state is complete. Omitting the profile gives true and false: a response exists but must
        // not be used.
        bool response;
        bool valid;
    };
    const Case cases[] = {
        {json::object(), GameRequestError::NoError, true, true},
        {{{"body", "garbage"}}, GameRequestError::NoError, false, false},
        {{{"body", "empty"}}, GameRequestError::NoError, false, false},
        {{{"omit", {"profile"}}}, GameRequestError::NoError, true, false},
        {{{"status", 500}}, GameRequestError::ServerError, false, false},
        {{{"drop", true}}, GameRequestError::ServerError, false, false},
    };
    for (const Case& c : cases)
    {
        // An empty object scripts no fault, so the first case shows the normal answer. Bad bodies
        // still end as NoError; only a bad status or a dropped connection becomes ServerError.
        Script(json::array({c.fault}));
        const Outcome outcome = Send(Request(), RequestType::Optional);
        EXPECT_EQ(outcome.calls, 1) << c.fault;
        EXPECT_EQ(outcome.error, c.error) << c.fault;
        EXPECT_EQ(outcome.response.has_value(), c.response) << c.fault;
        EXPECT_EQ(outcome.response && outcome.response->IsValid(), c.valid) << c.fault;
    }
}

// Two faults are scripted for each kind. Mandatory and Wallet requests fail twice and succeed on
// the third attempt, while the optional kinds report ServerError after the first.
TEST_F(ServerRequestHandlerTest, RetryPolicyByKind)
{
    struct Case
    {
        RequestType type;
        GameRequestError error;
        std::size_t attempts;
    };
    const Case cases[] = {
        {RequestType::Optional, GameRequestError::ServerError, 1},
        {RequestType::WalletOptional, GameRequestError::ServerError, 1},
        {RequestType::Mandatory, GameRequestError::NoError, 3},
        {RequestType::Wallet, GameRequestError::NoError, 3},
    };
    std::size_t seen = 0;
    for (const Case& c : cases)
    {
        Script(json::array({{{"status", 503}}, {{"drop", true}}}));
        const Outcome outcome = Send(Request(), c.type);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.error, c.error) << static_cast<int>(c.type);
        // The log also holds attempts that were answered with a fault or dropped, so its growth is
        // the number of attempts: 3 for Mandatory, 1 for Optional.
        EXPECT_EQ(Log().size() - seen, c.attempts) << static_cast<int>(c.type);
        seen = Log().size();
        server->GetFaults().Next(); // the second fault, unused by the optional kinds
    }
}

// The body has to be built anew for each attempt. Built once, the retry would send the empty queue
// from the start and miss the operation that joined in between.
TEST_F(ServerRequestHandlerTest, TheRetriedBodyCarriesTheQueueOfThatMoment)
{
    Script(json::array({{{"status", 503}}}));
    auto request = Request();
    bool grown = false;
    // The first attempt fails; before the retry another operation joins the queue.
    auto outcome = std::make_shared<Outcome>();
    runtime.StartCoroutine(
        handler->Run<PlayerStateResponse>(request, Record(outcome.get()), RequestType::Mandatory, 5));
    ASSERT_TRUE(Pump([&] {
        // One log entry means the first attempt has reached the server and the retry has not. The
        // condition runs many times in that state, so grown keeps the operation from being added
        // again.
        if (!grown && Log().size() == 1)
        {
            auto joined = std::make_shared<ClientOperations::InventoryDepositOperation>(TamselMeta::ItemType::Currency,
                                                                                        "HardCoin", 1);
            joined->opID = 1; // the queue's ids start at 1, and the server refuses others
            m_queue.push_back(std::move(joined));
            grown = true;
        }
        return outcome->calls == 1;
    }));
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0]["body"]["operations"].size(), 0u);
    EXPECT_EQ(Log()[1]["body"]["operations"].size(), 1u);
    EXPECT_EQ(outcome->error, GameRequestError::NoError);
}

// A request made without a login asks for one and waits. It is sent only if that login succeeds
// with a fetched configuration and payments have stopped initializing; otherwise the handler gets
// VosselError and nothing reaches the server.
TEST_F(ServerRequestHandlerTest, TheLoginGate)
{
    struct Case
    {
        const char* name;
        bool loggedInAfterLogin;
        Vantu::AppConfigStatus config;
        GameRequestError error;
        // Logins asked for over the whole case. A login that brings only a cached configuration
        // leads to a second one, hence 2.
        int retries;
        std::size_t sent;
    };
    const Case cases[] = {
        {"login fails", false, Vantu::AppConfigStatus::Fetched, GameRequestError::VosselError, 1, 0},
        {"only a cached configuration", true, Vantu::AppConfigStatus::Cached, GameRequestError::VosselError, 2, 0},
        {"fetched", true, Vantu::AppConfigStatus::Fetched, GameRequestError::NoError, 1, 1},
    };
    std::size_t sent = 0;
    for (const Case& c : cases)
    {
        // All cases share one login object and handler, so each state the gate reads is put back
        // before the next request.
        login.loggedIn = false;
        login.inProgress = false;
        login.retries = 0;
        login.configStatus = c.config;
        login.paymentStatus = PaymentStatus::Initializing;
        auto outcome = std::make_shared<Outcome>();
        runtime.StartCoroutine(
            handler->Run<PlayerStateResponse>(Request(), Record(outcome.get()), RequestType::Optional, 5));
        // Checked before any frame is run: the login is asked for as soon as the coroutine starts.
        EXPECT_EQ(login.retries, 1) << c.name;
        runtime.RunFrames(3);
        // No frame runs between these two assignments, so the handler sees the end of the login
        // together with its result.
        login.inProgress = false;
        login.loggedIn = c.loggedInAfterLogin;
        runtime.RunFrames(3);
        // Payments still starting hold a request that passed the login.
        EXPECT_EQ(Log().size(), sent) << c.name;
        // Failed payments release the request as well: the gate waits for start-up to end, not for
        // it to succeed.
        login.paymentStatus = PaymentStatus::Failed;
        ASSERT_TRUE(Pump([&] { return outcome->calls == 1; })) << c.name;
        EXPECT_EQ(outcome->error, c.error) << c.name;
        EXPECT_EQ(login.retries, c.retries) << c.name;
        sent += c.sent;
        EXPECT_EQ(Log().size(), sent) << c.name;
    }
}

TEST_F(ServerRequestHandlerTest, IdentityHeadersGoOnlyToTlsOrThisMachine)
{
    struct Case
    {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://game.example/", true},
        {"http://127.0.0.1:8080/login", true},
        {"http://localhost/", true},
        {"http://[::1]:9/", true},
        {"http://game.example/", false},
        {"http://127.0.0.1.example/", false},
        {"http://localhost.example/", false},
        {"ftp://127.0.0.1/", false},
        // The host is the authority's, never a user part in front of it.
        {"http://127.0.0.1:1@127.0.0.2:8080/login", false},
        {"http://localhost@game.example/", false},
        {"http://[::1]@game.example/", false},
        {"http://127.0.0.1\\@game.example/", false},
        {"http://127.0.0.1:80x/", false},
        {"http://[::1/", false},
        {"http://127.0.0.1?x=@game.example", true},
        {"http://localhost:8080", true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Networking::ServerRequestHandler::MayCarryIdentity(c.url), c.allowed) << c.url;
    }
    // The server knows the player only by the token header.
    login.token.clear();
    EXPECT_EQ(Send(Request(), RequestType::Optional).error, GameRequestError::ServerError);
    EXPECT_EQ(handler->GetSystemState(), "02401");
}

TEST_F(ServerRequestHandlerTest, TheTestSwitchFailsEveryAnswerAndResetIgnoresLateOnes)
{
    support::LogCapture log;
    handler->FailAllRequestResponses = true;
    EXPECT_EQ(Send(Request(), RequestType::Optional).error, GameRequestError::ServerError);
    EXPECT_TRUE(log.ContainsAnywhere(": FAILING ALL REQUESTS"));
    // Switched off first, so that the next error can only come from Reset. A request sent after it
    // still gets its handler called, with NotInitError, and is not left waiting.
    handler->FailAllRequestResponses = false;
    handler->Reset();
    EXPECT_EQ(Send(Request(), RequestType::Optional).error, GameRequestError::NotInitError);
    EXPECT_FALSE(handler->IsLoggedIn());
}

TEST(PlayerStateResponseTest, IsValid)
{
    struct Case
    {
        const char* text;
        // False when the text is no JSON object or a field has the wrong type, as with "7" in
        // quotes for lastOperationId. An object that only lacks a section is read but not valid. A
        // missing lastOperationId is accepted, while -1 is not.
        bool read;
        bool valid;
    };
    const Case cases[] = {
        {R"({"profile": {}, "statistics": {}, "inventory": {}})", true, true},
        {R"({"lastOperationId": 3, "profile": {}, "statistics": {}, "inventory": {}, "serverTime": 5})", true, true},
        {R"({"lastOperationId": -1, "profile": {}, "statistics": {}, "inventory": {}})", true, false},
        {R"({"statistics": {}, "inventory": {}})", true, false},
        {R"({"profile": {}, "inventory": {}})", true, false},
        {R"({"profile": {}, "statistics": {}})", true, false},
        {R"({})", true, false},
        {"null", false, false},
        {"[1]", false, false},
        {"<html>", false, false},
        {R"({"lastOperationId": "7"})", false, false},
    };
    for (const Case& c : cases)
    {
        const std::optional<PlayerStateResponse> response = PlayerStateResponse::Read(c.text);
        EXPECT_EQ(response.has_value(), c.read) << c.text;
        EXPECT_EQ(response && response->IsValid(), c.valid) << c.text;
    }
}

// A list that was not sent must differ from one sent empty: "itemBundles": [] gives Bundles a
// value with no elements, while the missing items leave Items without a value.
TEST(PlayerStateResponseTest, AbsentListsStayAbsent)
{
    const auto response = PlayerStateResponse::Read(
        R"({"lastOperationId": 2, "profile": {"nickname": "Mira"}, "statistics": {"stats": [{"type": "Wins", "count": 3}]},
            "inventory": {"itemBundles": []}, "tolberEvents": [{"id": "t"}]})");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->Operation, 2);
    EXPECT_EQ(response->PlayerProfile->Nickname, "Mira");
    EXPECT_EQ(response->PlayerStatistics->Stats->at(0).Amount, 3);
    EXPECT_FALSE(response->Inventory->Items.has_value());
    EXPECT_TRUE(response->Inventory->Bundles.has_value());
    EXPECT_FALSE(response->UserData.has_value());
    EXPECT_EQ((*response->TolberEvents)[0]["id"], "t");
    EXPECT_FALSE(response->SovraPeakEvents.has_value());
}

TEST(ProfileUpdateRequestTest, NicknameThenEmblem)
{
    const Networking::ProfileUpdateRequest request("Mira", "");
    EXPECT_EQ(request.Url, "player/profile");
    // Compares the exact text, so the order counts: a default json object would sort its keys and
    // put emblem first. An empty emblem is still sent rather than left out.
    EXPECT_EQ(request.PostData, R"({"nickname":"Mira","emblem":""})");
}

} // namespace
