#include <gtest/gtest.h>

#include "BackendTestSupport.h"
#include "meta/EconomyFixture.h"

namespace
{
using gameserver::PlayerRecord;
using nlohmann::json;
using Status = ClientOperationManager::PlayerResponseStatus;
using TamselMeta::ItemType;

constexpr const char* ACCOUNT = "account-1";

gameserver::ServerConfig FirstRunConfig()
{
    // The client's own first-run inventory, so that a new player looks the same on both sides.
    gameserver::ServerConfig config;
    config.startingInventory = {{"Currency", "HardCoin", 200}, {"PowerUp", "CherryBomb", 1},
                                {"PowerUp", "Hammer", 1},      {"PowerUp", "Shuffle", 1},
                                {"Progress", "SagaLevel", 1},  {"Progress", "PlayerXP", 0}};
    return config;
}

class OperationSyncTest : public economy::test::EconomyFixture
{
protected:
    OperationSyncTest()
    {
        gameserver::GameServerOptions options;
        options.tokenKey = "sync-key";
        options.faultSwitch = true;
        options.clock = [] { return backend::test::SERVER_NOW; };
        options.config = FirstRunConfig();
        server = std::make_unique<gameserver::GameServer>(std::move(options));
        server->Start();
        login.token = server->GetTokens().Issue(ACCOUNT, backend::test::SERVER_NOW + 3'600'000);
        handler = &runtime->GetAssets().Create<Networking::ServerRequestHandler>("ServerRequestHandler");
        handler->ServerUrlOverride = server->GetBaseUrl();
        handler->LoginSource = [this] { return &login; };
        handler->ShowDebugLog = false;
        handler->RequestTimeoutSeconds = 5;
        handler->Init({});
        operations->ServerRequestHandler = handler;
        operations->PlayerNameSource = [] { return std::string("Mira"); };
    }

    ~OperationSyncTest() override { server->Stop(); }

    template <class Done>
    bool Pump(Done done)
    {
        engine::HttpClient& http = runtime->GetServer<engine::HttpClient>();
        for (int i = 0; i < 3000 && !done(); ++i)
        {
            if (http.GetActiveCount() > 0)
            {
                http.WaitForActivity(10);
            }
            Step();
        }
        return done();
    }

    /// Starts the managers and waits for the inventory's first sync.
    void Start()
    {
        ASSERT_TRUE(InitAll());
        ASSERT_TRUE(Pump([&] { return operations->SendingOperationIndex() < 0 && !Log().empty(); }));
    }

    /// One flush of the given kind, run to its end; its result.
    bool Flush(RequestType type = RequestType::Optional)
    {
        std::optional<bool> result;
        operations->Flush([&](bool ok) { result = ok; }, type);
        EXPECT_TRUE(Pump([&] { return result.has_value() && operations->SendingOperationIndex() < 0; }));
        return result.value_or(false);
    }

    void Script(const json& faults) { server->GetFaults().Append(backend::test::ServerFixture::ParseFaults(faults)); }
    json Log() const { return server->GetFaults().ReadLog(); }

    PlayerRecord Stored() const
    {
        PlayerRecord record;
        server->GetStore().Find(ACCOUNT, record);
        return record;
    }
    int StoredCount(const std::string& type, const std::string& id) const
    {
        PlayerRecord record = Stored();
        const gameserver::ItemStack* stack = record.FindStack(type, id);
        return stack != nullptr ? stack->amount : 0;
    }

    void Deposit(int coins)
    {
        ASSERT_EQ(operations->ApplyInventoryDeposit(ItemType::Currency, "HardCoin", coins), OperationResult::Succeed);
    }

