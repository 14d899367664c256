/*
 * Keeps a score in a native object and forwards reads, writes and comparisons to it. The
 * constructors and FromString obtain a native pointer and pass it, as owned, to the pointer
 * constructor, which registers the delete function with Proxy. The operators go through
 * LeaderboardComparisons, which settles null cases for equality and otherwise calls the native
 * comparison. Calls wrapped in Checked raise a pending native error after the call, before their
 * result is used.
 */
#include "cloud_sdk/social/LeaderboardScore.h"

#include <functional>

#include "cloud_sdk/core/Containers.h"
#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/SwigTypeExtensions.h"

namespace Zelk
{
namespace
{
void DeleteScore(void* cPtr)
{
    Native::Zelk_delete_Leaderboard_Score(cPtr);
}

// By the time this body runs, the native call in the argument has finished, so an error it left
// pending is raised here and the value is dropped.
template <class T>
T Checked(T value)
{
    RAVOVID::SWIGPendingException::RaisePending();
    return value;
}

// The native answer is an integer, and any nonzero value counts as true. A null score is passed on
// as 0 rather than rejected here.
bool Compared(const NativeEntry<std::int32_t(void*, void*)>& entry, const LeaderboardScore* a,
              const LeaderboardScore* b)
{
    return Checked(entry(LeaderboardScore::getCPtr(a), LeaderboardScore::getCPtr(b)) != 0);
}
} // namespace

LeaderboardScore::LeaderboardScore() : LeaderboardScore(Native::Zelk_new_Leaderboard_Score_2(), true) {}

LeaderboardScore::LeaderboardScore(const std::string& levelName)
    : LeaderboardScore(Checked(Native::Zelk_new_Leaderboard_Score_0(levelName.c_str())), true)
{}

LeaderboardScore::LeaderboardScore(const std::string& levelName, const std::string& accountId)
    : LeaderboardScore(Checked(Native::Zelk_new_Leaderboard_Score_3(levelName.c_str(), accountId.c_str())), true)
{}

// Delegating to the pointer constructor builds the base around a new native object. Copying the
// pointer instead would leave two owners deleting the same object.
LeaderboardScore::LeaderboardScore(const LeaderboardScore& other)
    : LeaderboardScore(Checked(Native::Zelk_new_Leaderboard_Score_1(getCPtr(&other))), true)
{}

LeaderboardScore::LeaderboardScore(void* cPtr, bool cMemoryOwn) : Proxy(cPtr, cMemoryOwn, "Score", &DeleteScore) {}

std::string LeaderboardScore::GetAccountId() const
{
    return RAVOVID::SWIGStringHelper::Take(Native::Zelk_Leaderboard_Score_GetAccountId(Self()));
}

std::string LeaderboardScore::GetLevelName() const
{
    return RAVOVID::SWIGStringHelper::Take(Native::Zelk_Leaderboard_Score_GetLevelName(Self()));
}

// Unlike SetProperty, this does not look for a pending error after the native call.
void LeaderboardScore::SetPoints(std::int64_t points)
{
    Native::Zelk_Leaderboard_Score_SetPoints(Self(), points);
}

std::int64_t LeaderboardScore::GetPoints() const
{
    return Native::Zelk_Leaderboard_Score_GetPoints(Self());
}

void LeaderboardScore::SetProperty(const std::string& key, const std::string& value)
{
    Native::Zelk_Leaderboard_Score_SetProperty(Self(), key.c_str(), value.c_str());
    RAVOVID::SWIGPendingException::RaisePending();
}

bool LeaderboardScore::HasProperty(const std::string& name) const
{
    return Checked(Native::Zelk_Leaderboard_Score_HasProperty(Self(), name.c_str()) != 0);
}

// The text is taken into a std::string first and the pending error is raised afterwards, so a
// failed lookup raises instead of returning that text.
std::string LeaderboardScore::GetProperty(const std::string& key) const
{
    return Checked(RAVOVID::SWIGStringHelper::Take(Native::Zelk_Leaderboard_Score_GetProperty(Self(), key.c_str())));
}

std::map<std::string, std::string> LeaderboardScore::GetProperties() const
{
    // The dictionary is wrapped without ownership, and ToDictionary copies its entries before the
    // temporary wrapper ends.
    return SwigTypeExtensions::ToDictionary(StringDict(Native::Zelk_Leaderboard_Score_GetProperties(Self()), false));
}

std::string LeaderboardScore::ToString() const
{
    return RAVOVID::SWIGStringHelper::Take(Native::Zelk_Leaderboard_Score_ToString(Self()));
}

LeaderboardScore LeaderboardScore::FromString(const std::string& score)
{
    return LeaderboardScore(Checked(Native::Zelk_Leaderboard_Score_FromString(score.c_str())), true);
}

bool LeaderboardScore::Equals(const LeaderboardScore* other) const
{
    // Called only for its disposed check, so that a disposed score raises even when other is null
    // and the native comparison is skipped.
    Self();
    return other != nullptr && Compared(Native::Zelk_LeaderboardScores_EQU, this, other);
}

std::size_t LeaderboardScore::GetHashCode() const
{
    const std::size_t level = std::hash<std::string>()(GetLevelName());
    const std::size_t account = std::hash<std::string>()(GetAccountId());
    const std::size_t points = std::hash<std::int64_t>()(GetPoints());
    // The order of the fields matters: part hashes 2, 3 and 5 give (2 * 31 + 3) * 31 + 5 = 2020,
    // while swapping the first two gives 2950. Overflow wraps, as std::size_t is unsigned.
    // Properties are left out because scores that differ only there compare equal and must share a
    // hash.
    return (level * 31 + account) * 31 + points;
}

bool LeaderboardScore::operator==(const LeaderboardScore& other) const
{
    // Both addresses come from references, so the null branch of Equal does not apply here.
    return LeaderboardComparisons::Equal(this, &other);
}

bool LeaderboardScore::operator!=(const LeaderboardScore& other) const
{
    return LeaderboardComparisons::NotEqual(this, &other);
}

bool LeaderboardScore::operator<(const LeaderboardScore& other) const
{
    return LeaderboardComparisons::Less(this, &other);
}

bool LeaderboardScore::operator<=(const LeaderboardScore& other) const
{
    return LeaderboardComparisons::LessOrEqual(this, &other);
}

bool LeaderboardScore::operator>(const LeaderboardScore& other) const
{
    return LeaderboardComparisons::Greater(this, &other);
}

bool LeaderboardScore::operator>=(const LeaderboardScore& other) const
{
    return LeaderboardComparisons::GreaterOrEqual(this, &other);
}

bool LeaderboardComparisons::Equal(const LeaderboardScore* a, const LeaderboardScore* b)
{
    if (a == nullptr || b == nullptr)
    {
        // With at least one null, comparing the pointers gives the answer: two nulls are equal,
        // and a null and a real score are not.
        return a == b;
    }
    return Compared(Native::Zelk_LeaderboardScores_EQU, a, b);
}

bool LeaderboardComparisons::NotEqual(const LeaderboardScore* a, const LeaderboardScore* b)
{
    if (a == nullptr || b == nullptr)
    {
        // Mirrors Equal: two nulls give false, one null gives true.
        return a != b;
    }
    return Compared(Native::Zelk_LeaderboardScores_NEQ, a, b);
}

// No null check here or in the other orderings: a null score has no rank to decide locally, so the
// native side gets 0 and its refusal surfaces through Checked.
bool LeaderboardComparisons::Less(const LeaderboardScore* a, const LeaderboardScore* b)
{
    return Compared(Native::Zelk_LeaderboardScores_LT, a, b);
}

bool LeaderboardComparisons::LessOrEqual(const LeaderboardScore* a, const LeaderboardScore* b)
{
    return Compared(Native::Zelk_LeaderboardScores_LTE, a, b);
}

bool LeaderboardComparisons::Greater(const LeaderboardScore* a, const LeaderboardScore* b)
{
    return Compared(Native::Zelk_LeaderboardScores_GT, a, b);
}

bool LeaderboardComparisons::GreaterOrEqual(const LeaderboardScore* a, const LeaderboardScore* b)
{
    return Compared(Native::Zelk_LeaderboardScores_GTE, a, b);
}

} // namespace Zelk
