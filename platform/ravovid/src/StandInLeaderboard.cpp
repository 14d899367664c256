// The leaderboard: the scores submitted through one service object, ranked per level by points
// (highest first, ties in submission order); an account's later score replaces its earlier one.
// The caller's own entry is the one of the session's account. Scripted outcomes can answer with an
// error code instead. Scores compare by points; they are equal when level, account and points are.

#include <algorithm>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "ContainerEntryMacros.h"
#include "Exports.h"
#include "LeaderboardRecords.h"
#include "LibraryLog.h"
#include "StandInOutcomes.h"

namespace ravovid
{
namespace
{
// Keeps the scores of each level in a sorted vector, so that a score's rank is its index plus one.
// Submissions go through SubmitScores, which checks the whole batch before Submit places each
// score. The list queries share FetchResults and differ only in the selection function that picks
// indexes from the vector. Everything runs as posted work through Answer, which lets a scripted
// error replace it. The scores live in the service object alone, and the callbacks have to be
// connected before any answer runs. FetchScore also sends this code when the level exists but the
// caller has no score on it.
constexpr std::int32_t ERROR_NO_SUCH_LEVEL = 0;
// Sent when a submission contains a score without a level name or without an account id.
constexpr std::int32_t ERROR_INVALID_PARAMETERS = 1;

// Filled by position in the connect entry point, so the order must match there. scoresFetched
// receives a list of results, scoreFetched a single one, and the error callback gets a code
// without text.
struct LeaderboardCallbacks
{
    RavovidObjectCallback scoresFetched = nullptr;
    RavovidCookieCallback scoreSubmitted = nullptr;
    RavovidObjectCallback scoreFetched = nullptr;
    RavovidCodeCallback error = nullptr;
};

// Two rules hold for each vector in m_levels, and the ranks depend on both: points never rise from
// one entry to the next, and an account appears at most once. Submit is the one place that adds or
// removes scores.
class LeaderboardObject : public StandInService<LeaderboardCallbacks>
{
public:
    const char* ClassName() const override { return "Leaderboard"; }

