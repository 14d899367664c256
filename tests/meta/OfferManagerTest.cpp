/*
 * Drives the offer manager through its trigger checks against a clock that the test moves by hand,
 * then reads back which offer is triggered, how long it has left and what was stored. A test sets
 * a list of offers, fires a moment such as a completed level, and marks the offer shown, which
 * starts its time. The clock and the stored preferences carry over a restart, while the config and
 * the manager are created again.
 */
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "meta/offers/OfferManager.h"

namespace TamselMeta::test
{
namespace
{
using Offer = OfferConfig::Offer;
using Trigger = OfferConfig::Trigger;

// The defaults give an hour of life and ten minutes of cooldown, so a wait of 4200 seconds
// outlasts both.
Offer Make(std::string id, Trigger trigger, int value, int duration = 3600, int cooldown = 600)
{
    Offer offer;
    offer.OfferID = std::move(id);
    offer.TriggerType = trigger;
    offer.TriggerValue = value;
    offer.IapID = "bundle_starter";
    offer.DurationSeconds = duration;
    offer.CooldownSeconds = cooldown;
    return offer;
}

class OfferManagerTest : public EconomyFixture
{
protected:
    OfferManagerTest() { Wire(); }

    void Wire()
    {
        config = &runtime->GetAssets().Create<OfferConfig>("TestOfferConfig");
        offers = &runtime->GetAssets().Create<OfferManager>("TestOfferManager");
        offers->m_offerConfig = config;
        offers->m_userPrefs = prefs;
        offers->m_progress = inventory;
        offers->SetUtcClock([this] { return nowMillis; });
        // ASSERT_TRUE returns from the enclosing function, which a constructor does not allow, so
        // the wiring sits in a void method. The fields and the clock are set before the Init calls
        // that may read them.
        ASSERT_TRUE(InitAll());
        offers->Init({});
    }
    void Configure(std::vector<Offer> list)
    {
        OfferConfig::OfferConfigData data;
        data.Offers = std::move(list);
        config->SetData(data);
    }
    std::string Triggered() const
    {
        // An empty string stands for no offer, so a table row can expect "" and the pointer is not
        // followed when nothing is triggered.
        return offers->HasTriggeredOffer() ? offers->TriggeredOffer()->OfferID : std::string();
    }
    /// The offer's first showing now, and its time running out or cooling down.
    void ShowAndWait(std::int64_t seconds)
    {
        // The mark takes the current time as the start, so it has to come before the clock moves.
        offers->MarkTriggeredOfferShown();
        AdvanceSeconds(seconds);
    }
    void RestartOffers()
    {
        Restart();
        Wire();
    }

