/*
 * Brings one event's data up to date, shows its standings in a waiting, ongoing or ended layout,
 * and claims the prize. OnStart hides the parts that depend on the state and calls RefreshData,
 * which may sync first; ShowEvent then picks the layout and starts the countdown loop. Methods
 * look the event up again by its id instead of keeping it, so an event that has vanished turns up
 * as null. Setup has to come before OnStart, since without a manager there is no event and the
 * popup closes.
 */
#include "screens/events/EventLeaderboardPopup.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/Runtime.h"
#include "framework/events/CallbackData.h"
#include "framework/kernel/Debug.h"

using TamselMeta::EventManager;

namespace
{

void Show(const engine::Ref<engine::GameObject>& object, bool shown)
{
    if (object)
    {
        object->SetActive(shown);
    }
}

} // namespace

void EventLeaderboardPopup::Setup(EventManager& manager, const std::string& id)
{
    m_eventManager = &manager;
    EventId = id;
}

EventManager::EventPtr EventLeaderboardPopup::GetEvent() const
{
    return m_eventManager != nullptr ? m_eventManager->GetEvent(EventId) : nullptr;
}

void EventLeaderboardPopup::OnStart()
{
    Popup::OnStart();
    if (ClaimButton)
    {
        ClaimButton->GetGameObject().SetActive(false);
    }
    Show(Timer, false);
    if (EndText)
    {
        EndText->GetGameObject().SetActive(false);
    }
    Show(WaitingForGroup, false);
    Show(Spinner, false);
    Show(CloseButton, true);
    const engine::Ref<EventLeaderboardPopup> self = this;
    // ShowEvent may run inside this call or only after a sync, so until then the popup stands with
    // its state parts hidden and the close control available.
    RefreshData([self] {
        if (EventLeaderboardPopup* popup = self.Get())
        {
            popup->ShowEvent();
        }
    });
}

void EventLeaderboardPopup::ShowEvent()
{
    const EventManager::EventPtr event = GetEvent();
    if (!event)
    {
        Close();
        return;
    }
    if (m_eventManager->HasEventEnded(*event))
    {
        ShowEndedEvent();
    }
    else
    {
        ShowOngoingEvent();
    }
    StartCoroutine(UpdateLoop());
}

void EventLeaderboardPopup::RefreshData(std::function<void()> onDone)
{
    const EventManager::EventPtr event = GetEvent();
    if (!event)
    {
        // onDone is dropped here, as the closing popup has nothing left to show.
        Close();
        return;
    }
    const bool bundlePending =
        RewardManager != nullptr && RewardManager->IsRewardBundleAvailable(m_eventManager->RewardBundleType());
    // An ended event with an unclaimed prize and no bundle at hand syncs even if its leaderboard
    // is present, because ShowEndedEvent enables the claim button only for an available bundle.
    if (m_eventManager->HasEventEnded(*event) && !event->rewardsClaimed && !bundlePending)
    {
        FlushThen(std::move(onDone));
        return;
    }
    // Otherwise a sync is needed only when the player has points but no leaderboard: a score of 12
    // without one syncs, a score of 0 goes straight on.
    if (event->leaderboard || event->score <= 0)
    {
        onDone();
        return;
    }
    FlushThen(std::move(onDone));
}

void EventLeaderboardPopup::FlushThen(std::function<void()> onDone)
{
    if (ClientOperationManager == nullptr)
    {
        onDone();
        return;
    }
    Show(Spinner, true);
    m_syncing = true;
    const engine::Ref<EventLeaderboardPopup> self = this;
    // Whatever the sync's result, the popup shows what data there is.
    ClientOperationManager->Flush(
        [self, onDone = std::move(onDone)](bool) {
            // If the popup went away during the sync, onDone is not called.
            if (EventLeaderboardPopup* popup = self.Get())
            {
                popup->m_syncing = false;
                Show(popup->Spinner, false);
                onDone();
            }
        },
        RequestType::Optional);
}

