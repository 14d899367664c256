/*
 * Covers the inventory's data records and the claiming of reward bundles. The record tests work on
 * bare lists and check the two JSON forms, the count arithmetic and the matching of items. The
 * claim tests add a bundle straight to the running service's list, claim it by id, then compare
 * the item counts with the analytics events sent, so they rely on the event list being cleared
 * after start-up.
 */
#include <climits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "EconomyFixture.h"
#include "engine/io/JsonCodec.h"
#include "meta/InventoryItemList.h"

namespace TamselMeta::test
{
namespace
{
using TamselMeta::InventoryItemBundle;
using TamselMeta::InventoryItemList;
using TamselMeta::InventoryItemStacked;
using Source = InventoryItemBundle::BundleSourceType;

InventoryItemBundle SagaChest()
{
    return {"SagaChestRewards3", Source::SagaProgress, "", "", {{"Currency", "HardCoin", 10}}};
}

TEST(InventoryRecordsTest, SavedFormNamesTheSourceByNumberAndTheLibraryFormByName)
{
    InventoryItemList list;
    list.stackedItems = {{"Currency", "HardCoin", 200}};
    list.bundles = {SagaChest()};
    // PlainJson writes the enum as its number, SagaProgress being 2, so renumbering the enum would
    // change the meaning of bundles already saved. NamedJson writes the name and uses shorter keys
    // such as type and amount.
    const nlohmann::json saved = engine::PlainJson::ToJson(list);
    EXPECT_EQ(saved, nlohmann::json::parse(R"({"stackedItems":[{"itemType":"Currency","itemID":"HardCoin","count":200}],
        "bundles":[{"Id":"SagaChestRewards3","Source":2,"SourceData":"","Message":"",
                    "Items":[{"itemType":"Currency","itemID":"HardCoin","count":10}]}]})"));
    EXPECT_EQ(engine::NamedJson::ToJson(SagaChest()),
              nlohmann::json::parse(R"({"id":"SagaChestRewards3","source":"SagaProgress","sourceData":"","message":"",
                                        "items":[{"type":"Currency","id":"HardCoin","amount":10}]})"));

    const auto back = engine::PlainJson::FromJson<InventoryItemList>(saved);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->stackedItems, list.stackedItems);
    EXPECT_EQ(back->bundles, list.bundles);
    EXPECT_EQ(engine::NamedJson::FromJson<InventoryItemBundle>(engine::NamedJson::ToJson(SagaChest())), SagaChest());
}

TEST(InventoryRecordsTest, EmptyObjectIsAnEmptyList)
{
    const auto list = engine::PlainJson::FromText<InventoryItemList>("{}");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->stackedItems.empty());
    EXPECT_TRUE(list->bundles.empty());
}

// A count of -1 means the item has no entry, while 0 means an entry with nothing left. Reading and
// consuming leave the list untouched. AddCount creates the entry even when it adds 0, and it stops
// at zero, so -3 on a missing item gives 0.
TEST(InventoryRecordsTest, CountsOfAnItemNeverHeld)
{
    InventoryItemList list;
    EXPECT_EQ(list.GetItemCount("PowerUp", "Hammer"), -1);
    EXPECT_TRUE(list.stackedItems.empty());
    EXPECT_TRUE(list.ConsumeCount("PowerUp", "Hammer", 0));
    EXPECT_FALSE(list.ConsumeCount("PowerUp", "Hammer", 1));
    EXPECT_TRUE(list.stackedItems.empty());
    EXPECT_EQ(list.AddCount("PowerUp", "Hammer", -3), 0);
    EXPECT_EQ(list.AddCount("PowerUp", "Shuffle", 0), 0);
    EXPECT_EQ(list.stackedItems.size(), 2u);
}

TEST(InventoryRecordsTest, ConsumeCountTable)
{
    struct Case
    {
        int held;
        int consumed;
        bool succeeds;
        int left;
    };
    // Consuming is all or nothing: taking 5 from 4 fails and leaves 4. A negative amount succeeds
    // but adds nothing to the stack, so -2 leaves 4 as well.
    for (const Case& c : {Case{4, 5, false, 4}, Case{4, 4, true, 0}, Case{4, 0, true, 4}, Case{4, -2, true, 4}})
    {
        InventoryItemList list;
        list.SetCount("PowerUp", "Hammer", c.held);
        EXPECT_EQ(list.ConsumeCount("PowerUp", "Hammer", c.consumed), c.succeeds) << c.consumed;
        EXPECT_EQ(list.GetItemCount("PowerUp", "Hammer"), c.left) << c.consumed;
    }
}