    /// Per level, the scores from the highest down.
    std::map<std::string, std::vector<LeaderboardScoreObject>> m_levels;
};

LeaderboardObject& Board(void* self)
{
    return Get<LeaderboardObject>(self);
}
LeaderboardScoreObject& Score(void* self)
{
    return Get<LeaderboardScoreObject>(self);
}
LeaderboardResultObject& Result(void* self)
{
    return Get<LeaderboardResultObject>(self);
}

// A null argument becomes an empty text. Such a score can be created and filled, but SubmitScores
// refuses it while its level or account is empty.
void* NewScore(const char* levelName, const char* accountId)
{
    auto score = std::make_unique<LeaderboardScoreObject>();
    score->m_levelName = levelName != nullptr ? TextCodec::In(levelName, "levelName") : std::string();
    score->m_accountId = accountId != nullptr ? TextCodec::In(accountId, "accountId") : std::string();
    return ObjectRegistry::Publish(score.release());
}

// The rank is stored as given; it is not checked against any board.
void* NewResult(std::int64_t rank, void* score)
{
    auto result = std::make_unique<LeaderboardResultObject>();
    result->m_rank = rank;
    result->m_score = ObjectRegistry::Get<LeaderboardScoreObject>(score, "score");
    return ObjectRegistry::Publish(result.release());
}

// Gives a JSON object that ScoreFromText can read back. The library sorts the keys, so a score
// looks like {"account":"a","level":"L1","points":50,"properties":{}}.
std::string ScoreText(const LeaderboardScoreObject& score)
{
    return nlohmann::json{{"level", score.m_levelName},
                          {"account", score.m_accountId},
                          {"points", score.m_points},
                          {"properties", score.m_properties.Entries()}}
        .dump();
}

/// A score from its text form; a text that is no score raises an argument error.
void* ScoreFromText(const char* text)
{
    // The last argument turns parse exceptions off. Malformed text yields a discarded value, on
    // which at() throws below, so it ends in the same argument error as a missing key.
    const nlohmann::json parsed = nlohmann::json::parse(TextCodec::In(text, "score"), nullptr, false);
    auto score = std::make_unique<LeaderboardScoreObject>();
    try
    {
        // Level, account and points are required and must have the right type. The properties may
        // be absent, which gives an empty map, but if present they must map texts to texts.
        score->m_levelName = parsed.at("level").get<std::string>();
        score->m_accountId = parsed.at("account").get<std::string>();
        score->m_points = parsed.at("points").get<std::int64_t>();
        score->m_properties.Entries() = parsed.value("properties", std::map<std::string, std::string>());
    }
    catch (const nlohmann::json::exception&)
    {
        // Turns the JSON library's exception into the argument error used at the boundary. The
        // unfinished score is freed by its unique_ptr.
        throw NativeError(RAVOVID_RAISE_ARGUMENT, "Not the text form of a score.", "score");
    }
    return ObjectRegistry::Publish(score.release());
}

// Shared by the six comparison entry points. The test is a plain function pointer, so only
// functions and lambdas without captures fit. The result crosses as 1 or 0.
std::int32_t Compare(void* a, void* b, bool (*test)(const LeaderboardScoreObject&, const LeaderboardScoreObject&))
{
    return test(ObjectRegistry::Get<LeaderboardScoreObject>(a, "a"),
                ObjectRegistry::Get<LeaderboardScoreObject>(b, "b"))
               ? 1
               : 0;
}

// Leaves the properties out, so two scores that differ only there are the same. The ordering entry
// points look at points alone: 50 on one level and 50 on another are each "less or equal" to the
// other without being equal.
bool SameScore(const LeaderboardScoreObject& a, const LeaderboardScoreObject& b)
{
    return a.m_levelName == b.m_levelName && a.m_accountId == b.m_accountId && a.m_points == b.m_points;
}

// From [a 90, b 70, c 50], submitting c 70 first removes c 50 and then finds no entry below 70, so
// the result is [a 90, b 70, c 70]. The newest score counts even when it is lower than the one it
// replaces.
void Submit(LeaderboardObject& board, const LeaderboardScoreObject& score)
{
    // Indexing the map creates the level at its first submission; no level has to be registered
    // beforehand.
    std::vector<LeaderboardScoreObject>& level = board.m_levels[score.m_levelName];
    // Has to come before the search for the place: erasing moves the elements and would invalidate
    // an iterator found earlier.
    std::erase_if(level, [&](const LeaderboardScoreObject& kept) { return kept.m_accountId == score.m_accountId; });
    // The strict comparison skips equal points, so a new score lands behind those it ties with.
    // When no kept score is lower, the result is end() and the score is appended.
    const auto at = std::find_if(level.begin(), level.end(),
                                 [&](const LeaderboardScoreObject& kept) { return kept.m_points < score.m_points; });
    level.insert(at, score);
    LibraryLog::Info("Leaderboard: " + score.m_accountId + " scored " + std::to_string(score.m_points) + " on " +
                     score.m_levelName);
}

/// Runs the answer at the next update, or the scripted error instead.
template <class Work>
void Answer(void* self, const char* operation, RavovidCookie onError, Work work)
{
    // The scripted outcome is taken during the call, so outcomes match operations in call order.
    // The work receives the board at the time it runs and therefore sees the submissions answered
    // before it.
    PostTo(Board(self), [outcome = StandInOutcomes::Next(operation), onError, work](LeaderboardObject& alive) {
        if (StandInOutcomes::IsError(outcome))
        {
            alive.m_callbacks.error(onError, StandInOutcomes::ErrorCode(outcome));
            return;
        }
        work(alive);
    });
}

// All or nothing: one score without a level or account refuses the whole batch with a single
// error. An empty batch is answered as submitted.
void SubmitScores(void* self, std::vector<LeaderboardScoreObject> scores, RavovidCookie onSubmitted,
                  RavovidCookie onError)
{
    Answer(self, "Leaderboard_SubmitScore", onError, [scores, onSubmitted, onError](LeaderboardObject& board) {
        // Kept apart from the storing loop, so that no score is on the board yet when a later one
        // turns out to be invalid.
        for (const LeaderboardScoreObject& score : scores)
        {
            if (score.m_levelName.empty() || score.m_accountId.empty())
            {
                board.m_callbacks.error(onError, ERROR_INVALID_PARAMETERS);
                return;
            }
        }
        // Stored in list order, so if a batch holds two scores of one account on the same level,
        // the later one stays.
        for (const LeaderboardScoreObject& score : scores)
        {
            Submit(board, score);
        }
        board.m_callbacks.scoreSubmitted(onSubmitted);
    });
}

// Copies the scores out of the caller's list during the call, so the posted work does not depend
// on that list.
std::vector<LeaderboardScoreObject> ScoresOf(void* list)
{
    std::vector<LeaderboardScoreObject> scores;
    for (const auto& score : ObjectRegistry::Get<LeaderboardScoresObject>(list, "scores").Elements())
    {
        scores.push_back(*score);
    }
    return scores;
}

/// Answers the results from first to last (ranks from 1) that the selection picks of the level's
/// scores; an unknown level is an error.
template <class Select>
void FetchResults(void* self, const char* operation, const char* levelText, RavovidCookie onFetched,
                  RavovidCookie onError, Select select)
{
    // The level name is converted here, during the call, because the caller's text pointer may no
    // longer be valid when the posted work runs.
    Answer(self, operation, onError,
           [level = TextCodec::In(levelText, "levelName"), onFetched, onError, select](LeaderboardObject& board) {
               // Uses find() rather than indexing, which would create an empty level and make the
               // next query for it succeed.
               const auto found = board.m_levels.find(level);
               if (found == board.m_levels.end())
               {
                   board.m_callbacks.error(onError, ERROR_NO_SUCH_LEVEL);
                   return;
               }
               const std::vector<LeaderboardScoreObject>& scores = found->second;
               LeaderboardResultsObject results;
               // The selection returns zero-based positions, each of which must be below
               // scores.size(), because they are used unchecked. Their order is the order of the
               // results.
               for (std::size_t index : select(board, scores))
               {
                   auto result = std::make_unique<LeaderboardResultObject>();
                   // The rank is the place on the whole level, not within the answer: picking
                   // positions 0 and 2 gives ranks 1 and 3.
                   result->m_rank = static_cast<std::int64_t>(index) + 1;
                   result->m_score = scores[index];
                   results.Elements().push_back(std::move(result));
               }
               // An empty selection is still a success, with an empty list. The list is a local
               // variable, so the receiver may use it only while the callback runs.
               board.m_callbacks.scoresFetched(onFetched, static_cast<NativeObject*>(&results));
           });
}

// Range(3, 5, 4) gives just position 3, and a start at or past the size gives none. Counting the
// collected indexes avoids computing first + count, which could overflow.
std::vector<std::size_t> Range(std::size_t first, std::size_t count, std::size_t size)
{
    std::vector<std::size_t> indexes;
    for (std::size_t i = first; i < size && indexes.size() < count; ++i)
    {
        indexes.push_back(i);
    }
    return indexes;
}

/// The caller's own position in the level, or the size when the caller has no score there.
std::size_t OwnIndex(const LeaderboardObject& board, const std::vector<LeaderboardScoreObject>& scores)
{
    const std::string& account = board.m_identity->m_accountId;
    // The first match is enough, because Submit keeps one score per account. Without a match the
    // iterator is end(), and its distance from the start is the size, one past the last valid
    // position.
    const auto own = std::find_if(scores.begin(), scores.end(),
                                  [&](const LeaderboardScoreObject& score) { return score.m_accountId == account; });
    return static_cast<std::size_t>(own - scores.begin());
}

// Answers the caller's own entry as one result. It does not use FetchResults, since it reports
// through another callback and treats a missing score as an error.
void FetchScore(void* self, const char* levelText, RavovidCookie onFetched, RavovidCookie onError)
{
    Answer(self, "Leaderboard_FetchScore", onError,
           [level = TextCodec::In(levelText, "levelName"), onFetched, onError](LeaderboardObject& board) {
               const auto found = board.m_levels.find(level);
               // The 0 for an unknown level only fills the variable; the test on the next line
               // catches that case before the value is used.
               const std::size_t own = found == board.m_levels.end() ? 0 : OwnIndex(board, found->second);
               // The level test has to stand first: when the level is unknown, found->second must
               // not be read, and the short circuit prevents that.
               if (found == board.m_levels.end() || own == found->second.size())
               {
                   board.m_callbacks.error(onError, ERROR_NO_SUCH_LEVEL);
                   return;
               }
               LeaderboardResultObject result;
               result.m_rank = static_cast<std::int64_t>(own) + 1;
               result.m_score = found->second[own];
               board.m_callbacks.scoreFetched(onFetched, static_cast<NativeObject*>(&result));
           });
}

// Walks the ranked scores and not the account list, so results come in rank order whatever the
// order of the ids. An id listed twice gives one result, and an id without a score on this level
// is left out without an error.
void FetchScores(void* self, void* accountIds, const char* level, RavovidCookie onFetched, RavovidCookie onError)
{
    // A copy that the selection carries along, so the caller's list is not needed once the call
    // has returned.
    const std::vector<std::string> accounts =
        ObjectRegistry::Get<StringListObject>(accountIds, "accountIds").Elements();
    FetchResults(self, "Leaderboard_FetchScores", level, onFetched, onError,
                 [accounts](const LeaderboardObject&, const std::vector<LeaderboardScoreObject>& scores) {
                     std::vector<std::size_t> indexes;
                     for (std::size_t i = 0; i < scores.size(); ++i)
                     {
                         if (std::find(accounts.begin(), accounts.end(), scores[i].m_accountId) != accounts.end())
                         {
                             indexes.push_back(i);
                         }
                     }
                     return indexes;
                 });
}

/// The window of limit results that starts offset places from the caller's own (clamped to the top).
void Matchmake(void* self, const char* level, std::int32_t offset, std::uint32_t limit, RavovidCookie onFetched,
               RavovidCookie onError)
{
    FetchResults(self, "Leaderboard_Matchmake", level, onFetched, onError,
                 [offset, limit](const LeaderboardObject& board, const std::vector<LeaderboardScoreObject>& scores) {
                     // Signed, so that a negative offset can reach above the caller. At position
                     // 4, an offset of -2 and a limit of 5 gives positions 2 to 6, ranks 3 to 7. A
                     // caller without a score counts as standing just past the end: on a level of
                     // 10 scores, offset -3 starts at position 7 and offset 0 gives an empty list.
                     const auto own = static_cast<std::int64_t>(OwnIndex(board, scores));
                     // Clamping moves the start but does not shorten the window: position 1 with
                     // offset -3 starts at 0 and still returns up to limit results. The sum is
                     // 64-bit, and the clamp comes before the cast, where a negative value would
                     // turn into a huge index.
                     const auto first = static_cast<std::size_t>(std::max<std::int64_t>(0, own + offset));
                     return Range(first, limit, scores.size());
                 });
}

// A limit above the number of scores returns them all; a limit of 0 returns an empty list.
void FetchTopScores(void* self, const char* level, std::uint32_t limit, RavovidCookie onFetched, RavovidCookie onError)
{
    FetchResults(self, "Leaderboard_FetchTopScores", level, onFetched, onError,
                 [limit](const LeaderboardObject&, const std::vector<LeaderboardScoreObject>& scores) {
                     return Range(0, limit, scores.size());
                 });
}
} // namespace
} // namespace ravovid