void EventLeaderboardPopup::UpdateLeaderboard()
{
    const EventManager::EventPtr event = GetEvent();
    if (!event || !event->leaderboard)
    {
        return;
    }
    const std::vector<TamselMeta::Events::Player>& players = event->leaderboard->players;
    if (LeaderBoardContents)
    {
        // Exactly as tall as its rows (the content hangs from its top edge).
        const engine::Vector2 size = LeaderBoardContents->GetSizeDelta();
        // Ten players at a RowHeight of 80 give a height of 800.
        LeaderBoardContents->SetSizeDelta({size.x, RowHeight * static_cast<float>(players.size())});
    }
    m_createdRows.clear();
    if (RowTemplate == nullptr || !LeaderBoardContents)
    {
        return;
    }
    for (std::size_t i = 0; i < players.size(); ++i)
    {
        std::vector<TamselMeta::InventoryItemStacked> prizes;
        // Prizes are matched to places by index. With three entries, the rows from the fourth
        // place down get an empty list.
        if (event->rewards && event->rewards->size() > i)
        {
            prizes = (*event->rewards)[i];
        }
        engine::GameObject& made = GetRuntime().Instantiate(*RowTemplate, LeaderBoardContents.Get());
        auto* row = made.GetComponent<EventLeaderboardRow>();
        // Every row comes from the same template, so the first one without the component ends the
        // loop, and the object just made is destroyed.
        if (row == nullptr)
        {
            Vantu::Debug::LogError("[EventLeaderboardPopup] The row template has no row");
            GetRuntime().Destroy(&made);
            return;
        }
        if (auto* rect = made.GetComponent<engine::RectTransform>())
        {
            // Rows are stacked downwards from the top edge: at 80 per row, index 2 sits at -160.
            rect->SetAnchoredPosition({0.0f, -RowHeight * static_cast<float>(i)});
        }
        // The rank is the index plus one, so the players must arrive in ranking order. The row
        // whose rank equals the event's position is marked as the player's own, and a position of
        // 0 marks none.
        const int rank = static_cast<int>(i) + 1;
        row->Setup(players[i].name, rank, players[i].score, rank == event->position, std::move(prizes));
        // Rows are kept in rank order without gaps; ClaimRewards relies on this when it looks up
        // position - 1.
        m_createdRows.emplace_back(*row);
    }
}

void EventLeaderboardPopup::HighlightPlayer()
{
    const EventManager::EventPtr event = GetEvent();
    if (!event || !LeaderBoardContents)
    {
        return;
    }
    const engine::Vector2 at = LeaderBoardContents->GetAnchoredPosition();
    // Position 3 needs no scrolling. Position 5 moves the content up by 160 at 80 per row, which
    // puts two rows above the view and the player third.
    LeaderBoardContents->SetAnchoredPosition({at.x, RowHeight * static_cast<float>(event->position - 3)});
}

void EventLeaderboardPopup::ShowOngoingEvent()
{
    Show(CloseButton, true);
    Show(Timer, true);
    if (ClaimButton)
    {
        ClaimButton->GetGameObject().SetActive(false);
    }
    if (EndText)
    {
        EndText->GetGameObject().SetActive(false);
    }
    const EventManager::EventPtr event = GetEvent();
    // Both are required: a leaderboard without a group id still gets the waiting layout.
    if (event && event->leaderboard && !event->groupId.empty())
    {
        SetLeaderboardSize(State::Ongoing);
        Show(WaitingForGroup, false);
        UpdateLeaderboard();
        HighlightPlayer();
        return;
    }
    SetLeaderboardSize(State::Waiting);
    Show(WaitingForGroup, true);
}

void EventLeaderboardPopup::ShowEndedEvent()
{
    const EventManager::EventPtr event = GetEvent();
    if (!event)
    {
        return;
    }
    const bool available =
        RewardManager != nullptr && RewardManager->IsRewardBundleAvailable(m_eventManager->RewardBundleType());
    if (ClaimButton)
    {
        ClaimButton->GetGameObject().SetActive(true);
        // The button is visible for every ended event but can be pressed only while a bundle is
        // available.
        ClaimButton->SetInteractable(available);
    }
    Show(Timer, false);
    Show(WaitingForGroup, false);
    // While prizes wait the player claims them; the close control comes back when nothing waits.
    Show(CloseButton, !available || event->rewardsClaimed);
    const std::optional<TamselMeta::InventoryItemBundle> bundle = m_eventManager->GetRewardBundleForEvent(event->id);
    // The rewards caption needs a bundle with items in it and an unclaimed prize; in the other
    // cases the button shows its OK caption.
    const bool prizes = bundle && !bundle->Items.empty() && !event->rewardsClaimed;
    Show(ClaimButtonRewardsText, prizes);
    Show(ClaimButtonOkText, !prizes);
    SetLeaderboardSize(State::Ended);
    if (EndText)
    {
        EndText->GetGameObject().SetActive(true);
        EndText->SetArguments({{"rank", std::to_string(event->position)}});
    }
    UpdateLeaderboard();
    HighlightPlayer();
}