    OfferConfig* config = nullptr;
    OfferManager* offers = nullptr;
};

TEST_F(OfferManagerTest, TheTriggerTable)
{
    const int level = inventory->GetCurrentLevel();
    const int coins = inventory->GetCoins();
    struct Case
    {
        const char* name;
        std::vector<Offer> list;
        std::function<void(OfferManager&)> moment;
        const char* triggered;
    };
    const auto complete = [](OfferManager& m) { m.CheckForOfferTriggeredLevelComplete(); };
    const auto fail = [](OfferManager& m) { m.CheckForOfferTriggeredLevelFail(); };
    const auto balance = [](OfferManager& m) { m.CheckForOfferTriggeredCoinBalanceChange(); };
    // The two fail rows list the session offer first, yet the fail-after-level one wins when it
    // meets, so the kind is decided before the list order. The coin rows show a strict comparison:
    // a limit equal to the balance does not trigger.
    const Case cases[] = {
        {"level complete of this level", {Make("a", Trigger::LevelComplete, level)}, complete, "a"},
        {"level complete of another level", {Make("a", Trigger::LevelComplete, level + 1)}, complete, ""},
        {"trigger value 0 is any level", {Make("a", Trigger::LevelComplete, 0)}, complete, "a"},
        {"fail after level before fails in session",
         {Make("session", Trigger::LevelFailsInSession, 1), Make("after", Trigger::FailAfterLevel, level)},
         fail,
         "after"},
        {"fails in session when no fail-after-level offer meets",
         {Make("session", Trigger::LevelFailsInSession, 1), Make("after", Trigger::FailAfterLevel, level + 1)},
         fail,
         "session"},
        {"coins under the balance + 1", {Make("a", Trigger::CoinBalanceUnder, coins + 1)}, balance, "a"},
        {"coins equal to the balance", {Make("a", Trigger::CoinBalanceUnder, coins)}, balance, ""},
        {"another kind's moment", {Make("a", Trigger::OutOfLives, 0)}, complete, ""},
    };
    for (const Case& c : cases)
    {
        // Clears the offer of the previous row, which would otherwise still be the triggered one.
        // Several rows trigger "a" again without the clock moving, so timing out an offer that was
        // not shown must leave no cooldown behind.
        offers->TriggeredOfferTimeout();
        Configure(c.list);
        c.moment(*offers);
        EXPECT_EQ(Triggered(), c.triggered) << c.name;
    }
}

TEST_F(OfferManagerTest, TwoLevelCompleteOffersWithTheFirstInCooldown)
{
    const int level = inventory->GetCurrentLevel();
    Configure({Make("first", Trigger::LevelComplete, level, 60, 600), Make("second", Trigger::LevelComplete, level)});
    offers->CheckForOfferTriggeredLevelComplete();
    ASSERT_EQ(Triggered(), "first");
    // 100 seconds is 40 past the life of 60 but short of the cooldown of 600, so "first" can
    // neither stay live nor trigger again.
    ShowAndWait(100);
    // Run out but cooling down: the second offer triggers.
    EXPECT_LT(offers->TriggeredOfferLifetime(), 0.0);
    offers->CheckForOfferTriggeredLevelComplete();
    EXPECT_EQ(Triggered(), "second");
}

TEST_F(OfferManagerTest, ALiveOfferBlocksOthersAndCountsDown)
{
    Configure({Make("a", Trigger::OutOfLives, 0, 3600), Make("b", Trigger::OutOfLives, 0)});
    offers->CheckForOfferTriggeredOutOfLives();
    EXPECT_DOUBLE_EQ(offers->TriggeredOfferLifetime(), 0.0) << "not shown yet";
    ShowAndWait(10);
    EXPECT_DOUBLE_EQ(offers->TriggeredOfferLifetime(), 3590.0);
    EXPECT_FALSE(offers->TryToTriggerOffer(Make("b", Trigger::OutOfLives, 0)));
    // Together with the 10 seconds already waited, this is 4210 seconds after the showing.
    AdvanceSeconds(3600 + 600);
    EXPECT_TRUE(offers->TryToTriggerOffer(Make("a", Trigger::OutOfLives, 0, 3600))) << "past duration and cooldown";
    EXPECT_TRUE(offers->Timings().OfferTimings.empty()) << "the old time goes";
}

TEST_F(OfferManagerTest, TimesAreStoredInOneUtcFormAndAnUnreadableOneDropsItsOffer)
{
    // The stored time is that of the showing, so it stays at midnight although the clock is five
    // seconds on when it is read.
    nowMillis = 1'767'225'600'000; // 2026-01-01T00:00:00Z
    Configure({Make("a", Trigger::OutOfLives, 0)});
    offers->CheckForOfferTriggeredOutOfLives();
    ShowAndWait(5);
    EXPECT_NE(prefs->GetString(OfferManager::TRIGGERED_OFFER_TIMES_KEY).find("\"2026-01-01T00:00:00Z\""),
              std::string::npos)
        << prefs->GetString(OfferManager::TRIGGERED_OFFER_TIMES_KEY);
    // Wire makes a new config that gets no list here, so the offer has to come back from the
    // preferences alone. Its time kept running: 3600 - 5 = 3595.
    RestartOffers();
    EXPECT_EQ(Triggered(), "a") << "a shown, live offer survives the restart";
    EXPECT_DOUBLE_EQ(offers->TriggeredOfferLifetime(), 3595.0);

    for (const char* time : {"01/01/2026 00:00:00", "2026-02-30T00:00:00Z", "2026-01-01 00:00:00Z", ""})
    {
        // Only the times are overwritten, so the offer is dropped because of its time. The inner
        // braces build an array holding one object.
        prefs->SetString(
            OfferManager::TRIGGERED_OFFER_TIMES_KEY,
            nlohmann::json{{"OfferTimings", {{{"OfferID", "a"}, {"Time", time}, {"Sold", false}}}}}.dump());
        RestartOffers();
        EXPECT_FALSE(offers->HasTriggeredOffer()) << time;
        EXPECT_TRUE(offers->Timings().OfferTimings.empty()) << time;
        // Put the live offer back for the next case.
        offers->TryToTriggerOffer(Make("a", Trigger::OutOfLives, 0));
        // An offer that was never shown is dropped by a restart anyway, so without this mark the
        // next case would pass whatever its time looked like.
        offers->MarkTriggeredOfferShown();
    }
}

TEST_F(OfferManagerTest, ARestartDropsANeverShownOfferAndABoughtOneIsSold)
{
    Configure({Make("a", Trigger::GameStart, 0)});
    offers->CheckForOfferTriggeredGameStart();
    ASSERT_EQ(Triggered(), "a");
    RestartOffers();
    EXPECT_FALSE(offers->HasTriggeredOffer());

    // The restart left an empty config, so the list has to be set again before the check can find
    // an offer.
    Configure({Make("a", Trigger::GameStart, 0)});
    offers->CheckForOfferTriggeredGameStart();
    offers->TriggeredOfferPurchased();
    ASSERT_EQ(offers->Timings().OfferTimings.size(), 1u);
    EXPECT_TRUE(offers->Timings().OfferTimings[0].Sold) << "bought before its showing: a sold time of now";
    EXPECT_TRUE(offers->TriggeredOfferSold());
    EXPECT_DOUBLE_EQ(offers->TriggeredOfferLifetime(), 0.0);
}

TEST(OfferTimingTest, TheFixedFormReadsBackToTheSameSecond)
{
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "1970-01-01T00:00:00Z"},
        {951'782'400'000, "2000-02-29T00:00:00Z"},
        {1'767'225'599'999, "2025-12-31T23:59:59Z"},
    };
    for (const auto& [millis, text] : cases)
    {
        EXPECT_EQ(OfferTiming::FormatTime(millis), text);
        // Integer division drops the milliseconds: 1767225599999 reads back as 1767225599000,
        // rounded down and not up into 2026.
        EXPECT_EQ(OfferTiming::ParseTime(text), millis / 1000 * 1000) << text;
    }
    // Refused are a time before 1970, a month, day or hour out of range, and a form without the
    // closing Z, even with a numeric offset.
    for (const char* bad : {"1969-12-31T23:59:59Z", "2025-13-01T00:00:00Z", "2025-04-31T00:00:00Z",
                            "2025-01-01T24:00:00Z", "2025-01-01T00:00:00", "2025-01-01T00:00:00+01:00", "x"})
    {
        EXPECT_FALSE(OfferTiming::ParseTime(bad)) << bad;
    }
}

} // namespace
} // namespace TamselMeta::test
