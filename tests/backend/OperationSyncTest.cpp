/*
 * Plays the client's operation queue against a game server object in the same process and compares
 * the queue, the local inventory and the server's stored record. A deposit is applied locally at
 * once and queued under a rising id; a flush sends the queue, and the answer supplies the new
 * local state, on which operations it does not cover are applied again. Script bends a coming
 * answer, Pump steps frames while a request is under way, and Log shows what the server received.
 * After a Restart, Wire must come before Start, because the request handler belongs to the run.
 */
#include <climits>
#include <random>

#include <gtest/gtest.h>

#include "BackendTestSupport.h"
#include "engine/ui/InputField.h"
#include "meta/EconomyFixture.h"
#include "meta/PlayerName.h"
#include "screens/main_road/EditProfilePopup.h"

namespace
{
using gameserver::PlayerRecord;
using nlohmann::json;
using Status = ClientOperationManager::PlayerResponseStatus;
using TamselMeta::ItemType;

constexpr const char* ACCOUNT = "account-1";

/// What the stand-in serves of the client's own configuration: first-run inventory, products,
/// experience bands and reward tables.
gameserver::ServerConfig ServerConfigOf(const TamselMeta::GameParameters& parameters,
                                        const TamselMeta::RewardConfig& rewards)
{
    // Built from the client's own parameters and rewards, so both sides apply an operation with
    // the same numbers and the tests can demand equal results. EXPECT_TRUE is used because an
    // ASSERT cannot stand in a function that returns a value.
    gameserver::ServerConfig config;
    std::string error;
    const json configs = {{"GameParameterData", engine::NamedJson::ToJson(parameters.Data())},
                          {"RewardConfigData", engine::NamedJson::ToJson(rewards.Data)}};
    EXPECT_TRUE(config.Read(json{{"GameConfigs", configs}}.dump(), &error)) << error;
    return config;
}

class OperationSyncTest : public TamselMeta::test::EconomyFixture
{
protected:
    OperationSyncTest()
    {
        // The server has to run before Wire, which reads its base URL. Its clock is fixed, so the
        // token made to expire 3'600'000 ms, one hour, after SERVER_NOW stays valid however long a
        // test takes, and server times can be compared exactly.
        gameserver::GameServerOptions options;
        options.tokenKey = "sync-key";
        options.faultSwitch = true;
        options.clock = [] { return Networking::test::SERVER_NOW; };
        options.config = ServerConfigOf(*parameters, *rewardConfig);
        server = std::make_unique<gameserver::GameServer>(std::move(options));
        server->Start();
        login.token = server->GetTokens().Issue(ACCOUNT, Networking::test::SERVER_NOW + 3'600'000);
        Wire();
        operations->PlayerNameSource = [] { return std::string("Mira"); };
    }

    ~OperationSyncTest() override { server->Stop(); }

    /// Points the run's queue at the server through a request handler.
    void Wire()
    {
        handler = &runtime->GetAssets().Create<Networking::ServerRequestHandler>("ServerRequestHandler");
        handler->ServerUrlOverride = server->GetBaseUrl();
        handler->LoginSource = [this] { return &login; };
        handler->ShowDebugLog = false;
        handler->RequestTimeoutSeconds = 5;
        handler->Init({});
        operations->ServerRequestHandler = handler;
    }

    template <class Done>
    bool Pump(Done done)
    {
        // At most 3000 rounds, so a condition that does not come true ends in false, not in a
        // hang. With a request open, a round first waits briefly for network activity; otherwise
        // the rounds could run out before a real socket answers. The condition is tested again on
        // return, so one met in the last step counts.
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
        // A negative sending index can also mean that nothing has been sent yet, so the server's
        // log must hold an entry as well.
        ASSERT_TRUE(Pump([&] { return operations->SendingOperationIndex() < 0 && !Log().empty(); }));
    }

    /// One flush of the given kind, run to its end; its result.
    bool Flush(RequestType type = RequestType::Optional)
    {
        // Waits for the callback and for the queue to be idle, so the next call starts from a
        // settled state. A flush that does not end within Pump fails the expectation and is
        // returned as false.
        std::optional<bool> result;
        operations->Flush([&](bool ok) { result = ok; }, type);
        EXPECT_TRUE(Pump([&] { return result.has_value() && operations->SendingOperationIndex() < 0; }));
        return result.value_or(false);
    }

