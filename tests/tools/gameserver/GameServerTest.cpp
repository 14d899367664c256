/*
 * Starts game servers inside the test process, talks to them over loopback HTTP, and compares the
 * JSON answers and the stored player records with what the sent operations should have produced.
 * The fixture's tests share one path: a fresh server, a token for player-1, and a helper that
 * posts operations and returns the resulting player state. Raw sockets take over where a test
 * needs half a request, or a length with no body behind it. Other tests skip HTTP and call the
 * operation rules, the gift reader, the bounded JSON parser or the request head parser directly.
 * Token expiry is measured against a fixed clock, so results don't depend on when the tests run.
 */
#include <climits>
#include <thread>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "BoundedJson.h"
#include "GameServer.h"
#include "OperationRules.h"
#include "support/TempFolder.h"

namespace
{
using gameserver::GameServer;
using gameserver::GameServerOptions;
using gameserver::ItemStack;
using gameserver::OperationRules;
using gameserver::PlayerRecord;
using nlohmann::json;

// The time the servers' clock returns throughout a test. A token issued until NOW + 60'000 passes,
// while one issued until NOW has already expired.
constexpr std::int64_t NOW = 1'700'000'000'000;
constexpr const char* KEY = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// The numbers in this config are the base of the expected counts below: a new player has 100
// HardCoin and SagaLevel 1, five Life cost 60 HardCoin, and a completed level pays 50 xp. Changing
// one of them means recomputing the tests that rest on it.
GameServerOptions Options(std::string database = ":memory:")
{
    GameServerOptions options;
    options.databasePath = std::move(database);
    options.tokenKey = KEY;
    options.faultSwitch = true;
    options.clock = [] { return NOW; };
    std::string error;
    // EXPECT and not ASSERT, because a fatal gtest assertion returns without a value and so can't
    // be used in a function that returns one.
    EXPECT_TRUE(options.config.Read(R"({"GameConfigs": {"GameParameterData": {
        "playerXpFromLevelComplete": 50,
        "startingInventoryItems": [{"type": "Currency", "id": "HardCoin", "amount": 100},
                                   {"type": "Progress", "id": "SagaLevel", "amount": 1}],
        "ingameProducts": [{"productID": "lives", "itemType": "PowerUp", "itemID": "Life", "amount": 5,
                            "costItemType": "Currency", "costItemID": "HardCoin", "costAmount": 60}]}}})",
                                    &error))
        << error;
    return options;
}

// The id and type are written last, so they replace members of the same name. The members are
// taken by value, which leaves the caller's object untouched.
json Operation(long long id, const std::string& type, json members = json::object())
{
    members["id"] = id;
    members["type"] = type;
    return members;
}

// Both numbers are long long so that a test can send values past 32 bits, such as an amount of
// 2147483648, and see how they are refused.
json Deposit(long long id, long long amount)
{
    return Operation(id, "InventoryDeposit", {{"itemType", "Currency"}, {"itemId", "HardCoin"}, {"amount", amount}});
}

json Withdraw(long long id, long long amount)
{
    return Operation(id, "InventoryWithdraw", {{"itemType", "Currency"}, {"itemId", "HardCoin"}, {"amount", amount}});
}

// Returns -1 when the item is missing, which keeps "not there" apart from a count of 0. The state
// must hold inventory.items, since operator[] on a const json can't add a missing member. Only the
// id is compared, not the type.
int Count(const json& state, const std::string& id)
{
    for (const json& item : state["inventory"]["items"])
    {
        if (item["id"] == id)
        {
            return item["amount"];
        }
    }
    return -1;
}

