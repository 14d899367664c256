/*
 * Pins the JSON form, equality and storage of client operations, then the queue that hands out
 * their ids. The ClientOperationsJsonTest cases need no runtime: Stamped builds an operation with
 * fixed common fields, and Golden builds the JSON it has to match. The OperationQueueTest cases
 * drive the manager from EconomyFixture, where InitAll has to run before an Apply call is
 * accepted. What they apply is read back from the manager's own queue, before and after a Restart.
 */
#include <gtest/gtest.h>

#include "EconomyFixture.h"

namespace TamselMeta::test
{
namespace
{
using Ops = ClientOperations;
using TamselMeta::ItemType;

// These members repeat the values that Stamped assigns, so the two have to change together.
// configs is expected as null, since Stamped sets none.
constexpr std::string_view COMMON = R"("id":7,"configs":null,"configSignature":"sig","timestamp":1700000000000)";

template <class Op>
std::shared_ptr<Op> Stamped(Op op)
{
    op.opID = 7;
    op.configSignature = "sig";
    op.timestamp = 1'700'000'000'000;
    return std::make_shared<Op>(std::move(op));
}

nlohmann::json Golden(std::string_view ownMembers, std::string_view type)
{
    // Doubled braces print as single ones, and the comma appears only after own members, so an
    // empty list still parses. The purchase case gives
    // {"productId":"LifeRefill","type":"InventoryPurchase","id":7,...}. Comparing parsed values
    // makes member order and spacing irrelevant.
    return nlohmann::json::parse(
        fmt::format(R"({{{}{}"type":"{}",{}}})", ownMembers, ownMembers.empty() ? "" : ",", type, COMMON));
}

TEST(ClientOperationsJsonTest, GoldenFormOfEveryKind)
{
    struct Case
    {
        std::shared_ptr<Ops::OperationBase> op;
        nlohmann::json golden;
    };
    const std::vector<Case> cases = {
        {Stamped(Ops::InventoryWithdrawOperation(ItemType::PowerUp, "Hammer", 1)),
         Golden(R"("itemId":"Hammer","amount":1,"itemType":"PowerUp")", "InventoryWithdraw")},
        {Stamped(Ops::InventoryDepositOperation(ItemType::Currency, "HardCoin", 30)),
         Golden(R"("itemId":"HardCoin","amount":30,"itemType":"Currency")", "InventoryDeposit")},
        {Stamped(Ops::InventoryPurchaseOperation("LifeRefill")),
         Golden(R"("productId":"LifeRefill")", "InventoryPurchase")},
        {Stamped(Ops::ClaimItemBundleOperation("SagaChestRewards3")),
         Golden(R"("bundleId":"SagaChestRewards3")", "ClaimBundle")},
        {Stamped(Ops::UserDataSetOperation("WinStreak", "2")), Golden(R"("data":{"WinStreak":"2"})", "SetUserValue")},
        {Stamped(Ops::VideoRewardOperation("video_chest", 7)),
         Golden(R"("placement":"video_chest","index":7)", "VideoAdReward")},
        {Stamped(Ops::SagaLevelCompleteOperation(
             3, Ops::LevelCompletionResult::Success,
             {{"tolberBoosters", 1}, {"zippetBoosters", 0}, {"kabboBoosters", 2}, {"special", 0}})),
         Golden(
             R"("level":3,"result":"Success","stats":{"tolberBoosters":1,"zippetBoosters":0,"kabboBoosters":2,"special":0})",
             "SagaLevel")},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.op->ToJson(), c.golden) << c.op->action;
    }
}

TEST(ClientOperationsJsonTest, StoredQueueRoundTripsInIdOrder)
{
    Ops queue;
    auto claim = Stamped(Ops::ClaimItemBundleOperation("b"));
    claim->opID = 1;
    auto deposit = Stamped(Ops::InventoryDepositOperation(ItemType::Currency, "HardCoin", 5));
    deposit->opID = 2;
    auto saga = Stamped(Ops::SagaLevelCompleteOperation(4, Ops::LevelCompletionResult::Success, {}));
    saga->opID = 3;
    // The ids 1, 2 and 3 run across three kinds of operation, so the order has to come back across
    // kinds and not just within one.
    queue.m_operations = {claim, deposit, saga};
    const std::string text = queue.ToStoredText();
    const auto back = Ops::FromStoredText(text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->m_operations.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(back->m_operations[i]->opID, static_cast<int>(i) + 1);
        EXPECT_TRUE(back->m_operations[i]->IsEqualTo(*queue.m_operations[i]));
        EXPECT_EQ(back->m_operations[i]->ToJson(), queue.m_operations[i]->ToJson());
    }
    // This text has a single list, and its entry names no type, signature or timestamp. It still
    // loads: the list it stands in makes it a VideoAdReward. A root that is an array gives no
    // queue at all, not an empty one.
    const auto partial = Ops::FromStoredText(R"({"m_videoRewardOperations":[{"placement":"p","index":1,"id":4}]})");
    ASSERT_TRUE(partial);
    ASSERT_EQ(partial->m_operations.size(), 1u);
    EXPECT_EQ(partial->m_operations[0]->action, "VideoAdReward");
    EXPECT_FALSE(Ops::FromStoredText("[]"));
}

// Level and kind decide equality and the stats don't: b carries special 9 and still equals a. The
// id counts too, so b stops being equal once its opID is 2 while a keeps its default.
TEST(ClientOperationsJsonTest, EqualityTable)
{
    Ops::SagaLevelCompleteOperation a(3, Ops::LevelCompletionResult::Success, {});
    Ops::SagaLevelCompleteOperation b(3, Ops::LevelCompletionResult::Success, {{"special", 9}});
    Ops::SagaLevelCompleteOperation c(4, Ops::LevelCompletionResult::Success, {});
    Ops::ClaimItemBundleOperation d("x");
    EXPECT_TRUE(a.IsEqualTo(b));
    EXPECT_FALSE(a.IsEqualTo(c));
    EXPECT_FALSE(a.IsEqualTo(d));
    b.opID = 2;
    EXPECT_FALSE(a.IsEqualTo(b));
}

class OperationQueueTest : public EconomyFixture
{};

TEST_F(OperationQueueTest, ApplyBeforeInitFails)
{
    EXPECT_EQ(operations->ApplyInventoryDeposit(ItemType::Currency, "HardCoin", 1), OperationResult::Fail);
    EXPECT_TRUE(
        log->Contains("[ClientOperationManager] Tried to ApplyOperation, but IsInit is false", engine::LogType::Error));
}

TEST_F(OperationQueueTest, IdsStartAtOneAndTheQueueSurvivesARestart)
{
    ASSERT_TRUE(InitAll());
    TamselMeta::AppConfigData config;
    config.AppConfigSignature = "signed";
    // Filled without Deliver, so no fetch event is raised; the signature still reaches the
    // operations applied next.
    configSource->data = config;
    EXPECT_EQ(operations->ApplyInventoryDeposit(ItemType::Currency, "HardCoin", 5), OperationResult::Succeed);
    // The failed claim uses up no id: the deposit gets 1, the user data 2, and the index stands at
    // 3, the next to give out.
    EXPECT_EQ(operations->ApplyClaimBundle("nothing"), OperationResult::Fail);
    EXPECT_EQ(operations->ApplyUserDataSet("k", "v"), OperationResult::Succeed);
    ASSERT_EQ(operations->QueueSize(), 2);
    EXPECT_EQ(operations->m_operations.m_operations[0]->opID, 1);
    EXPECT_EQ(operations->m_operations.m_operations[1]->opID, 2);
    EXPECT_EQ(operations->m_operations.m_operations[0]->configSignature, "signed");
    EXPECT_EQ(operations->GetCurrentOperationIndex(), 3);
    Restart();
    ASSERT_TRUE(InitAll());
    ASSERT_EQ(operations->QueueSize(), 2);
    EXPECT_EQ(operations->m_operations.m_operations[1]->action, "SetUserValue");
    EXPECT_EQ(operations->GetCurrentOperationIndex(), 3);
    // The 5 coins were added to 200 before the restart; reloading the queue doesn't add them a
    // second time, which would give 210.
    EXPECT_EQ(inventory->GetCoins(), 205);
}

TEST_F(OperationQueueTest, AnUnreadableQueueIsKeptAsideAndIdsGoOn)
{
    // Save data starts first so that the broken text and the index 12 are in place when the
    // manager loads. The text is kept under a key of its own, and new ids go on from 12 instead of
    // starting again at 1.
    prefs->Init([](std::type_index) {});
    prefs->SetString("Operations", "{broken");
    prefs->SetInt("OperationsIndex", 12);
    ASSERT_TRUE(InitAll());
    EXPECT_EQ(operations->QueueSize(), 0);
    EXPECT_EQ(prefs->GetString("Operations.unreadable"), "{broken");
    EXPECT_EQ(operations->ApplyInventoryDeposit(ItemType::Currency, "HardCoin", 0), OperationResult::Succeed);
    EXPECT_EQ(operations->m_operations.m_operations[0]->opID, 12);
}

TEST_F(OperationQueueTest, FlushReportsFalseInTheNextFrameAndTheServerClockIsTheDevicesOwn)
{
    ASSERT_TRUE(InitAll());
    std::vector<bool> results;
    // results is still empty right after the call, so the callback doesn't run inside Flush. The
    // send fails because the fixture clears the request handler.
    operations->Flush([&results](bool ok) { results.push_back(ok); }, RequestType::Optional);
    EXPECT_TRUE(results.empty());
    // The inventory's start-up flush goes first; sends never overlap.
    Step(2);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(operations->ServerUTCTime(), nowMillis);
}

} // namespace
} // namespace TamselMeta::test