    void Script(const json& faults)
    {
        server->GetFaults().Append(Networking::test::ServerFixture::ParseFaults(faults));
    }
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
    Networking::test::FakeServerLogin login;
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

    // A new player has 200 HardCoin, the base figure for the sums in these tests: 200 + 30 = 230
    // on both sides. Id 1 is the first one used, so the server's lastOperationId ends at 1.
    Deposit(30);
    EXPECT_EQ(operations->CurrentSyncStatus(), ClientOperationManager::SyncStatus::Pending);
    EXPECT_TRUE(Flush());
    EXPECT_EQ(Log().back()["path"], "/operation/apply");
    EXPECT_EQ(operations->QueueSize(), 0);
    EXPECT_EQ(inventory->GetCoins(), 230);
    EXPECT_EQ(StoredCount("Currency", "HardCoin"), 230);
    EXPECT_EQ(Stored().lastOperationId, 1);
    EXPECT_EQ(operations->ServerUTCTime(), Networking::test::SERVER_NOW);
}

TEST_F(OperationSyncTest, OperationsAcceptedDuringTheSendStayAndAreAppliedAgain)
{
    Start();
    for (int i = 0; i < 7; ++i)
    {
        Deposit(1);
    }
    // Holds the request so that more can happen while it is open. The send carries ids 1 to 7; the
    // next two deposits get 8 and 9. The server arrives at 200 + 7 = 207, ids up to 7 leave the
    // queue, and 10 + 100 go on top again for 317. Without that second application the late
    // deposits would vanish from view until the next sync.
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
    server->GetStore().Change(ACCOUNT, [this](PlayerRecord& player, bool) {
        player.items = ServerConfigOf(*parameters, *rewardConfig).startingInventory;
        player.lastOperationId = 40;
    });
    // InitAll without the wait in Start, so the deposits are queued before the first sync. They
    // start as ids 1 and 2, which a server at 40 would take for known; renumbered to 41 and 42
    // they count, giving 200 + 5 + 6 = 211 and 43 as the next id.
    ASSERT_TRUE(InitAll());
    // Before the first sync: two operations under ids the server already holds.
    Deposit(5);
    Deposit(6);
    ASSERT_TRUE(Pump([&] { return Log().size() >= 2 && operations->SendingOperationIndex() < 0; }));
    EXPECT_EQ(operations->GetCurrentOperationIndex(), 43);
    EXPECT_EQ(operations->QueueSize(), 0);
    EXPECT_EQ(Stored().lastOperationId, 42);
    EXPECT_EQ(StoredCount("Currency", "HardCoin"), 211);
    EXPECT_EQ(inventory->GetCoins(), 211);
}

TEST_F(OperationSyncTest, AFreshInstallContinuesAfterTheServersLastId)
{
    Script(json::array({{{"lastOperationId", 40}}}));
    Start();
    EXPECT_EQ(operations->GetCurrentOperationIndex(), 41);
    Deposit(1);
    EXPECT_EQ(operations->m_operations.m_operations.back()->opID, 41);
}

TEST_F(OperationSyncTest, ASyncNeverLowersTheSagaLevel)
{
    Start();
    // The client stands at 23 while the server's record is set to 20. Coins are taken from the
    // answer, but here the higher local count must stay, or a sync would set the player back three
    // levels.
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
    // Both calls come before a frame runs, so they share one request: the log grows by 1, yet both
    // callbacks hear the result. A caller may therefore wait on its own callback without knowing
    // about the other.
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
    // Refuses the first operation of the send. Id 1 is removed and named in the log, while id 2
    // stays queued and is applied on the server's 200, giving 202 and not 203. The flush itself
    // still reports true; the refusal shows in LastPlayerResponse.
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
    // Makes the two sides differ, so it can be seen which one wins. Lists left out of the answer
    // mean no news, not empty ones: k stays local and the coins stay at 200, neither 1 from the
    // record nor 0.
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
    // Grows by 5 for a case although two flushes are made: whether or not the first one failed,
    // the deposit must count once. After the first case both sides hold 205, after the sixth 230,
    // so a lost or doubled operation shows at once.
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

// Random runs of every operation kind the game sends, each applied locally and then synced: the
// server's copy must equal what the client's own application made, stack by stack.
class OperationRunTest : public OperationSyncTest, public ::testing::WithParamInterface<std::uint32_t>
{};

TEST_P(OperationRunTest, RandomOperationRunsLeaveTheServerEqualToTheClient)
{
    using Ops = ClientOperations;
    Start();
    std::mt19937 random(GetParam());
    const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<std::uint32_t>(count)); };
    const std::string itemIds[] = {"HardCoin", "CherryBomb", "Hammer", "Shuffle"};
    const auto& products = *parameters->Data().ingameProducts;
    for (int round = 0; round < 6; ++round)
    {
        for (int step = 0; step < 8; ++step)
        {
            const int item = pick(4);
            const ItemType type = item == 0 ? ItemType::Currency : ItemType::PowerUp;
            const auto& bundles = inventory->InventoryItems().bundles;
            std::shared_ptr<Ops::OperationBase> op;
            switch (pick(7))
            {
            case 0: op = std::make_shared<Ops::InventoryDepositOperation>(type, itemIds[item], 1 + pick(40)); break;
            case 1: op = std::make_shared<Ops::InventoryWithdrawOperation>(type, itemIds[item], 1 + pick(40)); break;
            case 2:
                op = std::make_shared<Ops::InventoryPurchaseOperation>(
                    products[static_cast<std::size_t>(pick(static_cast<int>(products.size())))].productID);
                break;
            case 3:
                op = std::make_shared<Ops::ClaimItemBundleOperation>(
                    bundles.empty() ? "none"
                                    : bundles[static_cast<std::size_t>(pick(static_cast<int>(bundles.size())))].Id);
                break;
            case 4:
                op = std::make_shared<Ops::UserDataSetOperation>("key" + std::to_string(pick(3)),
                                                                 std::to_string(random()));
                break;
            case 5:
                op = std::make_shared<Ops::SagaLevelCompleteOperation>(inventory->GetSagaLevel() - pick(2),
                                                                       Ops::LevelCompletionResult::Success,
                                                                       TamselMeta::LevelStatistics{});
                break;
            default:
                op = std::make_shared<Ops::VideoRewardOperation>("video_chest", operations->GetCurrentOperationIndex());
                break;
            }
            // The result is not checked: a draw can ask for more than the inventory holds, such as
            // 40 Hammers from a smaller stack. What counts is that whatever was queued is accepted
            // by the server afterwards.
            operations->ApplyOperation(op);
        }
        // What the client's own application made, before the server's answer replaces it.
        const json local = engine::NamedJson::ToJson(inventory->InventoryItems());
        const std::map<std::string, std::string> localData(userData->Data().begin(), userData->Data().end());
        ASSERT_TRUE(Flush());
        ASSERT_EQ(operations->QueueSize(), 0) << "every locally applied operation is accepted";
        const PlayerRecord stored = Stored();
        const json remote = {{"stackedItems", stored.items}, {"bundles", stored.bundles}};
        EXPECT_EQ(remote, local) << "round " << round;
        EXPECT_EQ(stored.userData, localData) << "round " << round;
        EXPECT_EQ(engine::NamedJson::ToJson(inventory->InventoryItems()), local) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, OperationRunTest, ::testing::Values(1U, 7U, 2024U));

} // namespace