/// A loopback socket from the given source address, which waits on the server for at most ten
/// seconds (a safety net; the server's own deadline ends every wait first).
class RawConnection
{
public:
    RawConnection(int port, const char* from = "127.0.0.1") : m_socket(socket(AF_INET, SOCK_STREAM, 0))
    {
        timeval wait{10, 0};
        // Once this time has passed, recv returns -1, which ends the loop in ReadAll with whatever
        // had come by then.
        setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
        // The port stays zero, so the system picks a free one and many connections can share a
        // source address.
        sockaddr_in source{};
        source.sin_family = AF_INET;
        inet_pton(AF_INET, from, &source.sin_addr);
        EXPECT_EQ(bind(m_socket, reinterpret_cast<sockaddr*>(&source), sizeof(source)), 0);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(static_cast<std::uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        EXPECT_EQ(connect(m_socket, reinterpret_cast<sockaddr*>(&server), sizeof(server)), 0);
    }
    ~RawConnection() { close(m_socket); }
    // The object owns the descriptor; a copy would close the same number a second time, perhaps
    // after it had been given to another socket.
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    void Send(std::string_view text) const { EXPECT_TRUE(TrySend(text)); }
    /// Whether all of text went out; a server that refuses a body early may close before the rest.
    bool TrySend(std::string_view text) const
    {
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE
        // and end the whole test process. With it, send returns -1, which counts as false here, as
        // does a partial write.
        return send(m_socket, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    }
    /// Everything until the server closes.
    std::string ReadAll() const
    {
        std::string text;
        char chunk[4096];
        ssize_t received = 0;
        // recv gives 0 when the server closes in order and -1 on a timeout or reset. Both end the
        // loop, and the bytes read before are kept.
        while ((received = recv(m_socket, chunk, sizeof(chunk), 0)) > 0)
        {
            text.append(chunk, static_cast<std::size_t>(received));
        }
        return text;
    }
    /// What has arrived already, without waiting.
    std::string ReadArrived() const
    {
        char chunk[4096];
        // A single read of at most 4096 bytes, enough for a short refusal. Nothing arrived, a
        // closed connection and an error all give an empty string.
        const ssize_t received = recv(m_socket, chunk, sizeof(chunk), MSG_DONTWAIT);
        return received > 0 ? std::string(chunk, static_cast<std::size_t>(received)) : std::string();
    }

private:
    int m_socket;
};

// A status of 0 means that no HTTP/1.1 status line was received.
struct RawAnswer
{
    int status = 0;
    std::string body;
};

// "HTTP/1.1 " is nine characters long, so the three digits of the status start at offset 9 and a
// text needs at least 12 characters to hold them. The body is everything after the first blank
// line; Content-Length is not consulted, so the text must have been read until the server closed.
RawAnswer ParseAnswer(const std::string& text)
{
    RawAnswer answer;
    if (text.starts_with("HTTP/1.1 ") && text.size() >= 12)
    {
        answer.status = std::stoi(text.substr(9, 3));
    }
    const std::size_t end = text.find("\r\n\r\n");
    answer.body = end == std::string::npos ? std::string() : text.substr(end + 4);
    return answer;
}

// The length is a parameter of its own, so a caller can announce bytes it never sends. An empty
// token leaves the token header out altogether instead of sending it empty.
std::string Head(const std::string& path, const std::string& token, std::size_t length)
{
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
           (token.empty() ? std::string() : "Vantu-Access-Token: " + token + "\r\n") +
           "Content-Length: " + std::to_string(length) + "\r\n\r\n";
}

// Nested(2) gives "[[]]". It is text, so a very deep value can be spliced into a body without
// building a json tree first.
std::string Nested(std::size_t depth)
{
    return std::string(depth, '[') + std::string(depth, ']');
}

// gtest builds a new fixture for each test, so each one has its own server and database: operation
// ids start again at 1 and HardCoin at 100.
class GameServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_server = std::make_unique<GameServer>(Options());
        // A fatal failure in SetUp keeps the test body from running, so the tests can take a
        // started server for granted.
        ASSERT_GT(m_server->Start(), 0);
        m_token = m_server->GetTokens().Issue("player-1", NOW + 60'000);
    }

    // Uses a client of its own for each call, so it can wait on one thread while another client
    // talks to the server. The result is false when no answer came and must be tested before it is
    // dereferenced.
    httplib::Result Post(const std::string& path, const json& body, const std::string& token)
    {
        httplib::Client client(m_server->GetBaseUrl());
        return client.Post(path.c_str(), {{"Vantu-Access-Token", token}}, body.dump(), "application/json");
    }

    // With no operations this reads the player's state without changing its items. A missing
    // answer gives a null json and an unreadable body a discarded one; neither throws, so the
    // failure is reported by the expectations.
    json Sync(const std::vector<json>& operations, const std::string& path = "/operation/apply")
    {
        const httplib::Result result =
            Post(path, {{"configSignature", "s"}, {"nickname", "n"}, {"operations", operations}}, m_token);
        EXPECT_TRUE(result);
        EXPECT_EQ(result ? result->status : 0, 200);
        return result ? json::parse(result->body, nullptr, false) : json();
    }

    // Each entry of the array is spent on one player request: after a single scripted fault, the
    // next Sync is answered normally.
    void Script(const json& faults)
    {
        httplib::Client client(m_server->GetBaseUrl());
        ASSERT_EQ(client.Post("/control/faults", faults.dump(), "application/json")->status, 200);
    }

    std::unique_ptr<GameServer> m_server;
    std::string m_token;
};

TEST_F(GameServerTest, PingAndANewPlayersFullState)
{
    httplib::Client client(m_server->GetBaseUrl());
    EXPECT_EQ(client.Get("/ping")->body, "ok");

    // A login without operations is enough to create the player from startingInventoryItems.
    // Nothing has been applied yet, hence the last operation id of 0.
    const json state = Sync({}, "/login");
    EXPECT_EQ(state["lastOperationId"], 0);
    EXPECT_EQ(Count(state, "HardCoin"), 100);
    EXPECT_EQ(state["profile"]["id"], "player-1");
    EXPECT_EQ(state["serverTime"], NOW);
    // Only the presence of these members is checked, not what they hold.
    for (const char* member : {"statistics", "userData", "sovraPeakEvents", "levelCollectionEvents", "tolberEvents",
                               "zippetEvents", "specialEvents", "winStreakEvents"})
    {
        EXPECT_TRUE(state.contains(member)) << member;
    }
    EXPECT_TRUE(state["inventory"]["itemBundles"].is_array());
}

TEST_F(GameServerTest, OnlyTheKeysUnexpiredTokensPass)
{
    const gameserver::AccessTokens other("another key");
    // The replacement depends on the last character, so the result always differs: a token ending
    // in A gets BB, any other gets AA. A fixed AA would leave a token that already ended that way
    // valid.
    const std::string tampered = m_token.substr(0, m_token.size() - 2) + (m_token.back() == 'A' ? "BB" : "AA");
    // In order: no token, a malformed one, one signed with another key, one that expires exactly
    // at NOW, and one with a changed end. The fourth marks the boundary: the moment of expiry
    // already counts as expired.
    for (const std::string& token : {std::string(), std::string("rv1.x.y"), other.Issue("player-1", NOW + 60'000),
                                     m_server->GetTokens().Issue("player-1", NOW), tampered})
    {
        const httplib::Result result = Post("/login", {{"operations", json::array()}}, token);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 401) << token;
    }
}

TEST_F(GameServerTest, AppliesInIdOrderSkipsKnownIdsAndStopsAtARefusal)
{
    // Sent as 2 then 1, but applied as 1 then 2. If 2 went first, 1 would look like a known id and
    // be skipped, leaving 105 instead of 100 + 10 + 5 = 115.
    json state = Sync({Deposit(2, 5), Deposit(1, 10)});
    EXPECT_EQ(state["lastOperationId"], 2);
    EXPECT_EQ(Count(state, "HardCoin"), 115);

    // 1 and 2 again (a resend after a lost answer) change nothing; 4 cannot be paid and stops 5.
    state = Sync({Deposit(1, 10), Deposit(2, 5), Withdraw(3, 15), Withdraw(4, 1000), Deposit(5, 1)});
    // 115 - 15 = 100. Operation 5 could have been applied by itself, which would show as 101, but
    // it waits behind the refused 4, so the last id stays at 3 and no gap is hidden from the
    // client.
    EXPECT_EQ(state["lastOperationId"], 3);
    EXPECT_EQ(Count(state, "HardCoin"), 100);
}

TEST_F(GameServerTest, RejectsBodiesThatAreNoOperationRequest)
{
    // The bodies fail at successive depths: not JSON, not an object, operations not an array, and
    // an operation without an id.
    for (const std::string& body : {std::string("not json"), std::string("[]"), std::string(R"({"operations": 3})"),
                                    std::string(R"({"operations": [{"type": "InventoryDeposit"}]})")})
    {
        // Post takes a json value and dumps it, so it can't send broken text; these bodies go
        // through a client of their own.
        httplib::Client client(m_server->GetBaseUrl());
        const httplib::Result result =
            client.Post("/operation/apply", {{"Vantu-Access-Token", m_token}}, body, "application/json");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400) << body;
    }
}