void EventLeaderboardPopup::SetLeaderboardSize(State state)
{
    // Each state has its own reference rect, whose geometry is copied to the container. If the
    // reference is missing, the container stays as it was.
    const engine::Ref<engine::RectTransform>& from = state == State::Waiting ? LeaderBoardSizeWaiting
                                                     : state == State::Ended ? LeaderBoardSizeEnded
                                                                             : LeaderBoardSizeOngoing;
    if (from && LeaderBoardContainer)
    {
        CopyRectTransformValues(*from, *LeaderBoardContainer);
    }
}

void EventLeaderboardPopup::CopyRectTransformValues(const engine::RectTransform& from, engine::RectTransform& to)
{
    // Position and size delta are relative to the anchors, so the four values fit together only as
    // a set.
    to.SetAnchorMin(from.GetAnchorMin());
    to.SetAnchorMax(from.GetAnchorMax());
    to.SetAnchoredPosition(from.GetAnchoredPosition());
    to.SetSizeDelta(from.GetSizeDelta());
}

void EventLeaderboardPopup::ClaimRewards()
{
    HighlightPlayer();
    if (ClaimButton)
    {
        // Stays disabled until the answer arrives, so a second press cannot start another request.
        ClaimButton->SetInteractable(false);
    }
    const EventManager::EventPtr event = GetEvent();
    // A vanished event or a prize already claimed simply closes the popup. Only an unclaimed prize
    // without a RewardManager is reported as a failure. Past this block the event exists, and so
    // m_eventManager is set.
    if (!event || event->rewardsClaimed || RewardManager == nullptr)
    {
        if (event && !event->rewardsClaimed)
        {
            ShowClaimFailure();
            return;
        }
        Close();
        return;
    }
    const engine::Ref<EventLeaderboardPopup> self = this;
    RewardManager->GetReward(
        m_eventManager->RewardBundleType(),
        [self](std::optional<TamselMeta::Reward> reward) {
            EventLeaderboardPopup* popup = self.Get();
            if (popup == nullptr)
            {
                return;
            }
            if (popup->ClaimButton)
            {
                popup->ClaimButton->SetInteractable(true);
            }
            // Read again because the event may have changed or vanished while the request ran.
            const EventManager::EventPtr live = popup->GetEvent();
            // A negative position would turn into a huge unsigned value, so it is raised to 0
            // first, and 0 then fails the row test below.
            const std::size_t row = live ? static_cast<std::size_t>(std::max(live->position, 0)) : 0;
            // A claim needs a bundle id and an existing row for the player's place: position 4
            // among ten rows checks index 3.
            if (reward && reward->bundleId && live && row >= 1 && row <= popup->m_createdRows.size() &&
                popup->m_createdRows[row - 1])
            {
                popup->m_eventManager->ClaimRewards(*live, *reward->bundleId);
                popup->Close();
                return;
            }
            popup->ShowClaimFailure();
        },
        RequestType::Optional);
}

void EventLeaderboardPopup::ShowClaimFailure()
{
    Vantu::Debug::LogWarning("[EventLeaderboardPopup] The event's prize could not be claimed");
    // ShowEndedEvent hides this control while a prize waits, so it has to come back once the claim
    // has failed.
    Show(CloseButton, true);
    if (NetworkErrorGameEvent == nullptr)
    {
        Close();
        return;
    }
    const engine::Ref<EventLeaderboardPopup> self = this;
    TamselMeta::CallbackData data = TamselMeta::CallbackData::Create([self] {
        if (EventLeaderboardPopup* popup = self.Get())
        {
            popup->Close();
        }
    });
    // The popup stays open behind the error and closes when the payload's completion is called.
    NetworkErrorGameEvent->Raise(this, data);
}

engine::Routine EventLeaderboardPopup::UpdateLoop()
{
    while (true)
    {
        const EventManager::EventPtr event = GetEvent();
        // The loop also runs for an ended event, where the hidden Timer keeps it from reaching the
        // test that would close the popup at once.
        if (Timer && Timer->ActiveInHierarchy() && event)
        {
            const std::int64_t left = m_eventManager->GetTimeLeft(*event);
            if (TimeCounter)
            {
                TimeCounter->ShowEndTimeCountdown(static_cast<double>(left) / 1000.0, false);
            }
            // Time running out under the ongoing layout closes the popup; it does not switch over
            // to the ended layout.
            if (left <= 0)
            {
                Close();
                co_return;
            }
        }
        co_await engine::WaitForSecondsRealtime{1.0f};
    }
}
