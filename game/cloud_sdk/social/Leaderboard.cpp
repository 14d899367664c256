/*
 * Wraps a native leaderboard service and turns its answers into typed C++ callbacks. Each request
 * takes the native pointer, registers its success and error callbacks under one cookie, makes the
 * native call with that cookie and then raises a pending error. The native side answers through
 * one of four static functions, which uses the cookie to find the registered callback and invokes
 * it with converted arguments. Those functions must be connected before an answer can arrive, so
 * the constructors do it.
 */
#include "cloud_sdk/social/Leaderboard.h"

#include "cloud_sdk/core/Exceptions.h"
#include "cloud_sdk/core/SwigTypeExtensions.h"
#include "cloud_sdk/social/LeaderboardLists.h"

namespace Zelk
{
namespace
{
void DeleteLeaderboard(void* cPtr)
{
    Native::Zelk_delete_Leaderboard(cPtr);
}

// The argument is evaluated before this body, so the check comes after the native constructor has
// run; when it raises, no proxy is built around the pointer.
void* Checked(void* cPtr)
{
    RAVOVID::SWIGPendingException::RaisePending();
    return cPtr;
}

// The exception names the parameter "c" for both callers, whether the null list was scores or
// accountIds. An empty list passes.
template <class T>
const T& Required(const T* list)
{
    if (list == nullptr)
    {
        throw ArgumentNullException("Value cannot be null.", "c");
    }
    return *list;
}
} // namespace

Leaderboard::Leaderboard(const IdentitySessionBase& identity)
    : Leaderboard(Checked(Native::Zelk_new_Leaderboard(identity.SharedPtr().CPtr())), true)
{
    SwigDirectorConnect();
}

Leaderboard::Leaderboard(void* cPtr, bool cMemoryOwn) : ServiceProxy(cPtr, cMemoryOwn, &DeleteLeaderboard)
{
    // A null pointer leaves nothing to connect, so a proxy around it is built without callbacks.
    if (cPtr != nullptr)
    {
        SwigDirectorConnect();
    }
}

void Leaderboard::SwigDirectorConnect()
{
    // The functions are matched by position. The first and third share one signature, so swapping
    // them would still compile but send a result list to the single-result handler.
    Native::Zelk_Leaderboard_director_connect(Self(), &SwigDirectorOnScoresFetchedCallback,
                                              &SwigDirectorOnScoreSubmittedCallback,
                                              &SwigDirectorOnScoreFetchedCallback, &SwigDirectorOnErrorCallback);
}

void Leaderboard::SubmitScore(const Score* score, ScoreSubmittedCallback onSubmitted, ErrorCallback onError)
{
    void* self = Self();
    // BeginCall registers both callbacks under this one cookie, so the native call receives it
    // twice: once for success, once for error.
    const Cookie cookie = BeginCall(std::move(onSubmitted), std::move(onError));
    Native::Zelk_Leaderboard_SubmitScore(self, Score::getCPtr(score), cookie, cookie);
    RaisePendingAfterCall(cookie);
}

void Leaderboard::SubmitScores(const std::vector<Score>* scores, ScoreSubmittedCallback onSubmitted,
                               ErrorCallback onError)
{
    void* self = Self();
    const Cookie cookie = BeginCall(std::move(onSubmitted), std::move(onError));
    const LeaderboardScores list(Required(scores));
    Native::Zelk_Leaderboard_SubmitScores(self, getCPtr(&list), cookie, cookie);
    RaisePendingAfterCall(cookie);
}

void Leaderboard::FetchScore(const std::string& levelName, ScoreFetchedCallback onFetched, ErrorCallback onError)
{
    void* self = Self();
    const Cookie cookie = BeginCall(std::move(onFetched), std::move(onError));
    Native::Zelk_Leaderboard_FetchScore(self, levelName.c_str(), cookie, cookie);
    RaisePendingAfterCall(cookie);
}

void Leaderboard::FetchScores(const std::vector<std::string>* accountIds, const std::string& levelName,
                              ScoresFetchedCallback onFetched, ErrorCallback onError)
{
    void* self = Self();
    const Cookie cookie = BeginCall(std::move(onFetched), std::move(onError));
    // The converted list is a named local because the native call takes its raw pointer; it lives
    // until this method returns.
    const StringList list = SwigTypeExtensions::ToSwigList(Required(accountIds));
    Native::Zelk_Leaderboard_FetchScores(self, getCPtr(&list), levelName.c_str(), cookie, cookie);
    RaisePendingAfterCall(cookie);
}

void Leaderboard::Matchmake(const std::string& levelName, std::int32_t offset, std::uint32_t limit,
                            ScoresFetchedCallback onFetched, ErrorCallback onError)
{
    void* self = Self();
    const Cookie cookie = BeginCall(std::move(onFetched), std::move(onError));
    Native::Zelk_Leaderboard_Matchmake(self, levelName.c_str(), offset, limit, cookie, cookie);
    RaisePendingAfterCall(cookie);
}

void Leaderboard::FetchTopScores(const std::string& levelName, std::uint32_t fetchLimit,
                                 ScoresFetchedCallback onFetched, ErrorCallback onError)
{
    void* self = Self();
    const Cookie cookie = BeginCall(std::move(onFetched), std::move(onError));
    Native::Zelk_Leaderboard_FetchTopScores(self, levelName.c_str(), fetchLimit, cookie, cookie);
    RaisePendingAfterCall(cookie);
}

void Leaderboard::SwigDirectorOnScoresFetchedCallback(Cookie cookie, void* results)
{
    // The native list is wrapped without ownership and copied by ToList, so the handler's vector
    // does not depend on the native list afterwards.
    DispatchOneShot<ScoresFetchedCallback>(cookie, ReleaseRule::Always, [&](const ScoresFetchedCallback& cb) {
        Invoke(cb, true, SwigTypeExtensions::ToList(LeaderboardResults(results, false)));
    });
}

void Leaderboard::SwigDirectorOnScoreSubmittedCallback(Cookie cookie)
{
    DispatchOneShot<ScoreSubmittedCallback>(cookie, ReleaseRule::Always,
                                            [&](const ScoreSubmittedCallback& cb) { Invoke(cb, false); });
}

void Leaderboard::SwigDirectorOnScoreFetchedCallback(Cookie cookie, void* result)
{
    // The wrapper is a temporary that does not own the native result. A handler that wants to keep
    // the result must copy it, which creates a native object of its own.
    DispatchOneShot<ScoreFetchedCallback>(
        cookie, ReleaseRule::Always, [&](const ScoreFetchedCallback& cb) { Invoke(cb, true, Result(result, false)); });
}

void Leaderboard::SwigDirectorOnErrorCallback(Cookie cookie, std::int32_t errorCode)
{
    // The code is cast without a range check: 2 becomes ErrorNetworkFailure, while a number
    // outside 0 to 3 reaches the handler as an unnamed value.
    DispatchOneShot<ErrorCallback>(cookie, ReleaseRule::Always, [&](const ErrorCallback& cb) {
        Invoke(cb, false, static_cast<ErrorCode>(errorCode));
    });
}

} // namespace Zelk