TEST_F(GameServerTest, ProfileSetsTheNickname)
{
    const httplib::Result result = Post("/player/profile", {{"nickname", "Mira"}, {"emblem", ""}}, m_token);
    ASSERT_TRUE(result);
    EXPECT_EQ(json::parse(result->body)["profile"]["nickname"], "Mira");
    // Reading again shows that the name was stored and not just echoed. Sync itself sends the
    // nickname "n", so this also shows that an operation request leaves the stored name alone.
    EXPECT_EQ(Sync({})["profile"]["nickname"], "Mira");
}

TEST_F(GameServerTest, ScriptedFaults)
{
    // One scripted fault with the answer it must produce. An empty check means that the status
    // alone is compared.
    struct Case
    {
        json fault;
        int status; // 0: no answer at all
        std::function<void(const std::string& body)> check;
    };
    const Case cases[] = {
        {{{"status", 503}}, 503, {}},
        {{{"body", "garbage"}},
         200,
         [](const std::string& body) { EXPECT_TRUE(json::parse(body, nullptr, false).is_discarded()); }},
        {{{"body", "empty"}}, 200, [](const std::string& body) { EXPECT_TRUE(body.empty()); }},
        {{{"drop", true}}, 0, {}},
        {{{"omit", {"profile", "inventory.items"}}},
         200,
         [](const std::string& body) {
             // A dotted path in omit removes only the nested member: items is gone from inventory,
             // while its neighbour itemBundles stays.
             const json state = json::parse(body);
             EXPECT_FALSE(state.contains("profile"));
             EXPECT_FALSE(state["inventory"].contains("items"));
             EXPECT_TRUE(state["inventory"].contains("itemBundles"));
         }},
        {{{"lastOperationId", 99}},
         200,
         [](const std::string& body) { EXPECT_EQ(json::parse(body)["lastOperationId"], 99); }},
    };
    int id = 0;
    for (const Case& c : cases)
    {
        // Scripted right before the request it is meant for, so each fault meets exactly one
        // deposit.
        Script(json::array({c.fault}));
        // The id moves on even after the 503, which applied nothing. The next deposit therefore
        // leaves a gap after the last applied id, and the server accepts that.
        const httplib::Result result = Post("/operation/apply", {{"operations", {Deposit(++id, 1)}}}, m_token);
        // An answer must be there exactly when the case expects a status; the dropped connection
        // gives a false result. Being fatal, a mismatch stops the test before later counts are
        // compared.
        ASSERT_EQ(static_cast<bool>(result), c.status != 0) << c.fault;
        if (result)
        {
            EXPECT_EQ(result->status, c.status) << c.fault;
            if (c.check)
            {
                c.check(result->body);
            }
        }
    }
    // The 5xx applied nothing; every other fault came after the commit.
    const json state = Sync({});
    // Six cases leave id at 6. Five of the six deposits were applied, so the count is 100 + 6 - 1
    // = 105. The 99 announced by the last fault was only in that answer; had it been stored, it
    // would show here.
    EXPECT_EQ(state["lastOperationId"], id);
    EXPECT_EQ(Count(state, "HardCoin"), 100 + id - 1);

    httplib::Client client(m_server->GetBaseUrl());
    const json log = json::parse(client.Get("/control/log")->body);
    // Six posts and the final Sync make seven entries. The calls to /control/faults between them
    // are not in the log.
    EXPECT_EQ(log.size(), std::size(cases) + 1);
    EXPECT_EQ(log[0]["path"], "/operation/apply");
}

