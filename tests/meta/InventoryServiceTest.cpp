/*
 * Runs the inventory service against the fixture's save data, parameters and operation queue. A
 * change alters the inventory and raises its item event at once, while the save waits for the end
 * of the frame, so tests call Step before they expect an entry in prefs->writes. Operations change
 * the inventory in the same way and also enter the queue when they succeed. Stored data has to be
 * written after prefs->Init and before the inventory starts, because the inventory is loaded
 * during its own Init.
 */
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "framework/save/CryptoUtility.h"
#include "framework/save/SaveFile.h"

namespace TamselMeta::test
{
namespace
{
using TamselMeta::ItemType;
using TamselMeta::PowerUpItemID;

class InventoryServiceTest : public EconomyFixture
{
protected:
    /// Starts the save data and stores a value before the rest starts.
    void StartWithStored(std::string_view key, std::string_view value)
    {
        prefs->Init([](std::type_index) {});
        prefs->SetString(key, value);
        prefs->writes.clear();
    }
};

TEST_F(InventoryServiceTest, FirstStartGetsTheInitialInventorySavedOnceAtTheEndOfTheFrame)
{
    ASSERT_TRUE(InitAll());
    EXPECT_EQ(inventory->GetCoins(), 200);
    EXPECT_EQ(inventory->GetPowerUpCount(PowerUpItemID::CherryBomb), 1);
    EXPECT_EQ(inventory->GetPowerUpCount(PowerUpItemID::Hammer), 1);
    EXPECT_EQ(inventory->GetPowerUpCount(PowerUpItemID::Shuffle), 1);
    EXPECT_EQ(inventory->GetCurrentLevel(), 1);
    // PlayerLevel has no entry yet, hence the raw count of -1 below, and the getter reports that
    // as 0.
    EXPECT_EQ(inventory->GetPlayerLevel(), 0);
    EXPECT_EQ(inventory->GetItemCount("Progress", "PlayerLevel"), -1);
    EXPECT_EQ(prefs->writes["Inventory"], 0);
    Step(2);
    EXPECT_EQ(prefs->writes["Inventory"], 1);
    EXPECT_EQ(operations->QueueSize(), 0);
}

TEST_F(InventoryServiceTest, ChangesOfOneFrameAreSavedOnce)
{
    ASSERT_TRUE(InitAll());
    // Lets the start-up save run first, so the single write counted at the end belongs to the
    // three additions.
    Step();
    prefs->writes.clear();
    for (int i = 0; i < 3; ++i)
    {
        inventory->AddCount(ItemType::Currency, "HardCoin", 1);
    }
    Step();
    EXPECT_EQ(prefs->writes["Inventory"], 1);
}

// A kill after any write must not leave the saved queue ahead of the saved inventory: the frame's
// inventory change is in the write that carries its operation.
TEST_F(InventoryServiceTest, TheQueueAndTheInventoryOfAFrameAreInOneWrite)
{
    ASSERT_TRUE(InitAll());
    Step(2);
    ASSERT_EQ(inventory->ApplyInventoryPurchaseOperation("PowerUpHammer3"), OperationResult::Succeed);
    Step();
    // The file on disk is decoded and compared with prefs, because the values in memory alone
    // would not show that both keys had been written. The key is built from the current user id,
    // so it has to match the user who saved.
    const std::optional<engine::Bytes> bytes = engine::File::ReadAllBytes(prefs->PrefsFilePath());
    ASSERT_TRUE(bytes);
    const Vantu::IO::CryptoUtility crypto(prefs->CurrentUserId() + "AbCdEfGhIj0123456789", "Gl1mmerSalt!");
    const std::optional<std::string> text = Vantu::IO::SaveFile::DecodeBytes(*bytes, crypto);
    ASSERT_TRUE(text);
    const nlohmann::json saved = nlohmann::json::parse(*text);
    EXPECT_EQ(saved["Operations"], prefs->GetString("Operations"));
    EXPECT_EQ(saved["Inventory"], prefs->GetString("Inventory"));
    EXPECT_EQ(operations->QueueSize(), 1);
}

// A stored {} counts as an existing inventory, so the initial 200 coins are not granted.
TEST_F(InventoryServiceTest, StoredEmptyObjectIsAnEmptyInventory)
{
    StartWithStored("Inventory", "{}");
    ASSERT_TRUE(InitAll());
    EXPECT_EQ(inventory->GetCoins(), 0);
    EXPECT_EQ(inventory->GetCurrentLevel(), 1);
    EXPECT_EQ(inventory->GetSagaLevel(), 0);
}

// The unreadable text is kept under a second key and the game goes on with an empty inventory,
// without the initial coins. The log states the length, 9 bytes for {not json, and none of the
// content.
TEST_F(InventoryServiceTest, UnreadableStoredInventoryIsKeptAsideAndLoggedBySize)
{
    StartWithStored("Inventory", "{not json");
    ASSERT_TRUE(InitAll());
    EXPECT_EQ(inventory->GetCoins(), 0);
    EXPECT_EQ(prefs->GetString("Inventory.unreadable"), "{not json");
    EXPECT_TRUE(log->Contains("(9 bytes)", engine::LogType::Error));
    EXPECT_FALSE(log->ContainsAnywhere("{not json"));
}

// Of the three values, 1 alone holds the callback back; 2 and 0 report done within Init. The sync
// status is Failed here and Init still completes, so a failed sync does not block the start. The
// flag ends as a stored 0, which the default of -1 tells apart from a missing key.
TEST_F(InventoryServiceTest, MandatorySyncHoldsInitDoneUntilTheFlushEnds)
{
    struct Case
    {
        int flag;
        bool doneAtOnce;
    };
    for (const Case& c : {Case{1, false}, Case{2, true}, Case{0, true}})
    {
        Restart();
        prefs->Init([](std::type_index) {});
        prefs->SetInt("MandatorySync", c.flag);
        parameters->Init({});
        operations->Init({});
        int done = 0;
        inventory->Init([&done](std::type_index) { ++done; });
        EXPECT_EQ(done, c.doneAtOnce ? 1 : 0) << c.flag;
        Step(2);
        EXPECT_EQ(done, 1) << c.flag;
        EXPECT_EQ(prefs->GetInt("MandatorySync", -1), 0) << c.flag;
        EXPECT_EQ(operations->LastSyncStatus(), ClientOperationManager::SyncStatus::Failed);
    }
}

TEST_F(InventoryServiceTest, OperationsApplyAtOnceAndOnlySuccessesAreQueued)
{
    ASSERT_TRUE(InitAll());
    inventory->SetItemCount(ItemType::PowerUp, PowerUpItemID::Hammer, 0);
    EXPECT_EQ(inventory->ApplyInventoryOperation(ItemType::PowerUp, -1, "Hammer"), OperationResult::Fail);
    EXPECT_EQ(operations->QueueSize(), 0);
    // A change of 0 succeeds even with no Hammer held, and it is queued like the other successes.
    EXPECT_EQ(inventory->ApplyInventoryOperation(ItemType::PowerUp, 0, "Hammer"), OperationResult::Succeed);
    EXPECT_EQ(operations->QueueSize(), 1);
    EXPECT_EQ(inventory->ApplyInventoryOperation(ItemType::Currency, -30, "HardCoin"), OperationResult::Succeed);
    EXPECT_EQ(inventory->GetCoins(), 170);
    // The price is 100 coins, 170 - 100 = 70, and the purchase stores a LifeRefill item for later
    // use. A second purchase fails because 70 coins do not cover the price.
    EXPECT_EQ(inventory->ApplyInventoryPurchaseOperation("LifeRefill"), OperationResult::Succeed);
    EXPECT_EQ(inventory->GetCoins(), 70);
    EXPECT_EQ(inventory->GetItemCount("Progress", "LifeRefill"), 1);
    EXPECT_EQ(inventory->ApplyInventoryPurchaseOperation("LifeRefill"), OperationResult::Fail);
    EXPECT_EQ(inventory->ApplyInventoryPurchaseOperation("NoSuchProduct"), OperationResult::Fail);
    EXPECT_EQ(operations->QueueSize(), 3);
    EXPECT_EQ(operations->m_currentOperationIndex, 4);
}

// The server's list replaces the local one, but for SagaLevel the higher value wins: 7 against a
// local 9 keeps 9, and 12 against 9 gives 12. The comparison needs the server to send that item; a
// list without it leaves no entry, hence the -1 at the end.
TEST_F(InventoryServiceTest, ServerInventoryNeverLowersTheSagaLevel)
{
    struct Case
    {
        int server;
        int kept;
    };
    ASSERT_TRUE(InitAll());
    for (const Case& c : {Case{7, 9}, Case{12, 12}})
    {
        inventory->SetItemCount(ItemType::Progress, "SagaLevel", 9);
        inventory->ApplyServerInventory({{"Progress", "SagaLevel", c.server}, {"Currency", "HardCoin", 5}}, {});
        EXPECT_EQ(inventory->GetSagaLevel(), c.kept) << c.server;
        EXPECT_EQ(inventory->GetCoins(), 5);
    }
    inventory->ApplyServerInventory({{"Currency", "HardCoin", 5}}, {});
    EXPECT_EQ(inventory->GetItemCount("Progress", "SagaLevel"), -1);
}

// Paid coins count as spent first. For a price of 30 with 20 paid coins held, 20 are reported as
// paid and 10 as free; with 50 held, all 30 are paid.
TEST_F(InventoryServiceTest, CurrencyUseSplitsPaidAndFreeCoins)
{
    struct Case
    {
        int paidHeld;
        std::string paid;
        std::string free;
    };
    ASSERT_TRUE(InitAll());
    for (const Case& c : {Case{20, "20", "10"}, Case{50, "30", "0"}})
    {
        AnalyticsManager::Instance()->ClearSentEvents();
        inventory->SetItemCount(ItemType::Currency, "HardCoinPaid", c.paidHeld);
        inventory->SendCurrencyUseAnalytics(30, 5, "HardCoin", "purchase_moves", "level", "moves");
        const auto uses = Events("currency_use");
        ASSERT_EQ(uses.size(), 1u);
        EXPECT_EQ(uses[0].at("amount_cur_paid"), c.paid);
        EXPECT_EQ(uses[0].at("amount_cur_free"), c.free);
        EXPECT_EQ(uses[0].at("amount_cur_total"), "30");
        EXPECT_EQ(uses[0].at("amount_item"), "5");
    }
    AnalyticsManager::Instance()->ClearSentEvents();
    inventory->SendCurrencyUseAnalytics(0, 0, "HardCoin", "a", "b", "c");
    EXPECT_TRUE(Events("currency_use").empty());
}

// A Save refused after Reset must not count as one already waiting for the end of the frame, or
// the next change would go unsaved.
TEST_F(InventoryServiceTest, ARefusedSaveDoesNotBlockLaterSaves)
{
    ASSERT_TRUE(InitAll());
    Step();
    inventory->Reset();
    inventory->Save();
    EXPECT_TRUE(log->Contains("Tried saving but m_inventory is NULL!", engine::LogType::Error));
    inventory->Init({});
    prefs->writes.clear();
    inventory->AddCount(ItemType::Currency, "HardCoin", 1);
    Step();
    EXPECT_EQ(prefs->writes["Inventory"], 1);
}

TEST_F(InventoryServiceTest, ItemEventsFollowTheChangedType)
{
    ASSERT_TRUE(InitAll());
    int coinEvents = 0;
    int powerUpEvents = 0;
    runtime->GetAssets().Find<Vantu::GameEvent>("CurrencyItemsChanged")->OnEvent = [&coinEvents] { ++coinEvents; };
    runtime->GetAssets().Find<Vantu::GameEvent>("PowerUpItemsChanged")->OnEvent = [&powerUpEvents] { ++powerUpEvents; };
    inventory->AddCount(ItemType::Currency, "HardCoin", 1);
    // This fails, since 201 coins do not cover 100000, yet the event is raised, so a listener
    // cannot take the event as proof of a changed count.
    inventory->ConsumeCount(ItemType::Currency, "HardCoin", 100000);
    EXPECT_EQ(coinEvents, 2);
    EXPECT_EQ(powerUpEvents, 0);
    inventory->ReplaceInventory({}, {});
    EXPECT_EQ(coinEvents, 3);
    EXPECT_EQ(powerUpEvents, 1);
}

} // namespace
} // namespace TamselMeta::test
