/*
 * Hands gameplay event payloads straight to the statistics handlers and checks the counters they
 * raise. Counts gather in a set for the running level, and ProcessSessionStats ends that level:
 * true adds the set to the totals, false throws it away, and both leave it empty. The tests read
 * either set, and often compare the size of the level set as well, so that a stray counter would
 * be noticed.
 */
#include <initializer_list>

#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "level/data/GameplayEventPayloads.h"

namespace TamselMeta::test
{
namespace
{
using Stat = TamselMeta::PlayerStatistics::StatType;

class PlayerStatisticsTest : public EconomyFixture
{
protected:
    // A constructor cannot hold an ASSERT, so a failed start is only reported and the test body
    // still runs.
    PlayerStatisticsTest() { EXPECT_TRUE(InitAll()); }
    // The flag picks the set: false reads the running level, true the totals of completed levels.
    int Level(Stat stat) const { return statistics->GetStatCount(stat, false); }
    int Total(Stat stat) const { return statistics->GetStatCount(stat, true); }
    void Activate(std::initializer_list<VurOzaCore::BoosterKind::BlastFlag> flags)
    {
        for (VurOzaCore::BoosterKind::BlastFlag flag : flags)
        {
            auto activated = VurOzaCore::BoosterActivated::Create(nullptr, false, flag);
            statistics->RecordBoosterActivated(&activated);
        }
    }
};

// Colours count from 0 and the ball counters from 1, so colour 3 with an amount of 2 adds 2 to
// BallCollected4 and 1 to Match2Count. Sizes above ten share the last counter: 12 lands in
// Match10Count.
TEST_F(PlayerStatisticsTest, MatchesCountBallsAndOneSizeCounter)
{
    struct Case
    {
        int colour;
        int amount;
        Stat ball;
        Stat size;
    };
    for (const Case& c :
         {Case{3, 2, Stat::BallCollected4, Stat::Match2Count}, Case{0, 3, Stat::BallCollected1, Stat::Match3Count},
          Case{5, 9, Stat::BallCollected6, Stat::Match9Count}, Case{1, 12, Stat::BallCollected2, Stat::Match10Count}})
    {
        // Discards the counts of the previous case, without which the list would hold more than
        // the two entries expected below.
        statistics->ProcessSessionStats(false);
        auto matched = VurOzaCore::MatchablesMatched::Create(c.colour, c.amount, {}, {});
        statistics->RecordMatchablesMatched(&matched);
        EXPECT_EQ(Level(c.ball), c.amount) << c.amount;
        EXPECT_EQ(Level(c.size), 1) << c.amount;
        EXPECT_EQ(statistics->GetStatList(false).size(), 2u) << c.amount;
    }
}

TEST_F(PlayerStatisticsTest, HandlersTable)
{
    // The amounts are indexed by colour, so {2, 0, 1} gives BallCollected1 two and BallCollected3
    // one.
    auto blasted = VurOzaCore::BlastedMatchables::Create({2, 0, 1}, {}, {});
    statistics->RecordMatchablesBlasted(&blasted);
    for (auto formed : {VurOzaCore::BoosterFormed::Create(1, 2), VurOzaCore::BoosterFormed::Create(3, 0)})
    {
        statistics->RecordBoosterSpawned(&formed);
    }
    Activate({VurOzaCore::BoosterKind::FourWay, VurOzaCore::BoosterKind::Vertical, VurOzaCore::BoosterKind::None});
    // A null payload must add nothing, which the size check at the end of the test would reveal.
    statistics->RecordBoosterActivated(nullptr);
    // The negative amount is left out: 5 + 4 + 3 = 12, where adding it would give 11. The gains of
    // 5 and 3 also have counters of their own, the gain of 4 has none.
    for (int gained : {5, 4, 3, -1})
    {
        auto moves = VurOzaCore::GenericAmount::Create(gained);
        statistics->MovesAcquired(&moves);
    }
    for (int used : {2, 0})
    {
        auto moves = VurOzaCore::GenericAmount::Create(used);
        statistics->MovesUsed(&moves);
    }
    for (auto used : {VurOzaCore::PowerUpUsed::Create(2, 1), VurOzaCore::PowerUpUsed::Create(4, 1)})
    {
        statistics->PowerUpUsed(&used);
    }
    statistics->RecordMatchablesMatched(nullptr);
    const std::vector<std::pair<Stat, int>> expected = {{Stat::BallCollected1, 2},     {Stat::BallCollected2, 0},
                                                        {Stat::BallCollected3, 1},     {Stat::Booster2SpawnedL, 1},
                                                        {Stat::BoostersBlown2, 1},     {Stat::MovesAcquired, 12},
                                                        {Stat::Plus5MovesAcquired, 1}, {Stat::Plus3MovesAcquired, 1},
                                                        {Stat::MovesUsed, 2},          {Stat::PowerUp2Used, 1}};
    for (const auto& [stat, count] : expected)
    {
        EXPECT_EQ(Level(stat), count) << TamselMeta::PlayerStatistics::StatName(stat);
    }
    EXPECT_EQ(statistics->GetStatList(false).size(), expected.size()) << "nothing else is counted";
    EXPECT_EQ(Level(Stat::LevelsCompleted), 0);
}

TEST_F(PlayerStatisticsTest, EventCollectablesAndTheFourLevelOperationKeys)
{
    // A destroyed object counts at every position that holds its id, so one "guid-a" raises the
    // counters for positions 0 and 3, and one "guid-b" those for 2 and 5.
    statistics->OnLevelStart(std::vector<std::string>{"guid-a", "", "guid-b", "guid-a", "x", "guid-b"});
    for (const char* guid : {"guid-a", "guid-b", "other", ""})
    {
        auto destroyed = VurOzaCore::DestroyableDestroyed::Create(guid, -1, {}, false);
        statistics->DestroyableDestroyed(&destroyed);
    }
    Activate({VurOzaCore::BoosterKind::Horizontal, VurOzaCore::BoosterKind::Circle, VurOzaCore::BoosterKind::Circle});
    EXPECT_EQ(Level(Stat::EventCollectableDestroyed0), 1);
    EXPECT_EQ(Level(Stat::EventCollectableDestroyed3), 1);
    EXPECT_EQ(Level(Stat::EventCollectableDestroyed2), 1);
    EXPECT_EQ(statistics->GetStatCount(static_cast<Stat>(355), false), 1) << "the sixth definition is unnamed";
    // A key stays in the result at zero, as zippetBoosters does, and special equals the sum of the
    // other three: 1 + 0 + 2.
    EXPECT_EQ(statistics->LevelOperationStatistics(),
              (TamselMeta::LevelStatistics{
                  {"tolberBoosters", 1}, {"zippetBoosters", 0}, {"kabboBoosters", 2}, {"special", 3}}));
}

TEST_F(PlayerStatisticsTest, AFailedLevelLeavesTheTotalsAndACompletedOneAddsToThem)
{
    auto four = VurOzaCore::GenericAmount::Create(4);
    auto one = VurOzaCore::GenericAmount::Create(1);
    statistics->MovesUsed(&four);
    statistics->ProcessSessionStats(false);
    EXPECT_TRUE(statistics->GetStatList(false).empty());
    EXPECT_EQ(Total(Stat::MovesUsed), 0);
    statistics->MovesUsed(&four);
    statistics->IncreaseStat(static_cast<Stat>(999), 2, false);
    statistics->ProcessSessionStats(true);
    statistics->MovesUsed(&one);
    // The total of 5 is 4 + 1, without the 4 of the failed level. If the first completed level had
    // kept its count, this call would add 4 again and give 9.
    statistics->ProcessSessionStats(true);
    EXPECT_EQ(Total(Stat::MovesUsed), 5);
    EXPECT_EQ(Total(static_cast<Stat>(999)), 2) << "a counter under the decimal text of an unnamed value folds";
    EXPECT_TRUE(statistics->GetStatList(false).empty());
}

TEST_F(PlayerStatisticsTest, UnknownCounterNamesAreLoggedAndSkipped)
{
    EXPECT_FALSE(TamselMeta::PlayerStatistics::ParseStatType("NoSuchStat"));
    // A value that has a name is refused as a number, while an unnamed one such as 999 is kept
    // under its digits, so a counter has one spelling.
    EXPECT_FALSE(TamselMeta::PlayerStatistics::ParseStatType("2001")) << "a named value goes by its name";
    EXPECT_EQ(TamselMeta::PlayerStatistics::ParseStatType("Match2Count"), Stat::Match2Count);
}

} // namespace
} // namespace TamselMeta::test
