/*
 * Submits scores to a Leaderboard, fetches them back in several ways and checks how Score and
 * Result behave as values. Calls are queued and answered by Pump(); the handlers put ranks and
 * accounts in m_results, error codes in m_errors and successes in m_submitted. m_results holds one
 * fetch at a time, so each fetch is pumped and checked before the next. The remaining tests cover
 * comparison, hashing, text conversion, copies and disposal.
 */
#include <optional>

#include "SocialTestB.h"
#include "cloud_sdk/core/Exceptions.h"
#include "cloud_sdk/social/Leaderboard.h"
#include "cloud_sdk/social/LeaderboardLists.h"

namespace Zelk::test
{
namespace
{
using Score = Leaderboard::Score;
using ErrorCode = Leaderboard::ErrorCode;

Score MakeScore(const std::string& level, const std::string& account, std::int64_t points)
{
    Score score(level, account);
    score.SetPoints(points);
    return score;
}

class LeaderboardTest : public SocialTestB
{
protected:
    Leaderboard::ScoresFetchedCallback KeepResults()
    {
        // Clears first, so m_results reflects the latest fetch alone. Rank and account are copied
        // out as plain values, which stay valid after the handler returns.
        return [this](const std::vector<Leaderboard::Result>& results) {
            m_results.clear();
            for (const Leaderboard::Result& result : results)
            {
                m_results.emplace_back(result.GetRank(), result.GetScore().GetAccountId());
            }
        };
    }
    Leaderboard::ErrorCallback KeepError()
    {
        return [this](ErrorCode code) { m_errors.push_back(code); };
    }
    // Pumps before returning, so the scores are in place for the next call. That Pump() also
    // answers any call queued earlier on the board.
    void Submit(Leaderboard& board, const std::vector<Score>& scores)
    {
        board.SubmitScores(
            &scores, [this] { ++m_submitted; }, KeepError());
        Pump();
    }

