#pragma once

#include <cstdint>

#include "cloud_sdk/social/LeaderboardScore.h"

namespace Zelk
{

/// `Leaderboard.Result`: a fetched entry, its rank and its score. Its members raise
/// ObjectDisposedException once disposed.
class LeaderboardResult : public Proxy
{
public:
    LeaderboardResult();
    /// Raises a pending native error.
    LeaderboardResult(std::int64_t rank, const LeaderboardScore& score);
    LeaderboardResult(const LeaderboardResult& other);
    LeaderboardResult(void* cPtr, bool cMemoryOwn);

    std::int64_t GetRank() const;
    /// A new owned copy of the score; the result keeps its own.
    LeaderboardScore GetScore() const;
};

} // namespace Zelk
