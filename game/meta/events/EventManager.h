#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/JsonCodec.h"
#include "framework/kernel/ManagerAsset.h"
#include "meta/IClientOperationQueue.h"
#include "meta/InventoryItemBundle.h"
#include "meta/events/EventLists.h"
#include "meta/events/EventRecords.h"
#include "meta/events/EventRewardSourceData.h"

namespace Vantu::IO
{
class IUserPrefs;
}

namespace TamselMeta
{

class EventManager;
class Inventory;
class RewardManager;

/// The event screens as the managers reach them: game/screens implements it, content wires it.
/// Each call runs `onClose` once the popup has closed (at once when none can be shown).
class IEventPopups
{
public:
    virtual ~IEventPopups() = default;
    /// The kind's info popup for the event.
    virtual void ShowJoinPopup(EventManager& manager, const Events::Event& event, std::function<void()> onClose) = 0;
    /// The event's leaderboard.
    virtual void ShowLeaderboard(EventManager& manager, const std::string& eventId, std::function<void()> onClose) = 0;
};

/// The timed events of one kind: the server's list (cached in the save data), which event is
/// current, next or ended by the server clock, participation, the join flow, the last shown score,
/// the end-of-event reward bundles and the local score of a completed level. The kinds derive.
class EventManager : public Vantu::ManagerAsset
{
public:
    using BundleSourceType = InventoryItemBundle::BundleSourceType;
    using EventPtr = std::shared_ptr<Events::Event>;

    /// The score and rank last shown for an event; {-1, -1} when never shown.
    struct ScoreAndPosition
    {
        std::int32_t score = -1;
        std::int32_t position = -1;
        friend bool operator==(const ScoreAndPosition&, const ScoreAndPosition&) = default;
    };

    // Wiring, set by content; may be null.
    Vantu::IO::IUserPrefs* UserPrefs = nullptr;
    /// The player's progress (saga and player level).
    Inventory* CoreProgress = nullptr;
    /// The server clock.
    IClientOperationQueue* ClientOperationManager = nullptr;
    TamselMeta::RewardManager* RewardManager = nullptr;
    IEventPopups* Popups = nullptr;

    /// The kind's name, used in save keys.
    virtual std::string EventName() const = 0;
    /// The save-data key of the cache.
    virtual std::string PrefsSaveName() const { return EventName(); }
    virtual BundleSourceType RewardBundleType() const = 0;
    /// The kind's list of a player state.
    virtual const std::optional<nlohmann::json>& ListOf(const EventLists& lists) const = 0;
    virtual bool IsParticipatingInEvent() const = 0;
    /// Points a completed level earns.
    virtual int ScoreForLevel(const LevelStatistics& statistics) const = 0;

    /// The kind's events, in the server's order.
    const std::vector<EventPtr>& GetEvents() const { return m_events; }
    /// Reads the events from a list in the server's form; none for a list that is no such list.
    std::optional<std::vector<EventPtr>> ReadEvents(const nlohmann::json& list, std::string* error = nullptr) const;
    /// Replaces the events (tests and the cache).
    void SetEvents(std::vector<EventPtr> events) { m_events = std::move(events); }
    /// The events as JSON text.
    std::string Serialize() const;

    void Init(const InitDone& onInitDone) override;
    void BeforeReset() override {}
    void Reset() override;
    /// Takes the kind's list of a player state; an absent list keeps the events.
    void SetEventData(const EventLists& lists);

    /// The server-corrected clock, UTC milliseconds.
    std::int64_t Now() const;
    /// The first running event, when it is a T.
    template <class T = Events::Event>
    std::shared_ptr<T> GetCurrentEvent() const
    {
        return std::dynamic_pointer_cast<T>(FirstWhere([this](const Events::Event& e) { return IsCurrent(e); }));
    }
    EventPtr GetNextEvent() const;
    template <class T = Events::Event>
    std::shared_ptr<T> GetEvent(const std::string& id) const
    {
        return std::dynamic_pointer_cast<T>(FirstWhere([&id](const Events::Event& e) { return e.id == id; }));
    }
    template <class T = Events::Event>
    std::shared_ptr<T> GetParticipatingEvent() const
    {
        return IsParticipatingInEvent() ? GetCurrentEvent<T>() : nullptr;
    }
    /// The ended event whose result waits: the one a pending bundle of the kind names, else the
    /// first ended, grouped, unclaimed event; none when that is not a T.
    template <class T = Events::Event>
    std::shared_ptr<T> GetEndedEvent() const
    {
        return std::dynamic_pointer_cast<T>(FindEndedEvent());
    }
    EventPtr GetUnclaimedEvent() const { return FindEndedEvent(); }
    /// The unclaimed ended event, else the participating one.
    EventPtr GetEventToShow() const;