using namespace ravovid;

// The single and the batch submission share SubmitScores and so the same scripted operation name,
// "Leaderboard_SubmitScore". The connect entry point passes the callbacks in the member order of
// LeaderboardCallbacks. GetProperty, GetProperties and GetScore go through PartOf, which works on
// the member inside the score or result named by the handle.
RAVOVID_FORWARD(void*, Zelk_new_Leaderboard, (void* identity),
                PublishService(std::make_unique<LeaderboardObject>(), identity))
RAVOVID_FORWARD(void, Zelk_delete_Leaderboard, (void* self), ObjectRegistry::Delete<LeaderboardObject>(self))
RAVOVID_FORWARD(void, Zelk_Leaderboard_director_connect,
                (void* self, RavovidObjectCallback scoresFetched, RavovidCookieCallback scoreSubmitted,
                 RavovidObjectCallback scoreFetched, RavovidCodeCallback error),
                (void)(Board(self).m_callbacks = {scoresFetched, scoreSubmitted, scoreFetched, error}))
RAVOVID_FORWARD(void, Zelk_Leaderboard_SubmitScore,
                (void* self, void* score, RavovidCookie onSubmitted, RavovidCookie onError),
                SubmitScores(self, {ObjectRegistry::Get<LeaderboardScoreObject>(score, "score")}, onSubmitted, onError))
