/*
 * Keeps one kind of timed event in step with the server and the save data, and derives the
 * current, next and ended event from the list and the clock on each query. Init loads the cached
 * list, claims bundles whose event is gone and hooks the save; SetEventData later replaces the
 * list when a readable one arrives. Pending bundles are tied to events by the event id in their
 * source data. Subclasses supply the record type, the save names, the participation rule and the
 * score, so the shared flow here calls back into them.
 */
#include "meta/events/EventManager.h"

#include <algorithm>
#include <climits>
#include <typeindex>

#include "engine/core/Log.h"
#include "framework/kernel/Debug.h"
#include "framework/save/IUserPrefs.h"
#include "meta/Inventory.h"
#include "meta/RewardManager.h"
#include "meta/UtcClock.h"
#include "meta/events/LevelCollectionEvent.h"

namespace TamselMeta
{
namespace
{
// Scores are the server's 32-bit numbers: a hostile list cannot make them overflow.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b)
{
    // The sum is formed in 64 bits before clamping: 2147483640 + 10 is 2147483650 and is returned
    // as 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{a} + b, INT32_MIN, INT32_MAX));
}
} // namespace

std::optional<std::vector<EventManager::EventPtr>> EventManager::ReadEvents(const nlohmann::json& list,
                                                                            std::string* error) const
{
    if (!list.is_array())
    {
        if (error != nullptr)
        {
            *error = "the event list is no array";
        }
        return std::nullopt;
    }
    return ReadList(list, error);
}

std::string EventManager::Serialize() const
{
    nlohmann::json list = nlohmann::json::array();
    for (const EventPtr& event : m_events)
    {
        list.push_back(event->ToJson());
    }
    // Invalid UTF-8 in an event's text is replaced rather than thrown on, since this runs inside
    // the save hook.
    return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void EventManager::Init(const InitDone& onInitDone)
{
    if (IsInit())
    {
        return;
    }
    SetIsInit(true);
    InitEvents();
    if (onInitDone)
    {
        onInitDone(std::type_index(typeid(*this)));
    }
}

void EventManager::InitEvents()
{
    m_events.clear();
    // A missing cache counts as a known, empty list; only a cache that fails to read clears the
    // flag.
    m_eventsKnown = true;
    if (UserPrefs != nullptr && UserPrefs->HasString(PrefsSaveName()))
    {
        std::string error;
        const std::optional<nlohmann::json> cached = engine::Json::Parse(UserPrefs->GetString(PrefsSaveName()), &error);
        // Both steps write to the same error text, so the log names whichever one failed.
        std::optional<std::vector<EventPtr>> events = cached ? ReadEvents(*cached, &error) : std::nullopt;
        if (events)
        {
            m_events = std::move(*events);
        }
        else
        {
            Vantu::Debug::LogError("Exception when deserializing Event data: " + error, true);
            m_eventsKnown = false;
        }
    }
    // This has to follow the loading, because it compares the bundles with m_events.
    ClaimPastEventRewards();
    m_lastShownValues.clear();
    // A negative handle means no hook is registered, so running this again without a Reset adds no
    // second one.
    if (UserPrefs != nullptr && m_saveHandle < 0)
    {
        m_saveHandle = UserPrefs->AddOnBeforeSave([this] { UserPrefs->SetString(PrefsSaveName(), Serialize()); });
    }
}

void EventManager::Reset()
{
    SetIsInit(false);
    m_lastShownValues.clear();
    if (UserPrefs != nullptr && m_saveHandle >= 0)
    {
        // The hook captures this object and must not outlive its active time.
        UserPrefs->RemoveOnBeforeSave(m_saveHandle);
    }
    m_saveHandle = -1;
}

void EventManager::SetEventData(const EventLists& lists)
{
    const std::optional<nlohmann::json>& list = ListOf(lists);
    if (!list)
    {
        return;
    }
    std::string error;
    std::optional<std::vector<EventPtr>> events = ReadEvents(*list, &error);
    if (!events)
    {
        Vantu::Debug::LogError("[EventManager] " + EventName() + " events unreadable, the last ones stay: " + error);
        return;
    }
    // The list is replaced only after the whole new one has been read, and a good list also lifts
    // the block an unreadable cache put on claiming past rewards.
    m_events = std::move(*events);
    m_eventsKnown = true;
}

std::int64_t EventManager::Now() const
{
    // Without the operation queue the device clock stands in, so event times then follow the
    // device's setting.
    return ClientOperationManager != nullptr ? ClientOperationManager->ServerUTCTime() : DeviceUtcMillis();
}

EventManager::EventPtr EventManager::FirstWhere(const std::function<bool(const Events::Event&)>& test) const
{
    const auto found = std::find_if(m_events.begin(), m_events.end(), [&](const EventPtr& e) { return test(*e); });
    return found != m_events.end() ? *found : nullptr;
}

bool EventManager::IsCurrent(const Events::Event& event) const
{
    const std::int64_t now = Now();
    // The start is inclusive and the end exclusive: for 100 to 200, times 100 and 199 are current
    // and 200 is not.
    return event.start <= now && now < event.end;
}

EventManager::EventPtr EventManager::GetNextEvent() const
{
    const std::int64_t now = Now();
    // The first match in list order wins, which is the soonest event only if the list is sorted by
    // start.
    return FirstWhere([now](const Events::Event& e) { return now < e.start; });
}

bool EventManager::HasEventEnded(const Events::Event& event) const
{
    return event.end < Now();
}

std::int64_t EventManager::GetTimeLeft(const Events::Event& event) const
{
    std::int64_t left = 0;
    // A hostile end far off either way saturates.
    if (__builtin_sub_overflow(event.end, Now(), &left))
    {
        // Subtracting a positive clock overflows only for a far negative end, so the end's sign
        // tells which limit applies.
        return event.end < 0 ? INT64_MIN : INT64_MAX;
    }
    return left;
}

EventManager::EventPtr EventManager::FindEndedEvent() const
{
    // A pending bundle takes precedence, and its event is returned without checking the end time
    // or the claimed flag.
    if (const std::optional<InventoryItemBundle> bundle = GetExistingRewardBundle())
    {
        // The event the bundle's source data names (GetExistingRewardBundle found it in the list).
        return GetEvent(GetSourceData(*bundle)->eventId);
    }
    return FirstWhere(
        [this](const Events::Event& e) { return HasEventEnded(e) && !e.groupId.empty() && !e.rewardsClaimed; });
}

EventManager::EventPtr EventManager::GetEventToShow() const
{
    EventPtr unclaimed = GetUnclaimedEvent();
    return unclaimed ? unclaimed : GetParticipatingEvent();
}

bool EventManager::HasEventStartBeenShown(const Events::Event* event) const
{
    if (event == nullptr)
    {
        return false;
    }
    // One key per kind holds only the last id shown, so a new event's id replaces the previous
    // one.
    const std::string shown = UserPrefs != nullptr ? UserPrefs->GetString(StartShownKey()) : std::string();
    return shown == event->id;
}

bool EventManager::HasEventStartBeenShown() const
{
    return HasEventStartBeenShown(GetCurrentEvent().get());
}

bool EventManager::IsUserInteractionRequired() const
{
    if (IsParticipatingInEvent() && !HasEventStartBeenShown())
    {
        return true;
    }
    // This also catches bundles that name no event of the list, which GetEndedEvent would not
    // find.
    if (RewardManager != nullptr && RewardManager->IsRewardBundleAvailable(RewardBundleType()))
    {
        return true;
    }
    return GetEndedEvent() != nullptr;
}

void EventManager::JoinEvent(std::function<void()> callback)
{
    const EventPtr event = GetCurrentEvent();
    if (!event)
    {
        engine::Log::Error("[EventManager] Trying to Join event when an event is not ongoing");
        callback();
        return;
    }
    if (HasEventStartBeenShown(event.get()))
    {
        callback();
        return;
    }
    // The id is copied because the list may be replaced while the popup is open. It is stored on
    // closing, not on opening, and also when no popup presenter is wired, since the callback then
    // runs at once.
    ShowJoinPopup(*event, [this, id = event->id, callback = std::move(callback)] {
        if (UserPrefs != nullptr)
        {
            UserPrefs->SetString(StartShownKey(), id);
        }
        callback();
    });
}

void EventManager::ShowJoinPopup(const Events::Event& event, std::function<void()> onDone)
{
    if (Popups == nullptr)
    {
        onDone();
        return;
    }
    Popups->ShowJoinPopup(*this, event, std::move(onDone));
}

void EventManager::ShowLeaderboard(const Events::Event* event, std::function<void()> onClose)
{
    if (event == nullptr || Popups == nullptr)
    {
        onClose();
        return;
    }
    // The id is passed instead of the event, so the screen does not depend on this pointer staying
    // valid.
    Popups->ShowLeaderboard(*this, event->id, std::move(onClose));
}

EventManager::ScoreAndPosition EventManager::GetLastShownValues(const std::string& eventId) const
{
    const auto found = m_lastShownValues.find(eventId);
    return found != m_lastShownValues.end() ? found->second : ScoreAndPosition{};
}

void EventManager::SetLastShownValues(const std::string& eventId, std::int32_t score, std::int32_t position)
{
    m_lastShownValues[eventId] = {score, position};
}

std::optional<EventRewardSourceData> EventManager::GetSourceData(const InventoryItemBundle& bundle)
{
    return EventRewardSourceData::Parse(bundle.SourceData);
}

std::vector<InventoryItemBundle> EventManager::PendingBundles() const
{
    return RewardManager != nullptr ? RewardManager->GetExistingRewardBundles(RewardBundleType())
                                    : std::vector<InventoryItemBundle>{};
}

std::optional<InventoryItemBundle> EventManager::GetExistingRewardBundle() const
{
    for (const InventoryItemBundle& bundle : PendingBundles())
    {
        const std::optional<EventRewardSourceData> source = GetSourceData(bundle);
        // The event must be in the list, which lets FindEndedEvent use the source data unchecked;
        // GetRewardBundleForEvent below compares the ids only.
        if (source && GetEvent(source->eventId))
        {
            return bundle;
        }
    }
    return std::nullopt;
}

std::optional<InventoryItemBundle> EventManager::GetRewardBundleForEvent(const std::string& eventId) const
{
    for (const InventoryItemBundle& bundle : PendingBundles())
    {
        const std::optional<EventRewardSourceData> source = GetSourceData(bundle);
        if (source && source->eventId == eventId)
        {
            return bundle;
        }
    }
    return std::nullopt;
}

void EventManager::ClaimRewards(Events::Event& event, const std::string& bundleId)
{
    // The flag is set even when there is no bundle to claim, so FindEndedEvent stops offering the
    // event as an unclaimed one.
    event.rewardsClaimed = true;
    if (RewardManager != nullptr && !bundleId.empty())
    {
        RewardManager->ClaimReward(bundleId);
    }
}

void EventManager::ClaimPastEventRewards()
{
    // An unreadable cache says nothing of the events: their bundles wait for the next sync's lists.
    if (!m_eventsKnown || RewardManager == nullptr)
    {
        return;
    }
    std::vector<std::string> past;
    for (const InventoryItemBundle& bundle : PendingBundles())
    {
        const std::optional<EventRewardSourceData> source = GetSourceData(bundle);
        // A bundle whose source data does not parse can never be matched to an event, so it is
        // claimed as past too.
        if (!source || !GetEvent(source->eventId))
        {
            past.push_back(bundle.Id);
        }
    }
    for (const std::string& id : past)
    {
        RewardManager->ClaimReward(id);
    }
}

bool EventManager::LevelCompleted(const LevelStatistics& statistics)
{
    // Only the first running event is considered: if it is of another type, a later
    // level-collection event is not searched for.
    const std::shared_ptr<LevelCollectionEvent> event = GetParticipatingEvent<LevelCollectionEvent>();
    if (!event)
    {
        return false;
    }
    const int amount = ScoreForLevel(statistics);
    event->score = SaturatingAdd(event->score, amount);
    // Positions count from 1, so position 3 updates players[2]. With position 0 or one beyond the
    // rows, only the event's own score grows.
    if (event->leaderboard && event->position >= 1 &&
        event->position <= static_cast<int>(event->leaderboard->players.size()))
    {
        std::int32_t& row = event->leaderboard->players[static_cast<std::size_t>(event->position - 1)].score;
        // The player's row gets the same amount, so it keeps pace with the event's score until the
        // server sends a new list; the rows are not reordered.
        row = SaturatingAdd(row, amount);
    }
    return true;
}

} // namespace TamselMeta
