#pragma once

#include <functional>
#include <optional>
#include <string>

#include "meta/events/EventManager.h"
#include "meta/events/SovraPeakEvent.h"

namespace TamselMeta
{

/// The peak event: once a player has completed every saga level the event covers, the game plays
/// the event's own levels one after another and shows the group's leaderboard.
class SovraPeakManager : public EventManager
{
public:
    /// The number of saga levels the client has (the level manager's); wired by content, may be unset.
    std::function<int()> TotalLevelCount;

    std::string EventName() const override { return "SovraPeak"; }
    std::string PrefsSaveName() const override { return "SovraPeakEvents"; }
    BundleSourceType RewardBundleType() const override { return BundleSourceType::SovraPeak; }
    const std::optional<nlohmann::json>& ListOf(const EventLists& lists) const override
    {
        return lists.SovraPeakEvents;
    }
    /// A running event and at least `maxSagaLevel` saga levels completed.
    bool IsParticipatingInEvent() const override;
    /// Never reached: a peak event moves on by its next-level index.
    int ScoreForLevel(const LevelStatistics&) const override { return 1; }
    bool IsUserInteractionRequired() const override;

    /// The event's level at its next-level index; none without an event or past its list.
    std::optional<std::string> GetCurrentLevelName() const;
    /// The player is past the client's last level while the event expects more saga levels.
    bool NeedsUpdateForEvent() const;
    /// No saga level is left to play.
    bool IsEndOfContent() const;
    /// The event's `maxSagaLevel`, or the client's level count without an event.
    int GetMaxSagaLevel() const;
    /// Moves the running event on to its next level (an applied peak level).
    void AdvanceLevel();

protected:
    /// The shared start, then the log of the configuration's peak group.
    void InitEvents() override;
    std::optional<std::vector<EventPtr>> ReadList(const nlohmann::json& list, std::string* error) const override;

private:
    int NextSagaLevel() const;
    int Total() const { return TotalLevelCount ? TotalLevelCount() : 0; }
};

} // namespace TamselMeta