RAVOVID_FORWARD(void, Zelk_Leaderboard_SubmitScores,
                (void* self, void* scores, RavovidCookie onSubmitted, RavovidCookie onError),
                SubmitScores(self, ScoresOf(scores), onSubmitted, onError))
RAVOVID_FORWARD(void, Zelk_Leaderboard_FetchScore,
                (void* self, const char* level, RavovidCookie onFetched, RavovidCookie onError),
                FetchScore(self, level, onFetched, onError))
RAVOVID_FORWARD(void, Zelk_Leaderboard_FetchScores,
                (void* self, void* accountIds, const char* level, RavovidCookie onFetched, RavovidCookie onError),
                FetchScores(self, accountIds, level, onFetched, onError))
RAVOVID_FORWARD(void, Zelk_Leaderboard_Matchmake,
                (void* self, const char* level, std::int32_t offset, std::uint32_t limit, RavovidCookie onFetched,
                 RavovidCookie onError),
                Matchmake(self, level, offset, limit, onFetched, onError))
RAVOVID_FORWARD(void, Zelk_Leaderboard_FetchTopScores,
                (void* self, const char* level, std::uint32_t limit, RavovidCookie onFetched, RavovidCookie onError),
                FetchTopScores(self, level, limit, onFetched, onError))

RAVOVID_FORWARD(void*, Zelk_new_Leaderboard_Score_0, (const char* level), NewScore(level, nullptr))
RAVOVID_FORWARD(void*, Zelk_new_Leaderboard_Score_1, (void* other), Copy<LeaderboardScoreObject>(other))
RAVOVID_FORWARD(void*, Zelk_new_Leaderboard_Score_2, (), NewEmpty<LeaderboardScoreObject>())
RAVOVID_FORWARD(void*, Zelk_new_Leaderboard_Score_3, (const char* level, const char* account), NewScore(level, account))
RAVOVID_FORWARD(void, Zelk_delete_Leaderboard_Score, (void* self), ObjectRegistry::Delete<LeaderboardScoreObject>(self))
RAVOVID_TEXT_FIELD(Zelk_Leaderboard_Score_GetAccountId, Score, m_accountId)
RAVOVID_TEXT_FIELD(Zelk_Leaderboard_Score_GetLevelName, Score, m_levelName)
RAVOVID_FORWARD(void, Zelk_Leaderboard_Score_SetPoints, (void* self, std::int64_t points),
                (void)(Score(self).m_points = points))
