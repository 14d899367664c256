#pragma once

// The leaderboard's records and lists: a score (level, account, points, text properties) and a
// fetched result (rank and score).

#include <cstdint>
#include <string>

#include "ContainerTypes.h"

namespace ravovid
{

class LeaderboardScoreObject : public NativeObject
{
public:
    LeaderboardScoreObject() = default;
    LeaderboardScoreObject(const LeaderboardScoreObject&) = default;
    // The properties map is a native object of its own: only its entries are copied.
    LeaderboardScoreObject& operator=(const LeaderboardScoreObject& other)
    {
        m_levelName = other.m_levelName;
        m_accountId = other.m_accountId;
        m_points = other.m_points;
        m_properties.Entries() = other.m_properties.Entries();
        return *this;
    }
    const char* ClassName() const override { return "Leaderboard.Score"; }

    std::string m_levelName;
    std::string m_accountId;
    std::int64_t m_points = 0;
    StringDictObject m_properties;
};

class LeaderboardResultObject : public NativeObject
{
public:
    const char* ClassName() const override { return "Leaderboard.Result"; }

    std::int64_t m_rank = 0;
    LeaderboardScoreObject m_score;
};

RAVOVID_CONTAINER_TAG(LeaderboardScores)
RAVOVID_CONTAINER_TAG(LeaderboardResults)
using LeaderboardScoresObject = ListObject<LeaderboardScoresTag, RecordCodec<LeaderboardScoreObject>>;
using LeaderboardResultsObject = ListObject<LeaderboardResultsTag, RecordCodec<LeaderboardResultObject>>;

} // namespace ravovid