TEST_F(GameServerTest, ARefusedOperationStopsTheRun)
{
    Script(json::array({{{"refuse", true}}}));
    // The refusal doesn't use up the id: the same operation is sent again and then applied.
    EXPECT_EQ(Sync({Deposit(1, 1)})["lastOperationId"], 0);
    EXPECT_EQ(Sync({Deposit(1, 1)})["lastOperationId"], 1);
}

TEST_F(GameServerTest, AHeldAnswerIsCommittedBeforeItGoesOut)
{
    Script(json::array({{{"hold", true}}}));
    // Needs its own thread, because Post doesn't return until the held answer is released.
    std::thread sender([&] { Post("/operation/apply", {{"operations", {Deposit(1, 7)}}}, m_token); });
    httplib::Client client(m_server->GetBaseUrl());
    // Waits until the server reports one held answer. Reading the store any sooner could race with
    // the request, which may not have arrived yet.
    while (client.Get("/control/held")->body != "1")
    {
        std::this_thread::yield();
    }
    // Read straight from the store while the sender is still waiting, which proves the order:
    // commit first, answer second.
    PlayerRecord stored;
    ASSERT_TRUE(m_server->GetStore().Find("player-1", stored));
    EXPECT_EQ(stored.lastOperationId, 1);
    // Must come before the join, which otherwise would wait for a sender that is itself waiting
    // for this release.
    client.Post("/control/release", "", "text/plain");
    sender.join();
}

TEST_F(GameServerTest, AQueuedGiftJoinsTheNextAnswerAndItsClaimPaysOnce)
{
    Sync({}, "/login");
    httplib::Client client(m_server->GetBaseUrl());
    const std::string gift = R"({"account": "player-1", "id": "g1", "message": {"messageType": 4},
                                 "items": [{"type": "Currency", "id": "HardCoin", "amount": 25}]})";
    ASSERT_EQ(client.Post("/control/gift", gift, "application/json")->status, 200);
    // Queued twice (a resent control call), it is held once.
    ASSERT_EQ(client.Post("/control/gift", gift, "application/json")->status, 200);
    // An items member that is not an array is refused, and the bundle count below shows that
    // nothing was queued for it.
    EXPECT_EQ(client.Post("/control/gift", "{\"items\": 3}", "application/json")->status, 400);

    json state = Sync({});
    ASSERT_EQ(state["inventory"]["itemBundles"].size(), 1u);
    // A reference into state, so it may be used only until state is assigned again further down.
    const json& bundle = state["inventory"]["itemBundles"][0];
    EXPECT_EQ(bundle["id"], "g1");
    EXPECT_EQ(bundle["source"], "Gift");
    // The gift's message was sent as an object but arrives as a string holding JSON text, so it
    // has to be parsed a second time.
    EXPECT_EQ(json::parse(bundle["message"].get<std::string>())["messageType"], 4);
    EXPECT_EQ(m_server->GetGifts().Size(), 0u);

    // The claim moves the gift's 25 into the inventory: 100 + 25 = 125.
    state = Sync({Operation(1, "ClaimBundle", {{"bundleId", "g1"}})});
    EXPECT_EQ(Count(state, "HardCoin"), 125);
    // The two claims fail to pay for different reasons. Id 1 is already applied and is skipped; id
    // 2 is new, but its bundle no longer exists.
    state =
        Sync({Operation(1, "ClaimBundle", {{"bundleId", "g1"}}), Operation(2, "ClaimBundle", {{"bundleId", "g1"}})});
    EXPECT_EQ(Count(state, "HardCoin"), 125);
    EXPECT_TRUE(state["inventory"]["itemBundles"].empty());
}

TEST(GameServerGiftTest, GiftsWaitForTheirPlayerAndTheWelcomeGiftComesWithTheFirstLoginOnly)
{
    GameServerOptions options = Options();
    std::string error;
    // Read returns an optional that is dereferenced at once, so the text has to be a valid gift.
    options.welcomeGift = gameserver::Gift::Read(R"({"message": "", "items": [{"type": "Currency", "id": "HardCoin",
                                                     "amount": 5}]})",
                                                 &error)
                              ->bundle;
    // This gift names an account and waits for it; the next one names none and goes to whichever
    // player comes first.
    options.gifts.push_back(*gameserver::Gift::Read(R"({"account": "other", "items": []})", &error));
    options.gifts.push_back(*gameserver::Gift::Read(R"({"items": []})", &error));
    GameServer server(std::move(options));
    PlayerRecord player;
    player.accountId = "player-1";
    // Called directly, before the server starts, so the gift for anyone is already gone when "new"
    // logs in. Otherwise that player would have two bundles below.
    server.GetGifts().DeliverTo(player);
    ASSERT_EQ(player.bundles.size(), 1u) << "the gift for anyone, not the other's";
    // A gift read without an id gets a generated one that starts with "gift-".
    EXPECT_EQ(player.bundles[0].id.rfind("gift-", 0), 0u);
    EXPECT_EQ(server.GetGifts().Size(), 1u);

    ASSERT_GT(server.Start(), 0);
    const std::string token = server.GetTokens().Issue("new", NOW + 60'000);
    httplib::Client client(server.GetBaseUrl());
    // The second login still shows one bundle: the unclaimed welcome gift from the first, not
    // another one beside it.
    for (int login = 0; login < 2; ++login)
    {
        const json state = json::parse(
            client.Post("/login", {{"Vantu-Access-Token", token}}, R"({"operations": []})", "application/json")->body);
        ASSERT_EQ(state["inventory"]["itemBundles"].size(), 1u);
        EXPECT_EQ(state["inventory"]["itemBundles"][0]["id"], "welcome");
    }
}

