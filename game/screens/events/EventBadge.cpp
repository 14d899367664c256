/*
 * Draws the event that the manager offers and plays score gains as flying trophies. OnEventUpdate
 * is the central redraw: it takes the event and the last shown score and rank from the manager,
 * and it does nothing while trophies are in the air. Each landing stores newer values through
 * UpdateAndShowScore, which asks for that redraw. The landing steps take a completion out of their
 * payload and run it at once, after a delay or after a popup has closed. ShowJoinEvent also starts
 * the refresh loop.
 */
#include "screens/events/EventBadge.h"

#include <memory>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "framework/audio/AudioWrapper.h"
#include "level/data/GameplayEventPayloads.h"
#include "screens/widgets/RewardObjectFloater.h"

using TamselMeta::EventManager;
using TamselMeta::Events::Event;

namespace
{

/// Takes the step's completion out of its payload; an empty action without one.
std::function<void()> Completion(TamselMeta::CallbackData* callback)
{
    // The action is copied out, so it can still run after the payload is gone, and the empty
    // lambda spares callers a test before the call.
    return callback != nullptr && callback->onCompleted ? callback->onCompleted : [] {};
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active)
{
    if (object)
    {
        object->SetActive(active);
    }
}

void SetText(const engine::Ref<engine::TextGraphic>& label, const std::string& text)
{
    if (label)
    {
        label->SetText(text);
    }
}

void SetActive(const engine::Ref<engine::TextGraphic>& label, bool active)
{
    if (label)
    {
        label->GetGameObject().SetActive(active);
    }
}

} // namespace

void EventBadge::OnAwake()
{
    if (auto* rect = GetGameObject().GetComponent<engine::RectTransform>())
    {
        // ShowContents writes a zero size into this rect, so the full size has to be kept before
        // the first collapse.
        m_originalSize = rect->GetSizeDelta();
    }
}

void EventBadge::OnStart()
{
    // Wired after the badge was made: the running state is applied to the wired objects here.
    m_trophiesFlying = 0;
    // -1 equals neither state, so the next call gets past the equality test in SetEventActive and
    // really sets both markers.
    m_isActive = -1;
    SetEventActive(0);
    OnEventUpdate();
}

bool EventBadge::IsOffline() const
{
    // Without a ClientOperationManager the badge counts as online.
    return ClientOperationManager != nullptr &&
           ClientOperationManager->LastSyncStatus() == ::ClientOperationManager::SyncStatus::Failed;
}

void EventBadge::UpdateOfflineStatus()
{
    SetActive(OfflineMarker, IsOffline());
    // While offline only the marker changes, and the rest of the badge keeps its last values.
    if (!IsOffline())
    {
        OnEventUpdate();
    }
}

void EventBadge::ShowContents(bool show)
{
    SetActive(Contents, show);
    if (auto* rect = GetGameObject().GetComponent<engine::RectTransform>())
    {
        rect->SetSizeDelta(show ? m_originalSize : engine::Vector2{0.0f, 0.0f});
    }
}

void EventBadge::SetEventActive(int active)
{
    if (active == m_isActive)
    {
        return;
    }
    SetActive(EventEnded, active == 0);
    SetActive(EventOngoing, active == 1);
    m_isActive = active;
}

void EventBadge::UpdateTimeLeft(const Event& event)
{
    if (TimeCounter && Manager != nullptr)
    {
        // A time left of 90500 is passed on as 90.5; the cast before the division keeps the
        // fraction.
        TimeCounter->ShowEndTimeCountdown(static_cast<double>(Manager->GetTimeLeft(event)) / 1000.0, false);
    }
}

void EventBadge::OnEventUpdate()
{
    if (m_trophiesFlying > 0 || Manager == nullptr)
    {
        return;
    }
    const EventManager::EventPtr event = Manager->GetEventToShow();
    // An event whose start has not been shown yet is hidden just like a missing one.
    if (!event || !Manager->HasEventStartBeenShown(event.get()))
    {
        ShowContents(false);
        return;
    }
    ShowContents(true);
    SetActive(OfflineMarker, IsOffline());
    SetEventActive(Manager->HasEventEnded(*event) ? 0 : 1);
    UpdateTimeLeft(*event);

    EventManager::ScoreAndPosition shown = Manager->GetLastShownValues(event->id);
    // A negative score means that nothing has been shown for this event so far. The current values
    // become the baseline, so no trophies fly for points the player already had.
    if (shown.score < 0)
    {
        Manager->SetLastShownValues(event->id, event->score, event->position);
        shown = {event->score, event->position};
    }
    // Without a positive position, the event's name takes the place of the rank and its caption.
    const bool ranked = shown.position > 0;
    SetText(Rank, ranked ? "#" + std::to_string(shown.position) : "--");
    SetActive(Rank, ranked);
    SetActive(RankText, ranked);
    SetActive(EventNameText, !ranked);
    SetText(Trophies, shown.score > 0 ? std::to_string(shown.score) : "0");
}