// An empty id is no wildcard: it matches another empty id but not "a". The constructor accepts the
// unknown type Gems, and the exception comes later, from GetItemType.
TEST(InventoryRecordsTest, EmptyIdsMatchAndAnUnknownTypeIsAnError)
{
    EXPECT_TRUE(InventoryItemStacked("ChestToken", "", 1).Equals("ChestToken", ""));
    EXPECT_FALSE(InventoryItemStacked("ChestToken", "a", 1).Equals("ChestToken", ""));
    EXPECT_THROW((void)InventoryItemStacked("Gems", "x", 1).GetItemType(), std::invalid_argument);
}

TEST(InventoryRecordsTest, CountsSaturateAtTheThirtyTwoBitLimit)
{
    InventoryItemList list;
    list.SetCount("Currency", "HardCoin", INT_MAX - 1);
    // INT_MAX - 1 + 5 would overflow an int, which is undefined behaviour, so the sum has to stop
    // at INT_MAX.
    EXPECT_EQ(list.AddCount("Currency", "HardCoin", 5), INT_MAX);
}

class BundleClaimTest : public EconomyFixture
{
protected:
    BundleClaimTest()
    {
        EXPECT_TRUE(InitAll());
        AnalyticsManager::Instance()->ClearSentEvents();
    }
    InventoryItemList& Items() { return inventory->InventoryItems(); }
};

// HardCoinPaid is a tally kept beside the balance: both sources add 100 HardCoin, but of the two
// just IAP raises the tally as well.
TEST_F(BundleClaimTest, CoinTalliesByBundleSource)
{
    struct Case
    {
        Source source;
        int paidCoinsAdded;
        std::string free;
        std::string paid;
    };
    for (const Case& c : {Case{Source::IAP, 100, "0", "100"}, Case{Source::Gift, 0, "100", "0"}})
    {
        AnalyticsManager::Instance()->ClearSentEvents();
        const int coins = inventory->GetCoins();
        // A tally never held reads as -1, which would make the expected sum 99 instead of 100.
        const int paid = std::max(0, inventory->GetItemCount("Currency", "HardCoinPaid"));
        Items().AddBundle({"b", c.source, "shop", "", {{"Currency", "HardCoin", 100}}});
        ASSERT_TRUE(inventory->ClaimBundle("b"));
        EXPECT_EQ(inventory->GetCoins(), coins + 100);
        EXPECT_EQ(std::max(0, inventory->GetItemCount("Currency", "HardCoinPaid")), paid + c.paidCoinsAdded);
        const auto gains = Events("currency_gain");
        ASSERT_EQ(gains.size(), 1u);
        EXPECT_EQ(gains[0].at("amount_cur_free"), c.free);
        EXPECT_EQ(gains[0].at("amount_cur_paid"), c.paid);
        EXPECT_EQ(gains[0].at("amount_cur_total"), "100");
    }
}

TEST_F(BundleClaimTest, PowerUpStacksOfOneIdReportOneGain)
{
    Items().AddBundle({"levelup", Source::LevelUp, "", "", {{"PowerUp", "Hammer", 2}, {"PowerUp", "Hammer", 3}}});
    ASSERT_TRUE(inventory->ClaimBundle("levelup"));
    const auto gains = Events("item_gain");
    ASSERT_EQ(gains.size(), 1u);
    EXPECT_EQ(gains[0].at("item"), "powerup_2");
    EXPECT_EQ(gains[0].at("amount_item"), "5");
    EXPECT_EQ(gains[0].at("action"), "reward_chest");
    // One Hammer from the initial inventory plus 2 + 3 from the bundle.
    EXPECT_EQ(inventory->GetPowerUpCount(TamselMeta::PowerUpItemID::Hammer), 6);
}

TEST_F(BundleClaimTest, NothingPendingOrAnUnknownTypeClaimsNothing)
{
    EXPECT_FALSE(inventory->ClaimBundle("missing"));
    // The valid coin stack comes first, so a claim that granted items one by one would pay out 5
    // coins before it met Gems. All types have to be checked before anything is granted, and the
    // refused bundle stays in the list.
    Items().AddBundle({"bad", Source::Gift, "", "", {{"Currency", "HardCoin", 5}, {"Gems", "Ruby", 1}}});
    const int coins = inventory->GetCoins();
    EXPECT_FALSE(inventory->ClaimBundle("bad"));
    EXPECT_EQ(inventory->GetCoins(), coins);
    EXPECT_EQ(Items().bundles.size(), 1u);
    EXPECT_TRUE(AnalyticsManager::Instance()->SentEvents().empty());
    EXPECT_TRUE(log->Contains("holds the unknown item type", engine::LogType::Error));
}

} // namespace
} // namespace TamselMeta::test