TEST(GameServerGiftTest, ReadsOnlyWellFormedGifts)
{
    // An empty item list is allowed, and a message may be a string or an object. Each item needs a
    // type, an id and an amount of at least 1. The amount 4294967296 is 2^32, which would turn
    // into 0 if it were cut to 32 bits before the check.
    const struct
    {
        const char* text;
        bool read;
    } cases[] = {
        {R"({"items": []})", true},
        {R"({"account": "a", "id": "x", "message": "m", "items": [{"type": "T", "id": "I", "amount": 1}]})", true},
        {R"({"message": {"title": []}, "items": []})", true},
        {"[]", false},
        {"not json", false},
        {R"({})", false},
        {R"({"account": 3, "items": []})", false},
        {R"({"message": 3, "items": []})", false},
        {R"({"items": [{"type": "T", "id": "I", "amount": 0}]})", false},
        {R"({"items": [{"type": "T", "id": "I", "amount": 4294967296}]})", false},
        {R"({"items": [{"type": "T", "amount": 1}]})", false},
        {R"({"items": [3]})", false},
    };
    for (const auto& c : cases)
    {
        std::string error;
        const std::optional<gameserver::Gift> gift = gameserver::Gift::Read(c.text, &error);
        EXPECT_EQ(gift.has_value(), c.read) << c.text;
        // The error text must be filled exactly when reading fails. It is declared inside the loop
        // so that no text is left over from the case before.
        EXPECT_EQ(error.empty(), c.read) << c.text;
        if (gift)
        {
            EXPECT_EQ(gift->bundle.source, "Gift");
        }
    }
    std::string error;
    // An object message is stored as compact JSON text, so the space after the colon is gone.
    EXPECT_EQ(gameserver::Gift::Read(R"({"message": {"a": 1}, "items": []})", &error)->bundle.message, R"({"a":1})");
}