void EventBadge::UpdateAndShowScore(const std::string& eventId, std::int32_t score, std::int32_t position)
{
    if (Manager != nullptr)
    {
        Manager->SetLastShownValues(eventId, score, position);
    }
    OnEventUpdate();
}

bool EventBadge::ShowFlyingTrophy(const Event* event)
{
    if (event == nullptr || Manager == nullptr)
    {
        return false;
    }
    const EventManager::ScoreAndPosition shown = Manager->GetLastShownValues(event->id);
    // With 5 shown and 8 in the event, three trophies fly. An event not shown before, or a score
    // that is equal or lower, is stored and drawn at once.
    if (shown.score >= 0 && shown.score < event->score)
    {
        // The coroutine runs on after this call, so it gets an EventPtr of its own instead of the
        // raw pointer.
        StartCoroutine(TrophyRoutine(Manager->GetEvent(event->id), shown.score, shown.position));
        return true;
    }
    UpdateAndShowScore(event->id, event->score, event->position);
    return false;
}

engine::Routine EventBadge::TrophyRoutine(EventManager::EventPtr event, std::int32_t fromScore, std::int32_t fromRank)
{
    if (!event)
    {
        co_return;
    }
    struct Shared
    {
        std::int32_t score;
        std::int32_t delta;
        std::int32_t rank;
    };
    // Landings can come after this coroutine has finished, so the counters live in shared storage
    // that the loop and the landing callbacks both hold.
    auto shared = std::make_shared<Shared>(Shared{fromScore, event->score - fromScore, fromRank});
    const engine::Ref<EventBadge> self = this;
    while (shared->delta > 0)
    {
        shared->score += 1;
        shared->delta -= 1;
        if (TrophyFlier != nullptr)
        {
            // Trophies fly to the score label, else to the rank label, else to the badge itself.
            const engine::Ref<engine::TextGraphic> target = Trophies ? Trophies : Rank;
            const engine::Vector3 start =
                TrophyStartPosition ? TrophyStartPosition->GetTransform().GetPosition() : GetTransform().GetPosition();
            const engine::Vector3 end = target ? target->GetTransform().GetPosition() : GetTransform().GetPosition();
            auto arrive = [self, shared, eventId = event->id, finalRank = event->position] {
                EventBadge* badge = self.Get();
                if (badge == nullptr)
                {
                    return;
                }
                AudioWrapper::Post("ui/ui_eventitem_gain");
                // Lowered before the redraw, because OnEventUpdate returns early while the count
                // is above zero. With several trophies in the air, the landing that brings it to
                // zero is the one that redraws.
                badge->m_trophiesFlying -= 1;
                // The stored score is the one reached by the launches so far. Going from 10 to 13,
                // the launches leave a delta of 2, 1 and 0; a landing that finds 1 or 0 stores the
                // event's rank, an earlier one the old rank.
                badge->UpdateAndShowScore(eventId, shared->score, shared->delta < 2 ? finalRank : shared->rank);
            };
            engine::Transform* parent = FlierParent ? FlierParent.Get() : &GetTransform();
            // Counted before the start: a flight without length lands inside Create.
            m_trophiesFlying += 1;
            if (RewardObjectFloater::Create(GetRuntime(), *TrophyFlier, parent, start, end, arrive) == nullptr)
            {
                // A count left above zero would keep OnEventUpdate from ever redrawing, so a
                // failed start takes its share back.
                m_trophiesFlying -= 1;
            }
        }
        co_await engine::WaitForSeconds{TROPHY_INTERVAL};
    }
    // No flier could start (or all landed): the final score shows.
    if (m_trophiesFlying == 0)
    {
        UpdateAndShowScore(event->id, event->score, event->position);
    }
}

void EventBadge::CompleteAfterDelay(std::function<void()> completed)
{
    engine::Tweens::DelayedCall(GetRuntime(), TROPHY_STEP_DELAY, std::move(completed));
}