RAVOVID_FORWARD(std::int64_t, Zelk_Leaderboard_Score_GetPoints, (void* self), Score(self).m_points)
RAVOVID_FORWARD(void, Zelk_Leaderboard_Score_SetProperty, (void* self, const char* key, const char* value),
                (void)(Score(self).m_properties.Entries()[TextCodec::In(key, "key")] = TextCodec::In(value, "value")))
RAVOVID_FORWARD(std::int32_t, Zelk_Leaderboard_Score_HasProperty, (void* self, const char* name),
                Score(self).m_properties.Entries().contains(TextCodec::In(name, "name")) ? 1 : 0)
RAVOVID_FORWARD(char*, Zelk_Leaderboard_Score_GetProperty, (void* self, const char* key),
                StringDictObject::GetItem(PartOf(Score(self).m_properties), key))
RAVOVID_FORWARD(void*, Zelk_Leaderboard_Score_GetProperties, (void* self), PartOf(Score(self).m_properties))
RAVOVID_FORWARD(char*, Zelk_Leaderboard_Score_ToString, (void* self), Boundary::MakeText(ScoreText(Score(self))))
RAVOVID_FORWARD(void*, Zelk_Leaderboard_Score_FromString, (const char* text), ScoreFromText(text))

RAVOVID_FORWARD(void*, Zelk_new_Leaderboard_Result_0, (), NewEmpty<LeaderboardResultObject>())
RAVOVID_FORWARD(void*, Zelk_new_Leaderboard_Result_1, (std::int64_t rank, void* score), NewResult(rank, score))
RAVOVID_FORWARD(void*, Zelk_new_Leaderboard_Result_2, (void* other), Copy<LeaderboardResultObject>(other))
RAVOVID_FORWARD(void, Zelk_delete_Leaderboard_Result, (void* self),
                ObjectRegistry::Delete<LeaderboardResultObject>(self))
