#pragma once

#include "meta/events/EventManager.h"

namespace TamselMeta
{

/// The level-collection event: one point per completed level for players past its saga level and
/// at its player level. Its variants score a level statistic instead.
class LevelCollectionEventManager : public EventManager
{
public:
    std::string EventName() const override { return "LevelCollection"; }
    BundleSourceType RewardBundleType() const override { return BundleSourceType::CollectionEvent; }
    const std::optional<nlohmann::json>& ListOf(const EventLists& lists) const override
    {
        return lists.LevelCollectionEvents;
    }
    /// A running event, a next saga level above its saga level and a player level at least its own.
    bool IsParticipatingInEvent() const override;
    int ScoreForLevel(const LevelStatistics&) const override { return 1; }

protected:
    std::optional<std::vector<EventPtr>> ReadList(const nlohmann::json& list, std::string* error) const override;
    /// The statistic of that key; 0 when the level did not count it.
    static int Statistic(const LevelStatistics& statistics, const char* key);
};

/// Scores the tolber boosters blown in the level.
class TolberEventManager : public LevelCollectionEventManager
{
public:
    std::string EventName() const override { return "TolberEvent"; }
    BundleSourceType RewardBundleType() const override { return BundleSourceType::TolberEvent; }
    const std::optional<nlohmann::json>& ListOf(const EventLists& lists) const override { return lists.TolberEvents; }
    int ScoreForLevel(const LevelStatistics& statistics) const override
    {
        return Statistic(statistics, "tolberBoosters");
    }
};

/// Scores the zippet boosters blown in the level.
class ZippetEventManager : public LevelCollectionEventManager
{
public:
    std::string EventName() const override { return "ZippetEvent"; }
    BundleSourceType RewardBundleType() const override { return BundleSourceType::ZippetEvent; }
    const std::optional<nlohmann::json>& ListOf(const EventLists& lists) const override { return lists.ZippetEvents; }
    int ScoreForLevel(const LevelStatistics& statistics) const override
    {
        return Statistic(statistics, "zippetBoosters");
    }
};

/// Scores the event collectables destroyed in the level.
class SpecialEventManager : public LevelCollectionEventManager
{
public:
    std::string EventName() const override { return "SpecialEvent"; }
    BundleSourceType RewardBundleType() const override { return BundleSourceType::SpecialEvent; }
    const std::optional<nlohmann::json>& ListOf(const EventLists& lists) const override { return lists.SpecialEvents; }
    int ScoreForLevel(const LevelStatistics& statistics) const override { return Statistic(statistics, "special"); }
};

} // namespace TamselMeta
