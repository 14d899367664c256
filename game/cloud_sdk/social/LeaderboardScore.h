#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "cloud_sdk/core/Proxy.h"

namespace Zelk
{

/// `Leaderboard.Score`: one score of a level: the level name, the account id, the points and text
/// properties. Every member but the constructors and Dispose raises ObjectDisposedException once
/// disposed. Scores compare through the library's comparisons (LeaderboardComparisons).
class LeaderboardScore : public Proxy
{
public:
    /// A new, owned score with the library's empty values.
    LeaderboardScore();
    /// The members with texts raise a pending native error.
    explicit LeaderboardScore(const std::string& levelName);
    LeaderboardScore(const std::string& levelName, const std::string& accountId);
    LeaderboardScore(const LeaderboardScore& other);
    LeaderboardScore(void* cPtr, bool cMemoryOwn);

    static void* getCPtr(const LeaderboardScore* score) { return Proxy::getCPtr(score); }

    std::string GetAccountId() const;
    std::string GetLevelName() const;
    void SetPoints(std::int64_t points);
    std::int64_t GetPoints() const;
    void SetProperty(const std::string& key, const std::string& value);
    bool HasProperty(const std::string& name) const;
    std::string GetProperty(const std::string& key) const;
    /// A copy of the properties; the score keeps its own.
    std::map<std::string, std::string> GetProperties() const;
    std::string ToString() const;
    /// A new, owned score from its text form; raises a pending native error (a text that is no score).
    static LeaderboardScore FromString(const std::string& score);

    /// False for none; otherwise the library's equality.
    bool Equals(const LeaderboardScore* other) const;
    /// Follows Equals: level, account and points, the fields the library's equality compares.
    std::size_t GetHashCode() const;

    bool operator==(const LeaderboardScore& other) const;
    bool operator!=(const LeaderboardScore& other) const;
    bool operator<(const LeaderboardScore& other) const;
    bool operator<=(const LeaderboardScore& other) const;
    bool operator>(const LeaderboardScore& other) const;
    bool operator>=(const LeaderboardScore& other) const;
};

/// The library's six score comparisons, for scores that may be missing: == and != decide a missing
/// score without the library (equal only when both are missing); the orderings pass 0 for it, and the
/// library's refusal then raises. Each raises a pending native error.
struct LeaderboardComparisons
{
    static bool Equal(const LeaderboardScore* a, const LeaderboardScore* b);
    static bool NotEqual(const LeaderboardScore* a, const LeaderboardScore* b);
    static bool Less(const LeaderboardScore* a, const LeaderboardScore* b);
    static bool LessOrEqual(const LeaderboardScore* a, const LeaderboardScore* b);
    static bool Greater(const LeaderboardScore* a, const LeaderboardScore* b);
    static bool GreaterOrEqual(const LeaderboardScore* a, const LeaderboardScore* b);
};

} // namespace Zelk

template <>
struct std::hash<Zelk::LeaderboardScore>
{
    std::size_t operator()(const Zelk::LeaderboardScore& score) const { return score.GetHashCode(); }
};
