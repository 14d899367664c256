/*
 * Holds a fetched rank and score in a native object; the other constructors create or copy that
 * object and delegate to the pointer constructor, which hands it to Proxy with its delete
 * function.
 */
#include "cloud_sdk/social/LeaderboardResult.h"

#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/RAVOVID.h"

namespace Zelk
{
namespace
{
void DeleteResult(void* cPtr)
{
    Native::Zelk_delete_Leaderboard_Result(cPtr);
}

void* Checked(void* cPtr)
{
    RAVOVID::SWIGPendingException::RaisePending();
    return cPtr;
}
} // namespace

LeaderboardResult::LeaderboardResult() : LeaderboardResult(Native::Zelk_new_Leaderboard_Result_0(), true) {}

LeaderboardResult::LeaderboardResult(std::int64_t rank, const LeaderboardScore& score)
    : LeaderboardResult(Checked(Native::Zelk_new_Leaderboard_Result_1(rank, LeaderboardScore::getCPtr(&score))), true)
{}

LeaderboardResult::LeaderboardResult(const LeaderboardResult& other)
    : LeaderboardResult(Checked(Native::Zelk_new_Leaderboard_Result_2(getCPtr(&other))), true)
{}

LeaderboardResult::LeaderboardResult(void* cPtr, bool cMemoryOwn) : Proxy(cPtr, cMemoryOwn, "Result", &DeleteResult) {}

std::int64_t LeaderboardResult::GetRank() const
{
    return Native::Zelk_Leaderboard_Result_GetRank(Self());
}

LeaderboardScore LeaderboardResult::GetScore() const
{
    // This wrapper only borrows the score inside the result. The explicit copy below makes an
    // owned one; returning kept itself could let the compiler elide the copy and hand out the
    // borrowed wrapper.
    const LeaderboardScore kept(Native::Zelk_Leaderboard_Result_GetScore(Self()), false);
    return LeaderboardScore(kept);
}

} // namespace Zelk