    bool IsCurrent(const Events::Event& event) const;
    /// end < now; at the end's own millisecond an event is neither current nor ended.
    bool HasEventEnded(const Events::Event& event) const;
    /// Milliseconds to the end; negative after it.
    std::int64_t GetTimeLeft(const Events::Event& event) const;
    static bool HaveRewardsBeenClaimed(const Events::Event& event) { return event.rewardsClaimed; }

    bool HasEventStartBeenShown() const;
    bool HasEventStartBeenShown(const Events::Event* event) const;
    bool HasEventInfoBeenShown() const { return HasEventStartBeenShown(); }
    bool HasEventInfoBeenShown(const Events::Event* event) const { return HasEventStartBeenShown(event); }
    /// Whether the landing screen must hold its buttons for this kind: a query, it claims nothing.
    virtual bool IsUserInteractionRequired() const;

    /// Shows the kind's info popup once per event, then calls back.
    void JoinEvent(std::function<void()> callback);
    void ShowJoinPopup(const Events::Event& event, std::function<void()> onDone);
    void ShowLeaderboard(const Events::Event* event, std::function<void()> onClose);

    ScoreAndPosition GetLastShownValues(const std::string& eventId) const;
    void SetLastShownValues(const std::string& eventId, std::int32_t score, std::int32_t position);

    /// The source data of a bundle; none when it does not parse.
    static std::optional<EventRewardSourceData> GetSourceData(const InventoryItemBundle& bundle);
    /// The first pending bundle of the kind that names an event of the list.
    std::optional<InventoryItemBundle> GetExistingRewardBundle() const;
    std::optional<InventoryItemBundle> GetRewardBundleForEvent(const std::string& eventId) const;
    /// Marks the event's rewards claimed and claims the bundle (an empty id claims nothing).
    void ClaimRewards(Events::Event& event, const std::string& bundleId);
    /// Claims the pending bundles of the kind that name no event of the list.
    void ClaimPastEventRewards();

    /// A level was completed: the participating level-collection event gains its score. False
    /// without one.
    virtual bool LevelCompleted(const LevelStatistics& statistics);

    /// The save keys formed from the kind's name.
    std::string StartShownKey() const { return EventName() + "IdStartShown"; }

protected:
    /// Reads the kind's record type from a list.
    virtual std::optional<std::vector<EventPtr>> ReadList(const nlohmann::json& list, std::string* error) const = 0;
    /// The shared start: the cache, the clean-up of past rewards, the save hook.
    virtual void InitEvents();

    template <class T>
    static std::optional<std::vector<EventPtr>> ReadListOf(const nlohmann::json& list, std::string* error);

private:
    EventPtr FirstWhere(const std::function<bool(const Events::Event&)>& test) const;
    EventPtr FindEndedEvent() const;
    std::vector<InventoryItemBundle> PendingBundles() const;

    std::vector<EventPtr> m_events;
    std::map<std::string, ScoreAndPosition> m_lastShownValues;
    /// False after an unreadable cache: no past-reward clean-up until the next sync.
    bool m_eventsKnown = false;
    int m_saveHandle = -1;
};

template <class T>
std::optional<std::vector<EventManager::EventPtr>> EventManager::ReadListOf(const nlohmann::json& list,
                                                                            std::string* error)
{
    std::optional<std::vector<T>> read = engine::NamedJson::FromJson<std::vector<T>>(list, error);
    if (!read)
    {
        return std::nullopt;
    }
    std::vector<EventPtr> events;
    events.reserve(read->size());
    for (T& event : *read)
    {
        events.push_back(std::make_shared<T>(std::move(event)));
    }
    return events;
}

} // namespace TamselMeta