void EventBadge::UpdateTrophies(TamselMeta::CallbackData* callback)
{
    std::function<void()> completed = Completion(callback);
    // The redraw comes first because it sets the baseline of an event not shown before;
    // ShowFlyingTrophy then finds equal scores and nothing flies.
    OnEventUpdate();
    const EventManager::EventPtr event = Manager != nullptr ? Manager->GetEventToShow() : nullptr;
    if (ShowFlyingTrophy(event.get()))
    {
        CompleteAfterDelay(std::move(completed));
        return;
    }
    completed();
}

void EventBadge::EnableUpdates(TamselMeta::CallbackData* callback)
{
    Completion(callback)();
}

void EventBadge::ShowJoinEvent(TamselMeta::CallbackData* callback)
{
    std::function<void()> completed = Completion(callback);
    if (Manager == nullptr)
    {
        ShowContents(false);
        completed();
        return;
    }
    const engine::Ref<EventBadge> self = this;
    // An ended event goes first. Once its leaderboard has closed, the callback gets true and the
    // whole step runs again for whatever event is there then; false completes the step.
    const bool ended = CheckForEndedEvent([self, completed](bool shown) {
        EventBadge* badge = self.Get();
        if (badge != nullptr && shown)
        {
            // This payload lives on the stack, which is enough because ShowJoinEvent copies the
            // action before it returns.
            TamselMeta::CallbackData again;
            again.onCompleted = completed;
            badge->ShowJoinEvent(&again);
            return;
        }
        completed();
    });
    if (ended)
    {
        return;
    }
    if (Manager->GetParticipatingEvent())
    {
        Manager->JoinEvent([self, completed] {
            if (EventBadge* badge = self.Get())
            {
                badge->OnEventUpdate();
                badge->ShowFlyingTrophy(badge->Manager->GetParticipatingEvent().get());
                // The step can run more than once for a badge, and the flag keeps it to a single
                // loop.
                if (!badge->m_loopRunning)
                {
                    badge->m_loopRunning = true;
                    badge->StartCoroutine(badge->RefreshLoop());
                }
            }
            completed();
        });
        return;
    }
    ShowContents(false);
    completed();
}

// The result tells who finishes the step: true leaves that to the callback, false means the
// callback was not used and the caller must go on itself.
bool EventBadge::CheckForEndedEvent(std::function<void(bool)> callback)
{
    if (Manager == nullptr || !Manager->GetEndedEvent())
    {
        return false;
    }
    if (IsOffline() || m_leaderboardOpened)
    {
        callback(false);
    }
    else
    {
        // Set before opening, so that the repeated ShowJoinEvent takes the branch above if the
        // ended event is still there, and completes instead of opening it again.
        m_leaderboardOpened = true;
        ShowLeaderboard(std::move(callback));
    }
    // Unlike ShowContents(false), this leaves the badge's rect at its size.
    SetActive(Contents, false);
    return true;
}

void EventBadge::ShowLeaderboard(std::function<void(bool)> callback)
{
    const EventManager::EventPtr event = Manager != nullptr ? Manager->GetEventToShow() : nullptr;
    if (!event)
    {
        callback(false);
        return;
    }
    auto onClose = [callback = std::move(callback)] { callback(true); };
    if (event->score > 0 || Manager->HasEventEnded(*event))
    {
        Manager->ShowLeaderboard(event.get(), std::move(onClose));
        return;
    }
    Manager->ShowJoinPopup(*event, std::move(onClose));
}

void EventBadge::ShowLeaderboard()
{
    if (IsOffline())
    {
        // IsOffline is true only with a ClientOperationManager, so the pointer needs no test here.
        // A sync already under way is not joined by a second one.
        if (ClientOperationManager->CurrentSyncStatus() != ::ClientOperationManager::SyncStatus::Syncing)
        {
            ClientOperationManager->Flush();
        }
        if (FloatingTextEvent != nullptr)
        {
            VurOzaCore::FloatingTextMessage message =
                VurOzaCore::FloatingTextMessage::Create(NetworkConnectionRequiredText);
            FloatingTextEvent->Raise(this, message);
        }
        return;
    }
    const engine::Ref<EventBadge> self = this;
    // The redraw follows whether or not a popup was shown. The Ref is tested because the badge may
    // be gone by the time the popup closes.
    ShowLeaderboard([self](bool) {
        if (EventBadge* badge = self.Get())
        {
            badge->OnEventUpdate();
        }
    });
}

engine::Routine EventBadge::RefreshLoop()
{
    while (true)
    {
        co_await engine::WaitForSecondsRealtime{1.0f};
        // Keeps the countdown and the offline marker current; ticks that fall while trophies fly
        // change nothing.
        OnEventUpdate();
    }
}