    int m_submitted = 0;
    std::vector<std::pair<std::int64_t, std::string>> m_results;
    std::vector<ErrorCode> m_errors;
};

TEST_F(LeaderboardTest, SubmittedScoresAreRankedAndFetchedByTopByAccountsAndAroundTheCaller)
{
    const std::string me = LogIn();
    Leaderboard board(Identity());
    // With the caller's later 80 replacing 70, the level ranks b with 90 first, the caller with 80
    // second, a with 50 third and c with 10 fourth.
    Submit(board,
           {MakeScore("L1", "a", 50), MakeScore("L1", "b", 90), MakeScore("L1", me, 70), MakeScore("L1", "c", 10)});
    const Score mine = MakeScore("L1", me, 80);
    board.SubmitScore(
        &mine, [this] { ++m_submitted; }, KeepError());
    Pump();
    // Success is reported once per call and not per score: one for the list of four, one for the
    // single score.
    EXPECT_EQ(m_submitted, 2);

    board.FetchTopScores("L1", 2, KeepResults(), KeepError());
    Pump();
    EXPECT_EQ(m_results, (std::vector<std::pair<std::int64_t, std::string>>{{1, "b"}, {2, me}}));
    const std::vector<std::string> accounts = {"c", "a"};
    board.FetchScores(&accounts, "L1", KeepResults(), KeepError());
    Pump();
    // The accounts were asked for as c, a but come back in rank order, and keep their rank within
    // the whole level, 3 and 4, not 1 and 2.
    EXPECT_EQ(m_results, (std::vector<std::pair<std::int64_t, std::string>>{{3, "a"}, {4, "c"}}));
    // The offset counts from the caller's rank: 2 - 1 = 1 is the first rank returned, and three
    // entries give ranks 1 to 3.
    board.Matchmake("L1", -1, 3, KeepResults(), KeepError());
    Pump();
    EXPECT_EQ(m_results, (std::vector<std::pair<std::int64_t, std::string>>{{1, "b"}, {2, me}, {3, "a"}}));

    std::int64_t rank = 0;
    std::int64_t points = 0;
    // Takes no account: it answers with the score of the logged-in caller.
    board.FetchScore(
        "L1",
        [&](const Leaderboard::Result& result) {
            rank = result.GetRank();
            points = result.GetScore().GetPoints();
        },
        KeepError());
    // A level without scores ends in the error handler, so this success handler has nothing to do.
    board.FetchScore(
        "unknown", [](const Leaderboard::Result&) {}, KeepError());
    Pump();
    EXPECT_EQ(rank, 2);
    EXPECT_EQ(points, 80) << "the later score replaced the earlier";
    EXPECT_EQ(m_errors, std::vector<ErrorCode>{ErrorCode::ErrorNoSuchLevel});
    EXPECT_EQ(board.PendingCallbackCount(), 0u);
}

TEST_F(LeaderboardTest, ScoreOperatorsFollowTheTableForMissingAndPresentScores)
{
    const Score low = MakeScore("L", "a", 1);
    const Score high = MakeScore("L", "b", 2);
    const Score lowAgain = MakeScore("L", "a", 1);
    const Score* none = nullptr;
    // Equality accepts null on either side and settles it without looking into a score, whereas
    // the orderings further down throw on null.
    EXPECT_TRUE(LeaderboardComparisons::Equal(none, none)) << "both missing: equal";
    EXPECT_FALSE(LeaderboardComparisons::NotEqual(none, none));
    EXPECT_FALSE(LeaderboardComparisons::Equal(&low, none)) << "one missing: unequal";
    EXPECT_TRUE(LeaderboardComparisons::NotEqual(none, &low));
    // These are separate objects with the same level, account and points, so equality goes by
    // value and not by address.
    EXPECT_TRUE(low == lowAgain) << "both present: the library decides";
    EXPECT_FALSE(low != lowAgain);
    EXPECT_TRUE(low != high);
    EXPECT_TRUE(low < high);
    EXPECT_TRUE(low <= lowAgain);
    EXPECT_TRUE(high > low);
    EXPECT_FALSE(low >= high);
    EXPECT_TRUE(low.Equals(&lowAgain));
    EXPECT_FALSE(low.Equals(nullptr));

    EXPECT_THROW(LeaderboardComparisons::Less(&low, none), Exception) << "an ordering passes 0 to the library";
    Score disposed = MakeScore("L", "a", 1);
    disposed.Dispose();
    // A comparison with a disposed score throws as one with a null score does, while a getter
    // reports the disposal itself.
    EXPECT_THROW((void)(disposed > low), Exception);
    EXPECT_THROW(disposed.GetPoints(), ObjectDisposedException);
}

TEST_F(LeaderboardTest, EqualScoresHashAlikeAndDifferentOnesUsuallyNot)
{
    const Score a = MakeScore("L", "a", 1);
    const Score same = MakeScore("L", "a", 1);
    const Score other = MakeScore("L", "a", 2);
    // Equal scores must hash alike, or a hashed container would fail to find them. The inequality
    // below holds for these two values but is no general promise of a hash.
    EXPECT_EQ(a.GetHashCode(), same.GetHashCode());
    EXPECT_EQ(std::hash<Score>()(a), std::hash<Score>()(same));
    EXPECT_NE(a.GetHashCode(), other.GetHashCode());
}

TEST_F(LeaderboardTest, AScoreKeepsItsPropertiesAndTravelsAsText)
{
    Score score = MakeScore("L", "a", 42);
    score.SetProperty("mode", "hard");
    EXPECT_TRUE(score.HasProperty("mode"));
    EXPECT_FALSE(score.HasProperty("other"));
    EXPECT_EQ(score.GetProperty("mode"), "hard");
    // The text form carries the properties as well, so the round trip gives back an equal score
    // with its map intact.
    const Score back = Score::FromString(score.ToString());
    EXPECT_TRUE(back == score);
    EXPECT_EQ(back.GetProperties(), (std::map<std::string, std::string>{{"mode", "hard"}}));
    EXPECT_THROW(Score::FromString("not a score"), ArgumentException);

    const Leaderboard::Result result(3, score);
    Score first = result.GetScore();
    const Score second = result.GetScore();
    // Changes the first copy only; neither the second copy nor the score inside the result may
    // follow.
    first.SetPoints(1);
    EXPECT_EQ(second.GetPoints(), 42) << "each GetScore is an independent copy";
    EXPECT_EQ(result.GetScore().GetPoints(), 42);
}

TEST_F(LeaderboardTest, ErrorsAndRefusedCallsLeaveTheRightRecords)
{
    Script("Leaderboard_FetchTopScores", R"({"error": 77})");
    Leaderboard board(Identity());
    Submit(board, {MakeScore("L", "a", 1)});
    board.FetchTopScores("L", 5, KeepResults(), KeepError());
    // This submission's Pump() also answers the fetch queued just before it, which is why code 77
    // precedes ErrorInvalidParameters in the list.
    Submit(board, {MakeScore("L", "", 1)});
    Pump();
    EXPECT_EQ(m_errors, (std::vector<ErrorCode>{static_cast<ErrorCode>(77), ErrorCode::ErrorInvalidParameters}));
    EXPECT_THROW(board.SubmitScores(
                     nullptr, [] {}, KeepError()),
                 ArgumentNullException);
    // The null list was refused after registration, so that record stays until Dispose() clears
    // it.
    EXPECT_EQ(board.PendingCallbackCount(), 1u);
    board.Dispose();
    EXPECT_EQ(board.PendingCallbackCount(), 0u);
    // A disposed board throws before it registers anything, which keeps the count at 0.
    EXPECT_THROW(board.FetchTopScores("L", 1, KeepResults(), KeepError()), ObjectDisposedException);
    EXPECT_EQ(board.PendingCallbackCount(), 0u);
}

TEST_F(LeaderboardTest, TheScoreListIsGuardedAfterDisposal)
{
    LeaderboardScores list(std::vector<Score>{MakeScore("L", "a", 1)});
    EXPECT_EQ(list.Count(), 1);
    list.Dispose();
    // Unlike GameLogItems, this list checks for disposal even for a constant flag.
    EXPECT_THROW((void)list.IsReadOnly(), ObjectDisposedException);
}

} // namespace
} // namespace Zelk::test
