#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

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

constexpr std::int64_t NOW = 1'700'000'000'000;
constexpr const char* KEY = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

GameServerOptions Options(std::string database = ":memory:")
{
    GameServerOptions options;
    options.databasePath = std::move(database);
    options.tokenKey = KEY;
    options.faultSwitch = true;
    options.clock = [] { return NOW; };
    std::string error;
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

json Operation(int id, const std::string& type, json members = json::object())
{
    members["id"] = id;
    members["type"] = type;
    return members;
}

json Deposit(int id, int amount)
{
    return Operation(id, "InventoryDeposit", {{"itemType", "Currency"}, {"itemId", "HardCoin"}, {"amount", amount}});
}

json Withdraw(int id, int amount)
{
    return Operation(id, "InventoryWithdraw", {{"itemType", "Currency"}, {"itemId", "HardCoin"}, {"amount", amount}});
}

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

class GameServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_server = std::make_unique<GameServer>(Options());
        ASSERT_GT(m_server->Start(), 0);
        m_token = m_server->GetTokens().Issue("player-1", NOW + 60'000);
    }

    httplib::Result Post(const std::string& path, const json& body, const std::string& token)
    {
        httplib::Client client(m_server->GetBaseUrl());
        return client.Post(path.c_str(), {{"Vantu-Access-Token", token}}, body.dump(), "application/json");
    }

    json Sync(const std::vector<json>& operations, const std::string& path = "/operation/apply")
    {
        const httplib::Result result =
            Post(path, {{"configSignature", "s"}, {"nickname", "n"}, {"operations", operations}}, m_token);
        EXPECT_TRUE(result);
        EXPECT_EQ(result ? result->status : 0, 200);
        return result ? json::parse(result->body, nullptr, false) : json();
    }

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

    const json state = Sync({}, "/login");
    EXPECT_EQ(state["lastOperationId"], 0);
    EXPECT_EQ(Count(state, "HardCoin"), 100);
    EXPECT_EQ(state["profile"]["id"], "player-1");
    EXPECT_EQ(state["serverTime"], NOW);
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
    const std::string tampered = m_token.substr(0, m_token.size() - 2) + (m_token.back() == 'A' ? "BB" : "AA");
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
    json state = Sync({Deposit(2, 5), Deposit(1, 10)});
    EXPECT_EQ(state["lastOperationId"], 2);
    EXPECT_EQ(Count(state, "HardCoin"), 115);

    // 1 and 2 again (a resend after a lost answer) change nothing; 4 cannot be paid and stops 5.
    state = Sync({Deposit(1, 10), Deposit(2, 5), Withdraw(3, 15), Withdraw(4, 1000), Deposit(5, 1)});
    EXPECT_EQ(state["lastOperationId"], 3);
    EXPECT_EQ(Count(state, "HardCoin"), 100);
}

TEST_F(GameServerTest, RejectsBodiesThatAreNoOperationRequest)
{
    for (const std::string& body : {std::string("not json"), std::string("[]"), std::string(R"({"operations": 3})"),
                                    std::string(R"({"operations": [{"type": "InventoryDeposit"}]})")})
    {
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
    EXPECT_EQ(Sync({})["profile"]["nickname"], "Mira");
}

TEST_F(GameServerTest, ScriptedFaults)
{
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
        Script(json::array({c.fault}));
        const httplib::Result result = Post("/operation/apply", {{"operations", {Deposit(++id, 1)}}}, m_token);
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
    EXPECT_EQ(state["lastOperationId"], id);
    EXPECT_EQ(Count(state, "HardCoin"), 100 + id - 1);

    httplib::Client client(m_server->GetBaseUrl());
    const json log = json::parse(client.Get("/control/log")->body);
    EXPECT_EQ(log.size(), std::size(cases) + 1);
    EXPECT_EQ(log[0]["path"], "/operation/apply");
}

TEST_F(GameServerTest, ARefusedOperationStopsTheRun)
{
    Script(json::array({{{"refuse", true}}}));
    EXPECT_EQ(Sync({Deposit(1, 1)})["lastOperationId"], 0);
    EXPECT_EQ(Sync({Deposit(1, 1)})["lastOperationId"], 1);
}

TEST_F(GameServerTest, AHeldAnswerIsCommittedBeforeItGoesOut)
{
    Script(json::array({{{"hold", true}}}));
    std::thread sender([&] { Post("/operation/apply", {{"operations", {Deposit(1, 7)}}}, m_token); });
    httplib::Client client(m_server->GetBaseUrl());
    while (client.Get("/control/held")->body != "1")
    {
        std::this_thread::yield();
    }
    PlayerRecord stored;
    ASSERT_TRUE(m_server->GetStore().Find("player-1", stored));
    EXPECT_EQ(stored.lastOperationId, 1);
    client.Post("/control/release", "", "text/plain");
    sender.join();
}

TEST(GameServerStoreTest, StateSurvivesARestart)
{
    support::TempFolder folder;
    const std::string database = (folder / "players.db").string();
    {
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
    struct Case
    {
        json operation;
        bool applied;
        int coins;
        int saga;
        int xp;
    };
    const Case cases[] = {
        {Withdraw(1, 0), true, 100, 15, 0},
        {Withdraw(1, 101), false, 100, 15, 0},
        {Deposit(1, -5), true, 100, 15, 0},
        {Operation(1, "InventoryPurchase", {{"productId", "lives"}}), true, 40, 15, 0},
        {Operation(1, "InventoryPurchase", {{"productId", "nothing"}}), false, 100, 15, 0},
        {Operation(1, "SagaLevel", {{"level", 12}}), true, 100, 15, 0},
        {Operation(1, "SagaLevel", {{"level", 15}}), true, 100, 16, 50},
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
        const ItemStack* xp = player.FindStack("Progress", "PlayerXP");
        EXPECT_EQ(xp != nullptr ? xp->amount : 0, c.xp) << c.operation;
    }
}

TEST(OperationRulesTest, ClaimsAVideoRewardOnceAndWritesUserData)
{
    PlayerRecord player;
    gameserver::ServerConfig config;
    const json reward = Operation(3, "VideoAdReward", {{"placement", "chest"}, {"index", 3}});
    EXPECT_FALSE(OperationRules::Apply(player, reward, config)) << "no video chest to draw from";
    config.videoChest = {{0, {"PowerUp", "Hammer", 1}}, {2, {"Currency", "HardCoin", 20}}};
    EXPECT_TRUE(OperationRules::Apply(player, reward, config));
    EXPECT_FALSE(OperationRules::Apply(player, reward, config)) << "an index is drawn once";
    ASSERT_EQ(player.bundles.size(), 1u);
    EXPECT_EQ(player.bundles[0].id, "videoad-3");
    EXPECT_TRUE(OperationRules::Apply(player, Operation(4, "ClaimBundle", {{"bundleId", "videoad-3"}}), config));
    EXPECT_TRUE(player.bundles.empty());
    EXPECT_EQ(player.FindStack("Currency", "HardCoin")->amount, 20);
    EXPECT_TRUE(OperationRules::Apply(player, Operation(5, "SetUserValue", {{"data", {{"k", "v"}}}}), config));
    EXPECT_EQ(player.userData.at("k"), "v");
}

} // namespace