RAVOVID_FORWARD(std::int64_t, Zelk_Leaderboard_Result_GetRank, (void* self), Result(self).m_rank)
RAVOVID_FORWARD(void*, Zelk_Leaderboard_Result_GetScore, (void* self), PartOf(Result(self).m_score))

RAVOVID_FORWARD(std::int32_t, Zelk_LeaderboardScores_EQU, (void* a, void* b), Compare(a, b, &SameScore))
RAVOVID_FORWARD(std::int32_t, Zelk_LeaderboardScores_NEQ, (void* a, void* b),
                Compare(a, b, [](const LeaderboardScoreObject& x, const LeaderboardScoreObject& y) {
                    // The exact negation of SameScore, so EQU and NEQ can never both hold for a
                    // pair.
                    return !SameScore(x, y);
                }))
RAVOVID_FORWARD(std::int32_t, Zelk_LeaderboardScores_LT, (void* a, void* b),
                Compare(a, b, [](const LeaderboardScoreObject& x, const LeaderboardScoreObject& y) {
                    // Compares points across any levels and accounts; a score with fewer points is
                    // the lesser, even though it stands further down the board.
                    return x.m_points < y.m_points;
                }))
RAVOVID_FORWARD(std::int32_t, Zelk_LeaderboardScores_LTE, (void* a, void* b),
                Compare(a, b, [](const LeaderboardScoreObject& x, const LeaderboardScoreObject& y) {
                    // True for equal points even when SameScore is false, so this is not the same
                    // as LT or EQU.
                    return x.m_points <= y.m_points;
                }))
RAVOVID_FORWARD(std::int32_t, Zelk_LeaderboardScores_GT, (void* a, void* b),
                Compare(a, b, [](const LeaderboardScoreObject& x, const LeaderboardScoreObject& y) {
                    // The mirror image of LT: swapping the two arguments gives the same answer.
                    return x.m_points > y.m_points;
                }))
RAVOVID_FORWARD(std::int32_t, Zelk_LeaderboardScores_GTE, (void* a, void* b),
                Compare(a, b, [](const LeaderboardScoreObject& x, const LeaderboardScoreObject& y) {
                    // For any two scores at least one of LTE and GTE holds, and both hold exactly
                    // when the points are equal.
                    return x.m_points >= y.m_points;
                }))

RAVOVID_DEFINE_LIST(LeaderboardScores, RecordCodec<LeaderboardScoreObject>)
RAVOVID_DEFINE_LIST(LeaderboardResults, RecordCodec<LeaderboardResultObject>)