TEST_F(OperationSyncTest, AHostileServersIdsAndAmountsLeaveTheGamePlaying)
{
    struct Case
    {
        const char* name;
        json fault;
        int storedCoins;
        bool synced;
        int coins;
    };
    // With INT_MAX as last id there is no next int to continue from: the flush fails and the
    // deposit stays queued, with 200 + 30 = 230 shown locally. INT_MAX coins are a usable answer,
    // and adding 30 has to stop at INT_MAX and not wrap to a negative amount.
    const Case cases[] = {
        {"lastOperationId INT_MAX", {{"lastOperationId", INT_MAX}}, 200, false, 230},
        {"INT_MAX coins", json::object(), INT_MAX, true, INT_MAX},
    };
    Start();
    for (const Case& c : cases)
    {
        server->GetStore().Change(ACCOUNT, [&](PlayerRecord& record, bool) {
            record.items = {{"Currency", "HardCoin", c.storedCoins}};
        });
        inventory->ReplaceInventory({{"Currency", "HardCoin", 200}}, {});
        Script(json::array({c.fault}));
        Deposit(30);
        EXPECT_EQ(Flush(), c.synced) << c.name;
        EXPECT_EQ(inventory->GetCoins(), c.coins) << c.name;
        EXPECT_EQ(operations->QueueSize(), c.synced ? 0 : 1) << c.name;
        // The next clean flush takes what is queued.
        EXPECT_TRUE(Flush()) << c.name;
        EXPECT_EQ(operations->QueueSize(), 0) << c.name;
    }
}

