#pragma once

#include <map>
#include <optional>

#include "level/data/IPreLevelBoosterSource.h"
#include "meta/events/LevelCollectionEventManager.h"
#include "meta/events/WinStreakEvent.h"

namespace TamselMeta
{

class UserData;

/// The win-streak event: while the player takes part, each completed level adds one to the streak
/// (up to the event's booster count) and each failed one resets it; before a level the streak
/// places that many boosters. The streak lives in the synced user data, tagged with its event.
class WinStreakEventManager : public LevelCollectionEventManager, public VurOzaCore::IPreLevelBoosterSource
{
public:
    /// The synced user data; wired by content, may be null.
    TamselMeta::UserData* UserData = nullptr;

    WinStreakEventManager();

    std::string EventName() const override { return "WinStreak"; }
    /// A source of its own, so that the clean-up of past rewards never takes a level collection's.
    BundleSourceType RewardBundleType() const override { return BundleSourceType::WinStreak; }
    const std::optional<nlohmann::json>& ListOf(const EventLists& lists) const override
    {
        return lists.WinStreakEvents;
    }

    /// The streak of the participating event; 0 without one or when the stored streak is another's.
    int GetStreak() const override;
    /// Stores the streak for the participating event; nothing without one.
    void SetStreak(int streak);
    void LevelFailed() { SetStreak(0); }
    /// Adds one to the streak, up to the booster count. True in every case.
    bool LevelCompleted(const LevelStatistics& statistics) override;
    /// The booster of the index-th streak step (the last listed past the list); none with an error.
    std::optional<VurOzaCore::PreLevelBoosterDefinition> GetDefinitionForIndex(int index) const override;

    int LastShownStreak = 0;

protected:
    /// The shared start, then the streak the tokens last showed is the stored one.
    void InitEvents() override;
    std::optional<std::vector<EventPtr>> ReadList(const nlohmann::json& list, std::string* error) const override;

private:
    std::string EventKey() const { return EventName() + "Id"; }

    std::map<BoosterType, VurOzaCore::PreLevelBoosterDefinition> m_boosterDefinitions;
};

} // namespace TamselMeta
