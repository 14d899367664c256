#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/events/GameEvent.h"
#include "framework/events/GameEventListener.h"
#include "framework/kernel/ManagerAsset.h"
#include "meta/IClientOperationQueue.h"

namespace VurOzaCore
{
struct MatchablesMatched;
struct BlastedMatchables;
struct BoosterFormed;
struct BoosterActivated;
struct PowerUpUsed;
struct DestroyableDestroyed;
struct GenericAmount;
} // namespace VurOzaCore

namespace TamselMeta
{

/// Counts what happens while a level is played; the level's counters go into the level-complete
/// operation and, on completion, into running totals for the run. Nothing is saved.
class PlayerStatistics : public Vantu::ManagerAsset
{
public:
    enum class StatType
    {
        LevelsCompleted = 0,
        LivesSent = 1,
        VideoAdsWatched = 2,
        QuestsCompleted = 3,
        TeamTrophiesWon = 4,
        ChampionLeaguesWon = 5,
        EventTokensSpent = 6,
        Booster1SpawnedS = 100,
        Booster1SpawnedM = 101,
        Booster1SpawnedL = 102,
        Booster2SpawnedS = 103,
        Booster2SpawnedM = 104,
        Booster2SpawnedL = 105,
        Booster3SpawnedS = 106,
        Booster3SpawnedM = 107,
        Booster3SpawnedL = 108,
        BoostersBlown1 = 200,
        BoostersBlown2 = 201,
        BoostersBlown3 = 202,
        RocksDestroyed = 300,
        GlassDestroyed = 301,
        EventCollectableDestroyed0 = 350,
        EventCollectableDestroyed1 = 351,
        EventCollectableDestroyed2 = 352,
        EventCollectableDestroyed3 = 353,
        EventCollectableDestroyed4 = 354,
        GoalTarget1 = 400,
        GoalTarget2 = 401,
        GoalTarget3 = 402,
        GoalTarget4 = 403,
        GoalCollected1 = 404,
        GoalCollected2 = 405,
        GoalCollected3 = 406,
        GoalCollected4 = 407,
        PowerUp1Used = 408,
        PowerUp2Used = 409,
        PowerUp3Used = 410,
        BallCollected1 = 1000,
        BallCollected2 = 1001,
        BallCollected3 = 1002,
        BallCollected4 = 1003,
        BallCollected5 = 1004,
        BallCollected6 = 1005,
        MatchesMade = 2000,
        Match2Count = 2001,
        Match3Count = 2002,
        Match4Count = 2003,
        Match5Count = 2004,
        Match6Count = 2005,
        Match7Count = 2006,
        Match8Count = 2007,
        Match9Count = 2008,
        Match10Count = 2009,
        MovesUsed = 2010,
        MovesAcquired = 2011,
        Plus5MovesAcquired = 2012,
        Plus3MovesAcquired = 2013,
    };

    struct PlayerStat
    {
        std::string type;
        int count = 0;
    };

    /// Raised after every increase, when set.
    engine::Ref<Vantu::GameEvent> m_playerStatChanged;
    /// Connect the gameplay channels to the handlers below; wired by content, listening from Init
    /// to Reset.
    std::vector<std::unique_ptr<Vantu::GameEventListener>> m_gameEventListeners;

    void Init(const InitDone& onInitDone) override;
    void BeforeReset() override {}
    void Reset() override;
    void OnDisable() override { Reset(); }

    /// The value's name, or its decimal text for a value without one.
    static std::string StatName(StatType statType);
    /// The value of a name or of the decimal text of a value; nothing for another text.
    static std::optional<StatType> ParseStatType(std::string_view name);
    static StatType GetBallCollectedStatType(int matchableIndex);

    void IncreaseStat(StatType statType, int deltaCount, bool isTotalStat);
    const std::vector<PlayerStat>& GetStatList(bool isTotalStat) const;
    const PlayerStat* GetStat(StatType statType, bool isTotalStat) const;
    int GetStatCount(StatType statType, bool isTotalStat) const;
    /// Folds the level's counters into the totals when asked, then empties them.
    void ProcessSessionStats(bool applyToTotalStats);
    /// The four statistics a level-complete operation carries.
    LevelStatistics LevelOperationStatistics() const;

    /// Captures the live event's extra-spawnable guids (empty entries for unset ones); none
    /// without a running event.
    void OnLevelStart(std::optional<std::vector<std::string>> eventSpawnGuids);
    // The handlers of the gameplay channels; a null payload counts nothing.
    void RecordMatchablesMatched(VurOzaCore::MatchablesMatched* matched);
    void RecordMatchablesBlasted(VurOzaCore::BlastedMatchables* blasted);
    void RecordBoosterSpawned(VurOzaCore::BoosterFormed* formed);
    void RecordBoosterActivated(VurOzaCore::BoosterActivated* activated);
    void MovesAcquired(VurOzaCore::GenericAmount* moves);
    void MovesUsed(VurOzaCore::GenericAmount* moves);
    void PowerUpUsed(VurOzaCore::PowerUpUsed* used);
    void DestroyableDestroyed(VurOzaCore::DestroyableDestroyed* destroyed);

private:
    std::vector<PlayerStat>& List(bool isTotalStat) { return isTotalStat ? m_totalStats : SessionStats; }

    std::vector<PlayerStat> SessionStats;
    std::vector<PlayerStat> m_totalStats;
    std::optional<std::vector<std::string>> m_eventSpawnDefinitions;
};

} // namespace TamselMeta
