#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cloud_sdk/core/CallbackKind.h"
#include "cloud_sdk/core/IdentitySessionBase.h"
#include "cloud_sdk/core/ServiceProxy.h"
#include "cloud_sdk/social/LeaderboardResult.h"

namespace Zelk
{

/// The leaderboard service: submits scores of named levels and fetches one score, the scores of given
/// accounts, a matchmaking window and the top scores. Every call ends with its success or its error
/// callback; the error carries a code alone.
class Leaderboard : public ServiceProxy<Leaderboard>
{
public:
    static constexpr const char* CLASS_NAME = "Leaderboard";

    using Score = LeaderboardScore;
    using Result = LeaderboardResult;

    enum class ErrorCode : std::int32_t
    {
        ErrorNoSuchLevel = 0,
        ErrorInvalidParameters = 1,
        ErrorNetworkFailure = 2,
        ErrorOtherReason = 3,
    };

    /// Receives owned copies, in the library's order.
    struct ScoresFetchedCallback : CallbackKind<ScoresFetchedCallback, void(const std::vector<Result>& results)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Leaderboard+ScoresFetchedCallback";
    };
    struct ScoreSubmittedCallback : CallbackKind<ScoreSubmittedCallback, void()>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Leaderboard+ScoreSubmittedCallback";
    };
    /// Receives a borrowed result, valid while the handler runs.
    struct ScoreFetchedCallback : CallbackKind<ScoreFetchedCallback, void(const Result& result)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Leaderboard+ScoreFetchedCallback";
    };
    struct ErrorCallback : CallbackKind<ErrorCallback, void(ErrorCode errorCode)>
    {
        using CallbackKind::CallbackKind;
        static constexpr const char* FULL_NAME = "Zelk.Leaderboard+ErrorCallback";
    };

    /// A new, owned service of the identity; raises a pending native error.
    explicit Leaderboard(const IdentitySessionBase& identity);
    Leaderboard(void* cPtr, bool cMemoryOwn);

    /// The calls raise ObjectDisposedException once disposed (registering nothing), ArgumentNullException
    /// for "c" without a list (the registered call then stays until Dispose), and a pending native error.
    void SubmitScore(const Score* score, ScoreSubmittedCallback onSubmitted, ErrorCallback onError);
    void SubmitScores(const std::vector<Score>* scores, ScoreSubmittedCallback onSubmitted, ErrorCallback onError);
    void FetchScore(const std::string& levelName, ScoreFetchedCallback onFetched, ErrorCallback onError);
    void FetchScores(const std::vector<std::string>* accountIds, const std::string& levelName,
                     ScoresFetchedCallback onFetched, ErrorCallback onError);
    void Matchmake(const std::string& levelName, std::int32_t offset, std::uint32_t limit,
                   ScoresFetchedCallback onFetched, ErrorCallback onError);
    void FetchTopScores(const std::string& levelName, std::uint32_t fetchLimit, ScoresFetchedCallback onFetched,
                        ErrorCallback onError);

private:
    void SwigDirectorConnect();

    static void SwigDirectorOnScoresFetchedCallback(Cookie cookie, void* results);
    static void SwigDirectorOnScoreSubmittedCallback(Cookie cookie);
    static void SwigDirectorOnScoreFetchedCallback(Cookie cookie, void* result);
    static void SwigDirectorOnErrorCallback(Cookie cookie, std::int32_t errorCode);
};

} // namespace Zelk
