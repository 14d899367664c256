/*
 * Checks how lives refill over time, get used up and give way to timed unlimited periods. The
 * state is a stored count and a refill clock, in seconds, that marks where the current wait began.
 * Tests set both, move the fixture's time forward and read them back. An unlimited period is kept
 * apart, as an end time in milliseconds in userData, and bought products reach the lives by way of
 * inventory items.
 */
#include <gtest/gtest.h>

#include "EconomyFixture.h"

namespace TamselMeta::test
{
namespace
{
using TamselMeta::ItemType;

class LifeManagerTest : public EconomyFixture
{
protected:
    LifeManagerTest()
    {
        EXPECT_TRUE(InitAll());
        // Attached after InitAll, so the event raised on a first run is not counted.
        runtime->GetAssets().Find<Vantu::GameEvent>("LivesChanged")->OnEvent = [this] { ++livesEvents; };
    }
    std::int64_t NowSeconds() const { return nowMillis / 1000; }
    void SetLives(int count, std::int64_t refillClock)
    {
        prefs->SetInt("Lives", count);
        lives->SetLastLivesRefillTime(refillClock);
    }
    int livesEvents = 0;
};

class LifeFirstRunTest : public EconomyFixture
{};

TEST_F(LifeFirstRunTest, FirstRunGetsFiveLivesAndTheClockAtNow)
{
    int events = 0;
    prefs->Init([](std::type_index) {});
    runtime->GetAssets().Find<Vantu::GameEvent>("LivesChanged")->OnEvent = [&events] { ++events; };
    lives->Init([](std::type_index) {});
    EXPECT_EQ(lives->GetLives(false), 5);
    EXPECT_EQ(lives->GetLastLivesRefillTime(), nowMillis / 1000);
    EXPECT_EQ(events, 1);
}

// The clock moves on by whole periods of 1200 seconds, so the remainder counts toward the next
// life. From 3 lives, 2500 seconds add 2 and leave the clock 100 behind. Periods beyond the cap of
// 5 are used up too: 100000 - 83 * 1200 = 400.
TEST_F(LifeManagerTest, RefillsOverTime)
{
    struct Case
    {
        int lives;
        std::int64_t elapsed;
        int after;
        std::int64_t clockBehindNow;
    };
    for (const Case& c : {Case{3, 2500, 5, 100}, Case{3, 1199, 3, 1199}, Case{3, 1200, 4, 0}, Case{0, 100000, 5, 400},
                          Case{4, 20LL * 365 * 24 * 3600, 5, (20LL * 365 * 24 * 3600) % 1200}})
    {
        SetLives(c.lives, NowSeconds());
        AdvanceSeconds(c.elapsed);
        EXPECT_EQ(lives->GetLives(true), c.after) << c.elapsed;
        EXPECT_EQ(NowSeconds() - lives->GetLastLivesRefillTime(), c.clockBehindNow) << c.elapsed;
    }
}

// A refill clock ahead of the present gives no life and is moved to now. If it were kept, the next
// life would take 5000 + 1200 seconds.
TEST_F(LifeManagerTest, AClockSetBackRestartsTheRefillClock)
{
    SetLives(2, NowSeconds() + 5000);
    EXPECT_EQ(lives->GetLives(true), 2);
    EXPECT_EQ(lives->GetLastLivesRefillTime(), NowSeconds());
    AdvanceSeconds(1200);
    EXPECT_EQ(lives->GetLives(true), 3);
}

// Using a life from full starts the wait at now. Below full a wait is already running, so the
// clock stays and its progress is kept. At 0 nothing is taken, but the event is still raised.
TEST_F(LifeManagerTest, ConsumeLife)
{
    struct Case
    {
        int lives;
        int after;
        bool clockMoves;
    };
    for (const Case& c : {Case{5, 4, true}, Case{3, 2, false}, Case{0, 0, false}})
    {
        const std::int64_t clock = NowSeconds() - 10;
        SetLives(c.lives, clock);
        livesEvents = 0;
        lives->ConsumeLife();
        EXPECT_EQ(lives->GetLives(false), c.after) << c.lives;
        EXPECT_EQ(lives->GetLastLivesRefillTime(), c.clockMoves ? NowSeconds() : clock) << c.lives;
        EXPECT_EQ(livesEvents, 1) << c.lives;
    }
}

TEST_F(LifeManagerTest, SecondsToNextLife)
{
    SetLives(5, NowSeconds());
    // -1 means that no refill is running, because the lives are full.
    EXPECT_EQ(lives->GetSecondsToNextLife(), -1.0f);
    lives->ConsumeLife();
    EXPECT_EQ(lives->GetSecondsToNextLife(), 1200.0f);
}

TEST_F(LifeManagerTest, AddLivesCapsAndRefusesNothing)
{
    SetLives(4, NowSeconds());
    lives->AddLives(3, true);
    EXPECT_EQ(lives->GetLives(false), 5);
    lives->AddLives(0, true);
    EXPECT_TRUE(log->Contains("Trying to add '0' lives, which should not be possible", engine::LogType::Error));
    EXPECT_EQ(livesEvents, 1);
}

TEST_F(LifeManagerTest, UnlimitedMinutesExtendARunningPeriod)
{
    lives->StartUnlimitedLives(600);
    inventory->SetItemCount(ItemType::Progress, TamselMeta::ProgressItemID::UnlimitedLives, 90);
    EXPECT_TRUE(lives->ConsumeUnlimitedLivesProducts());
    // The item counts minutes: 90 * 60 = 5400 seconds are added to the 600 still running, which
    // gives 6000.
    EXPECT_EQ(userData->GetLong("UnlimitedLivesEnd"), nowMillis + 6000 * 1000);
    EXPECT_EQ(inventory->GetItemCount("Progress", "UnlimitedLives"), 0);
    EXPECT_FALSE(lives->ConsumeUnlimitedLivesProducts());
}

TEST_F(LifeManagerTest, ThirtyDaysOfUnlimitedLives)
{
    lives->StartUnlimitedLives(2'592'000);
    // 2,592,000 * 1000 is above the 32-bit limit of 2,147,483,647, so the conversion to
    // milliseconds needs 64-bit arithmetic.
    EXPECT_EQ(userData->GetLong("UnlimitedLivesEnd"), nowMillis + 2'592'000'000LL);
    EXPECT_TRUE(lives->HasAnyKindOfLives());
    SetLives(2, NowSeconds());
    lives->ConsumeLife();
    EXPECT_EQ(lives->GetLives(false), 2) << "no life is used while unlimited";
}

// The query itself closes an expired period: it stores 0, restarts the refill clock and queues one
// operation. A second query finds the period closed and queues nothing more.
TEST_F(LifeManagerTest, AnExpiredPeriodIsFinishedOnce)
{
    lives->StartUnlimitedLives(60);
    AdvanceSeconds(61);
    const int queued = operations->QueueSize();
    EXPECT_FALSE(lives->IsUnlimitedLivesEnabled());
    EXPECT_EQ(userData->GetString("UnlimitedLivesEnd"), "0");
    EXPECT_EQ(lives->GetLastLivesRefillTime(), NowSeconds());
    EXPECT_EQ(operations->QueueSize(), queued + 1);
    EXPECT_FALSE(lives->IsUnlimitedLivesEnabled());
    EXPECT_EQ(operations->QueueSize(), queued + 1);
}

// Buying and filling are separate steps. The purchase leaves a LifeRefill item; the consume call
// uses it up, fills the lives and reports the 100 coins. Without the item it adds no lives and
// sends no event.
TEST_F(LifeManagerTest, LifeRefillProductFillsOnlyWhenBought)
{
    SetLives(1, NowSeconds());
    lives->ConsumeLifeRefillProduct("LifeRefill", "HardCoin", "popup_buymorelives");
    EXPECT_EQ(lives->GetLives(false), 1);
    EXPECT_TRUE(Events("currency_use").empty());
    ASSERT_EQ(inventory->ApplyInventoryPurchaseOperation("LifeRefill"), OperationResult::Succeed);
    lives->ConsumeLifeRefillProduct("LifeRefill", "HardCoin", "popup_buymorelives");
    EXPECT_EQ(lives->GetLives(false), 5);
    EXPECT_EQ(inventory->GetItemCount("Progress", "LifeRefill"), 0);
    const auto uses = Events("currency_use");
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].at("amount_cur_total"), "100");
    EXPECT_EQ(uses[0].at("action"), "purchase_lives");
    EXPECT_EQ(uses[0].at("action_sub1"), "popup_buymorelives");
}

// SetData accepts the zero, and the lives manager falls back to 1200 when it reads the period,
// since elapsed time cannot be split into periods of no length.
TEST_F(LifeManagerTest, ARefillPeriodOfZeroIsRefused)
{
    auto data = parameters->Data();
    data.secondsToLifeRefill = 0;
    parameters->SetData(data);
    EXPECT_EQ(lives->SecondsToLifeRefill(), 1200);
    EXPECT_TRUE(log->Contains("secondsToLifeRefill 0 refused", engine::LogType::Error));
}

} // namespace
} // namespace TamselMeta::test