    std::unique_ptr<gameserver::GameServer> server;
    backend::test::FakeServerLogin login;
    Networking::ServerRequestHandler* handler = nullptr;
};

TEST_F(OperationSyncTest, FirstSyncLogsInThenOperationsAreAcknowledged)
{
    Start();
    const json first = Log().at(0);
    EXPECT_EQ(first["path"], "/login");
    EXPECT_EQ(first["body"]["operations"], json::array());
    EXPECT_EQ(first["body"]["nickname"], "Mira");
    EXPECT_EQ(operations->LastPlayerResponse(), Status::Ok);
    EXPECT_EQ(operations->GetSystemState(), "01");

    Deposit(30);
    EXPECT_EQ(operations->CurrentSyncStatus(), ClientOperationManager::SyncStatus::Pending);
    EXPECT_TRUE(Flush());
    EXPECT_EQ(Log().back()["path"], "/operation/apply");
    EXPECT_EQ(operations->QueueSize(), 0);
    EXPECT_EQ(inventory->GetCoins(), 230);
    EXPECT_EQ(StoredCount("Currency", "HardCoin"), 230);
    EXPECT_EQ(Stored().lastOperationId, 1);
    EXPECT_EQ(operations->ServerUTCTime(), backend::test::SERVER_NOW);
}

TEST_F(OperationSyncTest, OperationsAcceptedDuringTheSendStayAndAreAppliedAgain)
{
    Start();
    for (int i = 0; i < 7; ++i)
    {
        Deposit(1);
    }
    Script(json::array({{{"hold", true}}}));
    std::optional<bool> result;
    operations->Flush([&](bool ok) { result = ok; }, RequestType::Optional);
    ASSERT_TRUE(Pump([&] { return server->GetFaults().HeldCount() == 1; }));
    EXPECT_EQ(operations->SendingOperationIndex(), 7);
    Deposit(10);
    Deposit(100);
    server->GetFaults().Release();
    ASSERT_TRUE(Pump([&] { return result.has_value(); }));

    EXPECT_TRUE(*result);
    EXPECT_EQ(operations->LastPlayerResponse(), Status::Ok);
    ASSERT_EQ(operations->QueueSize(), 2);
    EXPECT_EQ(operations->m_operations.m_operations[0]->opID, 8);
    EXPECT_EQ(StoredCount("Currency", "HardCoin"), 207);
    EXPECT_EQ(inventory->GetCoins(), 317) << "the server's 207 with 8 and 9 applied again";
    EXPECT_TRUE(Flush());
    EXPECT_EQ(StoredCount("Currency", "HardCoin"), 317);
}

TEST_F(OperationSyncTest, AServerThatKnowsMoreIdsRenumbersTheQueue)
{
    server->GetStore().Change(ACCOUNT, [](PlayerRecord& player, bool) {
        player.items = FirstRunConfig().startingInventory;
        player.lastOperationId = 40;
    });
    ASSERT_TRUE(InitAll());
    // Before the first sync: two operations under ids the server already holds.
    Deposit(5);
    Deposit(6);
    ASSERT_TRUE(Pump([&] { return Log().size() >= 2 && operations->SendingOperationIndex() < 0; }));
    EXPECT_EQ(operations->CurrentOperationIndex(), 43);
    EXPECT_EQ(operations->QueueSize(), 0);
    EXPECT_EQ(Stored().lastOperationId, 42);
    EXPECT_EQ(StoredCount("Currency", "HardCoin"), 211);
    EXPECT_EQ(inventory->GetCoins(), 211);
}

TEST_F(OperationSyncTest, AFreshInstallContinuesAfterTheServersLastId)
{
    Script(json::array({{{"lastOperationId", 40}}}));
    Start();
    EXPECT_EQ(operations->CurrentOperationIndex(), 41);
    Deposit(1);
    EXPECT_EQ(operations->m_operations.m_operations.back()->opID, 41);
}

TEST_F(OperationSyncTest, ASyncNeverLowersTheSagaLevel)
{
    Start();
    inventory->SetItemCount(ItemType::Progress, TamselMeta::ProgressItemID::SagaLevel, 23);
    server->GetStore().Change(
        ACCOUNT, [](PlayerRecord& player, bool) { player.FindStack("Progress", "SagaLevel")->amount = 20; });
    EXPECT_TRUE(Flush());
    EXPECT_EQ(inventory->GetSagaLevel(), 23);
}

TEST_F(OperationSyncTest, TwoOptionalFlushesInOneFrameSendOnce)
{
    Start();
    const std::size_t before = Log().size();
    Deposit(3);
    std::optional<bool> first;
    std::optional<bool> second;
    operations->Flush([&](bool ok) { first = ok; }, RequestType::Optional);
    operations->Flush([&](bool ok) { second = ok; }, RequestType::Optional);
    ASSERT_TRUE(Pump([&] { return first && second; }));
    EXPECT_TRUE(*first);
    EXPECT_TRUE(*second);
    EXPECT_EQ(Log().size(), before + 1);
}

TEST_F(OperationSyncTest, ARefusedOperationIsDroppedAndTheLaterOnesSentAgain)
{
    Start();
    Deposit(1);
    Deposit(2);
    Script(json::array({{{"refuse", true}}}));
    EXPECT_TRUE(Flush());
    EXPECT_EQ(operations->LastPlayerResponse(), Status::PartialReject);
    ASSERT_EQ(operations->QueueSize(), 1);
    EXPECT_EQ(operations->m_operations.m_operations[0]->opID, 2);
    EXPECT_TRUE(log->ContainsAnywhere("InventoryDeposit, id: 1"));
    EXPECT_EQ(inventory->GetCoins(), 202);
    EXPECT_TRUE(Flush());
    EXPECT_EQ(StoredCount("Currency", "HardCoin"), 202);
    EXPECT_EQ(operations->QueueSize(), 0);
}

TEST_F(OperationSyncTest, AbsentListsKeepTheLocalOnes)
{
    Start();
    userData->Set("k", "local");
    EXPECT_TRUE(Flush());
    server->GetStore().Change(ACCOUNT, [](PlayerRecord& player, bool) {
        player.userData["k"] = "server";
        player.FindStack("Currency", "HardCoin")->amount = 1;
    });
    Script(json::array({{{"omit", {"userData", "inventory.items"}}}}));
    EXPECT_TRUE(Flush());
    EXPECT_EQ(userData->GetString("k"), "local");
    EXPECT_EQ(inventory->GetCoins(), 200);
}

TEST_F(OperationSyncTest, EveryFaultThenACleanFlushLeavesBothSidesAtTheReference)
{
    Start();
    struct Case
    {
        json fault;
        bool ok;
        Status judged;
    };
    const Case cases[] = {
        {{{"status", 503}}, false, Status::Error},           {{{"body", "garbage"}}, false, Status::Invalid},
        {{{"body", "empty"}}, false, Status::Invalid},       {{{"drop", true}}, false, Status::Error},
        {{{"omit", {"inventory"}}}, false, Status::Invalid}, {{{"delayMillis", 50}}, true, Status::Ok},
    };
    int reference = 200;
    for (const Case& c : cases)
    {
        Deposit(5);
        reference += 5;
        Script(json::array({c.fault}));
        EXPECT_EQ(Flush(), c.ok) << c.fault;
        EXPECT_EQ(operations->LastPlayerResponse(), c.judged) << c.fault;
        EXPECT_TRUE(Flush()) << c.fault;
        EXPECT_EQ(operations->QueueSize(), 0) << c.fault;
        EXPECT_EQ(inventory->GetCoins(), reference) << c.fault;
        EXPECT_EQ(StoredCount("Currency", "HardCoin"), reference) << c.fault;
    }
}

} // namespace
