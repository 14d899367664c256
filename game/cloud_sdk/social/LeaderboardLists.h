/*
 * Builds two list types from one NativeList template, each configured by a traits struct that
 * supplies the element type and native entries.
 */
#pragma once

// The native lists of the leaderboard: scores to submit and fetched results.

#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/NativeList.h"
#include "cloud_sdk/social/LeaderboardResult.h"

namespace Zelk
{

struct LeaderboardScoresTraits
{
    static constexpr const char* CLASS_NAME = "LeaderboardScores";
    using Value = LeaderboardScore;
    static constexpr bool GUARDED = true;
    static constexpr bool CHECKS_VALUES = true;
    ZELK_LIST_ENTRIES(LeaderboardScores)
};

// Leaderboard wraps such a list without owning it when scores arrive, while LeaderboardScores is
// filled from the caller's vector before a submit.
struct LeaderboardResultsTraits
{
    static constexpr const char* CLASS_NAME = "LeaderboardResults";
    using Value = LeaderboardResult;
    static constexpr bool GUARDED = true;
    static constexpr bool CHECKS_VALUES = true;
    ZELK_LIST_ENTRIES(LeaderboardResults)
};

using LeaderboardScores = NativeList<LeaderboardScoresTraits>;
using LeaderboardResults = NativeList<LeaderboardResultsTraits>;

} // namespace Zelk