TEST_F(GameServerTest, HostileRequestsChangeNothingAndLeaveTheServerAnswering)
{
    // Uses up id 1 and brings the count to 105, so that the requests below can use id 2 as a new
    // operation.
    ASSERT_EQ(Count(Sync({Deposit(1, 5)}), "HardCoin"), 105);
    // The explicit length of 10 keeps the NUL and the x. Without it the string would end at the
    // NUL and the token would be for player-1 itself.
    const std::string nulAccount = m_server->GetTokens().Issue(std::string("player-1\0x", 10), NOW + 60'000);
    json eightThousand = json::array();
    // Ids 2 to 8001 make 8,000 operations, each adding one coin.
    for (int id = 2; id <= 8001; ++id)
    {
        eightThousand.push_back(Deposit(id, 1));
    }
    const std::string deepOperation =
        R"({"operations": [{"id": 2, "type": "SetUserValue", "data": )" + Nested(100'000) + "}]}";
    // One request with its expected answer. Without a change function the stored record of
    // player-1 must be the same after the request as before it, even when the status is 200.
    struct Case
    {
        const char* name;
        std::string path;
        std::string body;
        std::string token;
        int status;
        std::string code;          // the answer's body; empty for a player state
        std::size_t announced = 0; // a length announced and never sent
        std::function<void(PlayerRecord&)> change = {};
    };
    // The cases run in order on one player record. Id 4294967297 would become 1 if cut to 32 bits
    // and pass as a known operation, so it has to be refused instead. The oversized deposit is
    // answered with 200 and an unchanged state: its request is well formed, but the operation is
    // refused. The 8,000 operations come last because they alone move player-1 on.
    const Case cases[] = {
        {"deep operation", "/operation/apply", deepOperation, m_token, 400, "bad-json"},
        {"deep emblem", "/player/profile", R"({"nickname": "n", "emblem": )" + Nested(100'000) + "}", m_token, 400,
         "bad-json"},
        {"2 MB without a token", "/operation/apply", "", "", 413, "body-too-large", 2 * 1024 * 1024},
        {"non-string type", "/operation/apply", R"({"operations": [{"id": 2, "type": 7}]})", m_token, 400,
         "bad-operation-type"},
        {"id 2^32 + 1", "/operation/apply", json{{"operations", {Deposit(4294967297LL, 1)}}}.dump(), m_token, 400,
         "bad-operation-id"},
        {"deposit past 32 bits", "/operation/apply", json{{"operations", {Deposit(2, 2147483648LL)}}}.dump(), m_token,
         200, ""},
        {"3 MB nickname", "/player/profile", json{{"nickname", std::string(3'000'000, 'n')}}.dump(), m_token, 413,
         "body-too-large"},
        {"long nickname", "/player/profile", json{{"nickname", std::string(65, 'n')}}.dump(), m_token, 400,
         "bad-nickname"},
        {"NUL in a nickname", "/player/profile", json{{"nickname", std::string("Mi\0ra", 5)}}.dump(), m_token, 400,
         "bad-nickname"},
        {"NUL in the account", "/operation/apply", json{{"operations", {Deposit(2, 1)}}}.dump(), nulAccount, 200, ""},
        {"8,000 operations", "/operation/apply", json{{"operations", eightThousand}}.dump(), m_token, 200, "", 0,
         [](PlayerRecord& player) {
             player.AddCount("Currency", "HardCoin", 8000);
             player.lastOperationId = 8001;
         }},
    };
    for (const Case& c : cases)
    {
        PlayerRecord expected;
        // Taken fresh before each request, so a case is compared with the state it started from
        // and not with the first one.
        ASSERT_TRUE(m_server->GetStore().Find("player-1", expected));
        if (c.change)
        {
            c.change(expected);
        }
        RawConnection connection(m_server->GetPort());
        const bool sent =
            connection.TrySend(Head(c.path, c.token, c.announced != 0 ? c.announced : c.body.size()) + c.body);
        // A body that is too large may be refused before all of it has been written, so an
        // incomplete send is accepted for 413 only.
        EXPECT_TRUE(sent || c.status == 413) << c.name;
        const RawAnswer answer = ParseAnswer(connection.ReadAll());
        EXPECT_EQ(answer.status, c.status) << c.name;
        if (!c.code.empty())
        {
            EXPECT_EQ(answer.body, c.code) << c.name;
        }
        else
        {
            // Parsing without exceptions yields a discarded value for a bad body, which contains
            // nothing, so the check fails cleanly instead of throwing.
            EXPECT_TRUE(json::parse(answer.body, nullptr, false).contains("lastOperationId")) << c.name;
        }
        httplib::Client client(m_server->GetBaseUrl());
        const httplib::Result ping = client.Get("/ping");
        EXPECT_TRUE(ping && ping->body == "ok") << c.name;
        PlayerRecord stored;
        ASSERT_TRUE(m_server->GetStore().Find("player-1", stored));
        // Comparing the whole record as JSON also catches changes outside the counts, such as the
        // nickname or the bundles.
        EXPECT_EQ(stored.ToJson(), expected.ToJson()) << c.name;
    }
    PlayerRecord other;
    // The deposit made with the NUL account's token landed under the full name, NUL included, and
    // not on player-1.
    ASSERT_TRUE(m_server->GetStore().Find(std::string("player-1\0x", 10), other));
    EXPECT_EQ(other.lastOperationId, 2);
}

TEST(GameServerLimitsTest, TricklingConnectionsLeaveOthersAnswered)
{
    GameServerOptions options = Options();
    // Far longer than the test runs, so no slow connection ends by its deadline and the refusals
    // counted below come from the cap alone.
    options.limits.deadline = std::chrono::minutes(10);
    options.limits.connectionsPerAddress = 8;
    GameServer server(std::move(options));
    ASSERT_GT(server.Start(), 0);
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 20; ++i)
    {
        slow.push_back(std::make_unique<RawConnection>(server.GetPort(), "127.0.0.2"));
        // Stops in the middle of a header name, so the server can't answer and has to keep waiting
        // for the rest.
        slow.back()->Send("POST /login HTTP/1.1\r\nContent-Le");
    }
    httplib::Client client(server.GetBaseUrl());
    // One second each, so a server tied up by the slow connections shows as a failed ping and not
    // as a long wait.
    client.set_connection_timeout(1);
    client.set_read_timeout(1);
    const httplib::Result ping = client.Get("/ping");
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->body, "ok");
    // Connections are taken in their order, so the twelve past the cap were refused before the ping.
    int refused = 0;
    for (const auto& connection : slow)
    {
        // Reads without waiting, since the accepted connections have nothing to say. Those give an
        // empty text and status 0; the other 20 - 8 = 12 hold a 503.
        refused += ParseAnswer(connection->ReadArrived()).status == 503 ? 1 : 0;
    }
    EXPECT_EQ(refused, 12);
}

TEST(GameServerLimitsTest, AConnectionUnansweredAtItsDeadlineIsClosed)
{
    GameServerOptions options = Options();
    options.limits.deadline = std::chrono::milliseconds(50);
    GameServer server(std::move(options));
    ASSERT_GT(server.Start(), 0);
    // The first text breaks off inside the request line, the second has a full head but only one
    // of its ten body bytes. The deadline has to cover both waits.
    for (const std::string& partial : {std::string("GET /pi"), Head("/login", "", 10) + "{"})
    {
        RawConnection connection(server.GetPort());
        connection.Send(partial);
        EXPECT_EQ(ParseAnswer(connection.ReadAll()).status, 408) << partial;
    }
}

TEST(GameServerLimitsTest, TwoServersOnOneDatabaseBothAnswer)
{
    // Declared before the servers and so destroyed after them, which keeps the folder in place
    // while they still use the database.
    support::TempFolder folder;
    const std::string database = (folder / "players.db").string();
    GameServer first(Options(database));
    GameServer second(Options(database));
    ASSERT_GT(first.Start(), 0);
    ASSERT_GT(second.Start(), 0);
    // Runs twenty deposits for one account. Each thread passes its own vector, so no lock is
    // needed, and results are collected here to be compared later on the main thread.
    auto syncs = [](GameServer& server, const std::string& account, std::vector<int>& statuses) {
        httplib::Client client(server.GetBaseUrl());
        const std::string token = server.GetTokens().Issue(account, NOW + 60'000);
        for (int id = 1; id <= 20; ++id)
        {
            const httplib::Result result =
                client.Post("/operation/apply", {{"Vantu-Access-Token", token}},
                            json{{"operations", {Deposit(id, 1)}}}.dump(), "application/json");
            statuses.push_back(result ? result->status : 0);
        }
    };
    std::vector<int> firstStatuses;
    std::vector<int> secondStatuses;
    // The second server works at the same moment as the first, so both write to the one database
    // file at once. The vectors may be read only after the join.
    std::thread other([&] { syncs(second, "b", secondStatuses); });
    syncs(first, "a", firstStatuses);
    other.join();
    // The vector holds twenty times the value 200, so a single busy or missing answer makes the
    // comparison fail.
    EXPECT_EQ(firstStatuses, std::vector<int>(20, 200));
    EXPECT_EQ(secondStatuses, std::vector<int>(20, 200));
}

TEST(GameServerStoreTest, StateSurvivesARestart)
{
    support::TempFolder folder;
    const std::string database = (folder / "players.db").string();
    {
        // The inner scope ends this server before the next one opens the same file. It is never
        // started: the store works without the HTTP side.
        GameServer server(Options(database));
        server.GetStore().Change("p", [](PlayerRecord& player, bool isNew) {
            EXPECT_TRUE(isNew);
            player.lastOperationId = 4;
            player.AddCount("Currency", "HardCoin", 3);
        });
    }
    GameServer server(Options(database));
    PlayerRecord player;
    ASSERT_TRUE(server.GetStore().Find("p", player));
    EXPECT_EQ(player.lastOperationId, 4);
    EXPECT_EQ(player.FindStack("Currency", "HardCoin")->amount, 3);
}

TEST(OperationRulesTest, KindsChangeTheRecordAsTheClientDoes)
{
    const gameserver::ServerConfig config = Options().config;
    // The coins, saga and xp are the values after the operation; a refused one must leave 100, 15
    // and 0.
    struct Case
    {
        json operation;
        bool applied;
        int coins;
        int saga;
        int xp;
    };
    // The purchase costs 60, so 100 becomes 40. With SagaLevel at 15, level 12 is accepted as a
    // replay without effect, 15 and 16 move on to 16 and 17 and pay 50 xp, and 17 is too far
    // ahead. A negative deposit counts as applied but changes nothing, and a deposit of INT_MAX on
    // top of 100 stops at INT_MAX.
    const Case cases[] = {
        {Withdraw(1, 0), true, 100, 15, 0},
        {Withdraw(1, 101), false, 100, 15, 0},
        {Deposit(1, -5), true, 100, 15, 0},
        {Operation(1, "InventoryPurchase", {{"productId", "lives"}}), true, 40, 15, 0},
        {Operation(1, "InventoryPurchase", {{"productId", "nothing"}}), false, 100, 15, 0},
        {Operation(1, "SagaLevel", {{"level", 12}}), true, 100, 15, 0},
        {Operation(1, "SagaLevel", {{"level", 15}}), true, 100, 16, 50},
        {Operation(1, "SagaLevel", {{"level", 16}}), true, 100, 17, 50},
        {Operation(1, "SagaLevel", {{"level", 17}}), false, 100, 15, 0},
        {Operation(1, "SagaLevel", {{"level", INT_MAX}}), false, 100, 15, 0},
        {Deposit(1, 2147483648LL), false, 100, 15, 0},
        {Deposit(1, INT_MAX), true, INT_MAX, 15, 0},
        {Withdraw(1, -2147483649LL), false, 100, 15, 0},
        {Operation(1, "InventoryDeposit", {{"itemType", 3}, {"itemId", "HardCoin"}, {"amount", 1}}), false, 100, 15, 0},
        {Operation(1, "ClaimBundle", {{"bundleId", "none"}}), false, 100, 15, 0},
        {Operation(1, "SovraPeakLevel", {{"level", "a"}}), false, 100, 15, 0},
        {Operation(1, "InventoryDeposit", {{"itemType", "Currency"}, {"itemId", "HardCoin"}, {"amount", "x"}}), false,
         100, 15, 0},
    };
    for (const Case& c : cases)
    {
        PlayerRecord player;
        player.items = {{"Currency", "HardCoin", 100}, {"Progress", "SagaLevel", 15}};
        EXPECT_EQ(OperationRules::Apply(player, c.operation, config), c.applied) << c.operation;
        EXPECT_EQ(player.FindStack("Currency", "HardCoin")->amount, c.coins) << c.operation;
        EXPECT_EQ(player.FindStack("Progress", "SagaLevel")->amount, c.saga) << c.operation;
        // The PlayerXP stack doesn't exist until xp is earned, so a null pointer counts as 0.
        const ItemStack* xp = player.FindStack("Progress", "PlayerXP");
        EXPECT_EQ(xp != nullptr ? xp->amount : 0, c.xp) << c.operation;
    }
}

TEST(OperationRulesTest, ClaimsAVideoRewardOnceAndWritesUserData)
{
    PlayerRecord player;
    gameserver::ServerConfig config;
    // The index equals the operation's id, which the rules demand of a video reward.
    const json reward = Operation(3, "VideoAdReward", {{"placement", "chest"}, {"index", 3}});
    EXPECT_FALSE(OperationRules::Apply(player, reward, config)) << "no video chest to draw from";
    config.videoChest = {{0, {"PowerUp", "Hammer", 1}}, {2, {"Currency", "HardCoin", 20}}};
    EXPECT_TRUE(OperationRules::Apply(player, reward, config));
    EXPECT_FALSE(OperationRules::Apply(player, reward, config)) << "an index is drawn once";
    // The reward is not paid at once: it waits as a bundle until a claim takes it.
    ASSERT_EQ(player.bundles.size(), 1u);
    EXPECT_FALSE(
        OperationRules::Apply(player, Operation(6, "VideoAdReward", {{"placement", "chest"}, {"index", 7}}), config))
        << "an index that is not the operation's id";
    // Set by hand so that id 8 counts as already applied; its index matches the id, so only that
    // can be the reason for the refusal.
    player.lastOperationId = 8;
    EXPECT_FALSE(
        OperationRules::Apply(player, Operation(8, "VideoAdReward", {{"placement", "chest"}, {"index", 8}}), config))
        << "an index an applied operation had";
    EXPECT_EQ(player.bundles[0].id, "videoad-3");
    // Accepted although id 4 lies below the last applied id of 8: for a claim, Apply doesn't look
    // at the order of ids, which the server's request handling keeps.
    EXPECT_TRUE(OperationRules::Apply(player, Operation(4, "ClaimBundle", {{"bundleId", "videoad-3"}}), config));
    EXPECT_TRUE(player.bundles.empty());
    // The player started without any items, so the claim itself created this stack.
    EXPECT_EQ(player.FindStack("Currency", "HardCoin")->amount, 20);
    EXPECT_TRUE(OperationRules::Apply(player, Operation(5, "SetUserValue", {{"data", {{"k", "v"}}}}), config));
    EXPECT_EQ(player.userData.at("k"), "v");
}

TEST(OperationRulesTest, CountsStopAtTheClientsMaximum)
{
    PlayerRecord player;
    player.items = {{"Currency", "HardCoin", INT_MAX - 1}};
    // INT_MAX - 1 + 5 would overflow an int. The sum is capped, and the operation still counts as
    // applied.
    EXPECT_TRUE(OperationRules::Apply(player, Deposit(1, 5), {}));
    EXPECT_EQ(player.FindStack("Currency", "HardCoin")->amount, INT_MAX);
}

TEST(BoundedJsonTest, RefusesTextsNestedPastTheLimit)
{
    struct Case
    {
        std::string text;
        bool within;
    };
    // Arrays and objects both add a level, even when empty. Brackets inside strings don't count,
    // and an escaped quote doesn't end the string. In the sixth text the escaped backslash does
    // end it, so the brackets behind it count and reach depth 3. Closing brackets without a
    // partner don't upset the count.
    const Case cases[] = {
        {"[[1]]", true},
        {"[[[1]]]", false},
        {R"({"a": {"b": 1}})", true},
        {R"({"a": {"b": {}}})", false},
        {R"(["[[[[", "\"[[[["])", true},
        {R"(["\\", [[1]]])", false},
        {"]]]]]][[", true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(gameserver::BoundedJson::WithinDepth(c.text, 2), c.within) << c.text;
        // Within the limit is not the same as valid: "]]]]]][[" passes the depth check, but Parse
        // still discards it as broken JSON.
        EXPECT_EQ(gameserver::BoundedJson::Parse(c.text, 2).is_discarded(),
                  !c.within || json::parse(c.text, nullptr, false).is_discarded())
            << c.text;
    }
}

TEST(HttpRequestTest, ParsesOnlyWellFormedHeads)
{
    struct Case
    {
        std::string head;
        bool parsed;
        std::string path;
    };
    // Heads are given without the closing blank line. The path loses its query, and a repeated
    // Content-Length is accepted only when both values agree. In the control character case, \x01b
    // is a single escape, since a hex escape takes every hex digit after it. The NUL case needs an
    // explicit length, or the string would end at the NUL.
    const Case cases[] = {
        {"GET /ping HTTP/1.1\r\nHost: x", true, "/ping"},
        {"POST /login?x=1 HTTP/1.0\r\nContent-Length: 3\r\nContent-Length: 3", true, "/login"},
        {"POST /login HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 4", false, ""},
        {"GET /ping HTTP/2.0", false, ""},
        {"GET ping HTTP/1.1", false, ""},
        {"GET  /ping HTTP/1.1", false, ""},
        {"GET /ping HTTP/1.1\r\n folded", false, ""},
        {"GET /ping HTTP/1.1\r\nX: a\x01b", false, ""},
        {std::string("GET /ping HTTP/1.1\r\nX: a\0b", 27), false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases)
    {
        const std::optional<gameserver::HttpRequest> request = gameserver::HttpRequest::ParseHead(c.head);
        EXPECT_EQ(request.has_value(), c.parsed) << c.head;
        if (request)
        {
            EXPECT_EQ(request->path, c.path) << c.head;
        }
    }
    // Here -1 means "no usable length" and not a value: the text "-1" is refused like "1e3" and
    // the empty text. The last number is larger than a long long can hold.
    const auto lengths = {
        std::pair<std::string, long long>{"12", 12}, {"-1", -1}, {"1e3", -1}, {"", -1}, {"9999999999999999999", -1}};
    for (const auto& [text, value] : lengths)
    {
        gameserver::HttpRequest request;
        // Filled in directly, without ParseHead, so the name must be in the lower case that
        // ContentLength looks for.
        request.headers["content-length"] = text;
        EXPECT_EQ(request.ContentLength(), value) << text;
    }
}

} // namespace