TEST_F(OperationSyncTest, TheGeneratedNameIsSentOnceAndTheServersNameIsAdoptedAfterARestart)
{
    operations->PlayerNameSource = nullptr;
    Start();
    const std::string generated = TamselMeta::PlayerName::Stored(*runtime);
    ASSERT_FALSE(generated.empty());
    EXPECT_EQ(Log().at(0)["body"]["nickname"], generated);
    // The server had no name: the stored one is sent once.
    ASSERT_TRUE(Pump([&] { return Stored().nickname == generated; }));
    EXPECT_TRUE(Flush());
    // Counts over both runs, because the server and its log belong to the fixture and outlive the
    // Restart. One update in total means the name was sent in the first run and not again after
    // the restart.
    const auto profileUpdates = [this] {
        const json log = Log();
        return std::count_if(log.begin(), log.end(),
                             [](const json& line) { return line["path"] == "/player/profile"; });
    };
    EXPECT_EQ(profileUpdates(), 1);

    // The name was changed on the server (the profile editor of another device): the next start
    // takes it over and sends nothing.
    server->GetStore().Change(ACCOUNT, [](PlayerRecord& record, bool) { record.nickname = "Lucid Egg"; });
    Restart();
    Wire();
    Start();
    EXPECT_EQ(TamselMeta::PlayerName::Stored(*runtime), "Lucid Egg");
    EXPECT_EQ(profileUpdates(), 1);
    // The player's name never reaches the log.
    for (const std::string& message : log->Messages())
    {
        EXPECT_EQ(message.find(generated), std::string::npos) << message;
        EXPECT_EQ(message.find("Lucid Egg"), std::string::npos) << message;
    }
}

TEST_F(OperationSyncTest, ANameSavedInTheProfileEditorIsOnTheServerAfterARestart)
{
    Start();
    engine::GameObject& object = runtime->CreateGameObject("Editor");
    object.AddComponent<engine::RectTransform>();
    auto& editor = object.AddComponent<EditProfilePopup>();
    editor.ServerRequestHandler = handler;
    editor.m_profileName = runtime->CreateGameObject("Name", &object.GetTransform()).AddComponent<engine::InputField>();
    editor.m_profileName->SetText("Shiny Seed");
    editor.Save();
    // The editor closes itself once the server took the name.
    const engine::Ref<EditProfilePopup> live = editor;
    ASSERT_TRUE(Pump([&live] { return !live || !live->IsSaving(); }));
    EXPECT_EQ(TamselMeta::PlayerName::Stored(*runtime), "Shiny Seed");
    EXPECT_EQ(Stored().nickname, "Shiny Seed");

    Restart();
    Wire();
    Start();
    EXPECT_EQ(Stored().nickname, "Shiny Seed");
    EXPECT_EQ(TamselMeta::PlayerName::Stored(*runtime), "Shiny Seed");
    // The login after the restart sends the saved name, not Mira: the constructor set
    // PlayerNameSource for the first run, and Wire does not set it again.
    EXPECT_EQ(Log().back()["body"]["nickname"], "Shiny Seed");
}
