/*
 * Turns gameplay events into named counters. The listeners started by Init feed the handlers,
 * which map a payload to a StatType and pass it to IncreaseStat; that updates either the session
 * list or the total list and raises the change event. At the end of a level,
 * LevelOperationStatistics has to be read before ProcessSessionStats, because the latter empties
 * the session list it reads. OnLevelStart supplies the guids without which DestroyableDestroyed
 * counts nothing.
 */
#include "meta/PlayerStatistics.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "framework/kernel/Debug.h"
#include "level/data/GameplayEventPayloads.h"
#include "meta/InventoryItemTypes.h"

namespace TamselMeta
{
namespace
{
using S = PlayerStatistics::StatType;

// Links each value to the text used as its key in the counter lists, searched in both directions.
// A value left out of the table can still be counted, but under its decimal text.
constexpr std::pair<S, std::string_view> STAT_NAMES[] = {
    {S::LevelsCompleted, "LevelsCompleted"},
    {S::LivesSent, "LivesSent"},
    {S::VideoAdsWatched, "VideoAdsWatched"},
    {S::QuestsCompleted, "QuestsCompleted"},
    {S::TeamTrophiesWon, "TeamTrophiesWon"},
    {S::ChampionLeaguesWon, "ChampionLeaguesWon"},
    {S::EventTokensSpent, "EventTokensSpent"},
    {S::Booster1SpawnedS, "Booster1SpawnedS"},
    {S::Booster1SpawnedM, "Booster1SpawnedM"},
    {S::Booster1SpawnedL, "Booster1SpawnedL"},
    {S::Booster2SpawnedS, "Booster2SpawnedS"},
    {S::Booster2SpawnedM, "Booster2SpawnedM"},
    {S::Booster2SpawnedL, "Booster2SpawnedL"},
    {S::Booster3SpawnedS, "Booster3SpawnedS"},
    {S::Booster3SpawnedM, "Booster3SpawnedM"},
    {S::Booster3SpawnedL, "Booster3SpawnedL"},
    {S::BoostersBlown1, "BoostersBlown1"},
    {S::BoostersBlown2, "BoostersBlown2"},
    {S::BoostersBlown3, "BoostersBlown3"},
    {S::RocksDestroyed, "RocksDestroyed"},
    {S::GlassDestroyed, "GlassDestroyed"},
    {S::EventCollectableDestroyed0, "EventCollectableDestroyed0"},
    {S::EventCollectableDestroyed1, "EventCollectableDestroyed1"},
    {S::EventCollectableDestroyed2, "EventCollectableDestroyed2"},
    {S::EventCollectableDestroyed3, "EventCollectableDestroyed3"},
    {S::EventCollectableDestroyed4, "EventCollectableDestroyed4"},
    {S::GoalTarget1, "GoalTarget1"},
    {S::GoalTarget2, "GoalTarget2"},
    {S::GoalTarget3, "GoalTarget3"},
    {S::GoalTarget4, "GoalTarget4"},
    {S::GoalCollected1, "GoalCollected1"},
    {S::GoalCollected2, "GoalCollected2"},
    {S::GoalCollected3, "GoalCollected3"},
    {S::GoalCollected4, "GoalCollected4"},
    {S::PowerUp1Used, "PowerUp1Used"},
    {S::PowerUp2Used, "PowerUp2Used"},
    {S::PowerUp3Used, "PowerUp3Used"},
    {S::BallCollected1, "BallCollected1"},
    {S::BallCollected2, "BallCollected2"},
    {S::BallCollected3, "BallCollected3"},
    {S::BallCollected4, "BallCollected4"},
    {S::BallCollected5, "BallCollected5"},
    {S::BallCollected6, "BallCollected6"},
    {S::MatchesMade, "MatchesMade"},
    {S::Match2Count, "Match2Count"},
    {S::Match3Count, "Match3Count"},
    {S::Match4Count, "Match4Count"},
    {S::Match5Count, "Match5Count"},
    {S::Match6Count, "Match6Count"},
    {S::Match7Count, "Match7Count"},
    {S::Match8Count, "Match8Count"},
    {S::Match9Count, "Match9Count"},
    {S::Match10Count, "Match10Count"},
    {S::MovesUsed, "MovesUsed"},
    {S::MovesAcquired, "MovesAcquired"},
    {S::Plus5MovesAcquired, "Plus5MovesAcquired"},
    {S::Plus3MovesAcquired, "Plus3MovesAcquired"},
};

constexpr int EVENT_COLLECTABLE_FIRST = static_cast<int>(S::EventCollectableDestroyed0);
// The number of consecutive values from EVENT_COLLECTABLE_FIRST that are added up as "special":
// 350 to 354.
constexpr int EVENT_COLLECTABLE_NAMED = 5;

// Works only within a run of consecutive enum numbers, so the numbering in the header must stay
// without gaps. Nothing is range-checked here; callers limit the offset where it matters.
S Offset(S base, int offset)
{
    return static_cast<S>(static_cast<int>(base) + offset);
}
} // namespace

void PlayerStatistics::Init(const InitDone& onInitDone)
{
    // A repeated Init keeps the counters and listeners as they are and returns without calling
    // onInitDone.
    if (IsInit())
    {
        return;
    }
    SetIsInit(true);
    // Both lists are emptied before the listeners start, so an event arriving from then on is
    // counted and not wiped.
    SessionStats.clear();
    m_totalStats.clear();
    for (const auto& listener : m_gameEventListeners)
    {
        listener->StartListening(*this);
    }
    if (onInitDone)
    {
        onInitDone(typeid(*this));
    }
}

// Undoes Init and also runs from OnDisable. The listeners stop first, so that no event can count
// into the lists once they are emptied; the totals are lost as well.
void PlayerStatistics::Reset()
{
    for (const auto& listener : m_gameEventListeners)
    {
        listener->StopListening();
    }
    SessionStats.clear();
    m_totalStats.clear();
    m_eventSpawnDefinitions.reset();
    SetIsInit(false);
}

std::string PlayerStatistics::StatName(StatType statType)
{
    for (const auto& [value, name] : STAT_NAMES)
    {
        if (value == statType)
        {
            return std::string(name);
        }
    }
    return std::to_string(static_cast<int>(statType));
}

std::optional<PlayerStatistics::StatType> PlayerStatistics::ParseStatType(std::string_view name)
{
    for (const auto& [value, known] : STAT_NAMES)
    {
        if (known == name)
        {
            return value;
        }
    }
    // A counter of a value without a name is kept under its decimal text.
    int number = 0;
    // Parsing must use up the whole text, so "355x" fails. The name must also come back unchanged
    // from StatName: "355" passes, while "0355" fails and "100" fails because that value is called
    // "Booster1SpawnedS". This way one counter never has two accepted spellings.
    const auto [last, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (error == std::errc{} && last == name.data() + name.size() && !name.empty() &&
        StatName(static_cast<StatType>(number)) == name)
    {
        return static_cast<StatType>(number);
    }
    return std::nullopt;
}

// Index 0 gives BallCollected1 and index 5 gives BallCollected6. A higher index is not rejected: 6
// gives the unnamed value 1006, which is counted under "1006".
PlayerStatistics::StatType PlayerStatistics::GetBallCollectedStatType(int matchableIndex)
{
    return Offset(StatType::BallCollected1, matchableIndex);
}

// Finds the counter by its name in the chosen list, or appends it with deltaCount as its first
// value. The lists therefore hold just the counters touched since they were last emptied, in order
// of first use.
void PlayerStatistics::IncreaseStat(StatType statType, int deltaCount, bool isTotalStat)
{
    std::vector<PlayerStat>& list = List(isTotalStat);
    const std::string name = StatName(statType);
    const auto found =
        std::find_if(list.begin(), list.end(), [&name](const PlayerStat& stat) { return stat.type == name; });
    if (found != list.end())
    {
        found->count += deltaCount;
    }
    else
    {
        list.push_back({name, deltaCount});
    }
    // Raised after the list is updated, so a handler that reads the counter sees the new count.
    if (m_playerStatChanged)
    {
        m_playerStatChanged->Raise(this);
    }
}

const std::vector<PlayerStatistics::PlayerStat>& PlayerStatistics::GetStatList(bool isTotalStat) const
{
    return isTotalStat ? m_totalStats : SessionStats;
}

const PlayerStatistics::PlayerStat* PlayerStatistics::GetStat(StatType statType, bool isTotalStat) const
{
    const std::vector<PlayerStat>& list = GetStatList(isTotalStat);
    const std::string name = StatName(statType);
    const auto found =
        std::find_if(list.begin(), list.end(), [&name](const PlayerStat& stat) { return stat.type == name; });
    // The pointer refers into the vector: it becomes invalid when the list is emptied or when a
    // new counter makes it grow. Use it at once, or call GetStatCount for a plain number.
    return found != list.end() ? &*found : nullptr;
}

int PlayerStatistics::GetStatCount(StatType statType, bool isTotalStat) const
{
    const PlayerStat* stat = GetStat(statType, isTotalStat);
    return stat != nullptr ? stat->count : 0;
}

void PlayerStatistics::ProcessSessionStats(bool applyToTotalStats)
{
    if (applyToTotalStats)
    {
        // IncreaseStat raises the change event inside this loop, and a handler could count into
        // the session list. Walking a copy keeps the iteration valid in that case.
        const std::vector<PlayerStat> session = SessionStats;
        for (const PlayerStat& stat : session)
        {
            // The entries are keyed by text, so each has to be turned back into a value first. One
            // that cannot be parsed is logged and skipped, and the rest are still applied.
            if (std::optional<StatType> type = ParseStatType(stat.type))
            {
                IncreaseStat(*type, stat.count, true);
            }
            else
            {
                Vantu::Debug::LogError("[ApplySessionStats] error applying " + stat.type + " stat.");
            }
        }
    }
    // Emptied whether or not the counters were applied, so a level that should not count leaves
    // nothing for the next one. No change event is raised for this.
    SessionStats.clear();
}

// Reads session counters only. A counter that was never touched reads as 0, so all four entries
// are present even for a level without boosters.
LevelStatistics PlayerStatistics::LevelOperationStatistics() const
{
    int special = 0;
    for (int i = 0; i < EVENT_COLLECTABLE_NAMED; ++i)
    {
        special += GetStatCount(static_cast<StatType>(EVENT_COLLECTABLE_FIRST + i), false);
    }
    return {{"tolberBoosters", GetStatCount(StatType::BoostersBlown1, false)},
            {"zippetBoosters", GetStatCount(StatType::BoostersBlown2, false)},
            {"kabboBoosters", GetStatCount(StatType::BoostersBlown3, false)},
            {"special", special}};
}

void PlayerStatistics::OnLevelStart(std::optional<std::vector<std::string>> eventSpawnGuids)
{
    // Replaces the list of the previous level. Passing nullopt switches event collectable counting
    // off until the next call.
    m_eventSpawnDefinitions = std::move(eventSpawnGuids);
}

void PlayerStatistics::RecordMatchablesMatched(VurOzaCore::MatchablesMatched* matched)
{
    if (matched == nullptr)
    {
        return;
    }
    // A match of 5 with matchIndex 2 adds 5 to BallCollected3 and 1 to Match5Count.
    IncreaseStat(GetBallCollectedStatType(matched->matchIndex), matched->amount, false);
    // The clamp keeps the offset between 0 and 8, within Match2Count to Match10Count: a match of
    // 12 counts as a 10, and an amount below 2 counts as a 2.
    const int size = std::clamp(matched->amount, 2, 10);
    IncreaseStat(Offset(StatType::Match2Count, size - 2), 1, false);
}

// The position in matchableAmounts is the ball index. Blasted balls add to the same counters as
// matched ones but leave the match-size counters alone. A zero amount still creates its entry and
// raises the change event.
void PlayerStatistics::RecordMatchablesBlasted(VurOzaCore::BlastedMatchables* blasted)
{
    if (blasted == nullptr)
    {
        return;
    }
    for (std::size_t i = 0; i < blasted->matchableAmounts.size(); ++i)
    {
        IncreaseStat(GetBallCollectedStatType(static_cast<int>(i)), blasted->matchableAmounts[i], false);
    }
}

void PlayerStatistics::RecordBoosterSpawned(VurOzaCore::BoosterFormed* formed)
{
    if (formed == nullptr || formed->type < 0 || formed->type > 2 || formed->level < 0 || formed->level > 2)
    {
        return;
    }
    // Three sizes per booster type: type 1 with level 2 gives 100 + 3 * 1 + 2 = 105,
    // Booster2SpawnedL. The checks above keep the offset between 0 and 8, so it cannot run past
    // the spawn counters.
    IncreaseStat(Offset(StatType::Booster1SpawnedS, 3 * formed->type + formed->level), 1, false);
}

void PlayerStatistics::RecordBoosterActivated(VurOzaCore::BoosterActivated* activated)
{
    if (activated == nullptr)
    {
        return;
    }
    // Only the three plain kinds count; fused areas and vertical lines count nothing.
    switch (activated->blastFlag)
    {
    case VurOzaCore::BoosterKind::Horizontal: IncreaseStat(StatType::BoostersBlown1, 1, false); break;
    case VurOzaCore::BoosterKind::FourWay: IncreaseStat(StatType::BoostersBlown2, 1, false); break;
    case VurOzaCore::BoosterKind::Circle: IncreaseStat(StatType::BoostersBlown3, 1, false); break;
    default: break;
    }
}

void PlayerStatistics::MovesAcquired(VurOzaCore::GenericAmount* moves)
{
    if (moves == nullptr || moves->amount <= 0)
    {
        return;
    }
    const int amount = moves->amount;
    // The sum takes every positive amount, while the two counters below count grants of exactly 3
    // or 5. A grant of 5 adds 5 here and 1 to Plus5MovesAcquired; a grant of 8 only adds to the
    // sum.
    IncreaseStat(StatType::MovesAcquired, amount, false);
    if (amount == 3)
    {
        IncreaseStat(StatType::Plus3MovesAcquired, 1, false);
    }
    else if (amount == 5)
    {
        IncreaseStat(StatType::Plus5MovesAcquired, 1, false);
    }
}

void PlayerStatistics::MovesUsed(VurOzaCore::GenericAmount* moves)
{
    if (moves != nullptr && moves->amount > 0)
    {
        IncreaseStat(StatType::MovesUsed, moves->amount, false);
    }
}

void PlayerStatistics::PowerUpUsed(VurOzaCore::PowerUpUsed* used)
{
    if (used == nullptr)
    {
        return;
    }
    // The raw id is read as a PowerUpItemID, and an id other than these three counts nothing. The
    // payload's amount is added, so one event can stand for several uses.
    switch (static_cast<PowerUpItemID>(used->itemID))
    {
    case PowerUpItemID::CherryBomb: IncreaseStat(StatType::PowerUp1Used, used->amount, false); break;
    case PowerUpItemID::Hammer: IncreaseStat(StatType::PowerUp2Used, used->amount, false); break;
    case PowerUpItemID::Shuffle: IncreaseStat(StatType::PowerUp3Used, used->amount, false); break;
    default: break;
    }
}

void PlayerStatistics::DestroyableDestroyed(VurOzaCore::DestroyableDestroyed* destroyed)
{
    if (destroyed == nullptr || destroyed->prefabGuid.empty() || !m_eventSpawnDefinitions)
    {
        return;
    }
    for (std::size_t i = 0; i < m_eventSpawnDefinitions->size(); ++i)
    {
        const std::string& guid = (*m_eventSpawnDefinitions)[i];
        // An unset spawnable stays in the list as an empty entry, because the position selects the
        // counter: a match at index 2 raises value 352. The loop does not stop at a match, so a
        // guid listed twice raises both counters.
        if (!guid.empty() && guid == destroyed->prefabGuid)
        {
            IncreaseStat(static_cast<StatType>(EVENT_COLLECTABLE_FIRST + static_cast<int>(i)), 1, false);
        }
    }
}

} // namespace TamselMeta
