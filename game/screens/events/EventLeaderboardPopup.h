#pragma once

#include <string>
#include <vector>

#include "backend/ClientOperationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/GameEvent.h"
#include "framework/ui/localisation/LocalizedTextMeshProText.h"
#include "framework/ui/popups/Popup.h"
#include "meta/RewardManager.h"
#include "meta/events/EventManager.h"
#include "screens/events/EventLeaderboardRow.h"
#include "screens/widgets/TimeCounter.h"

/// The leaderboard of one timed event: the players of its group in the server's order, the player's
/// row highlighted and scrolled to the third place from the top, each place's prizes, and the time
/// left (running), a waiting note (no group yet) or the final rank with the claim (ended). It closes
/// when the event disappears, when the countdown reaches 0, after a claim, and after the network
/// error that follows a failed claim.
class EventLeaderboardPopup : public Vantu::UI::Popup
{
public:
    enum class State
    {
        Waiting = 0,
        Ended = 1,
        Ongoing = 2,
    };

    // Wired by content; may be null.
    ::ClientOperationManager* ClientOperationManager = nullptr;
    TamselMeta::RewardManager* RewardManager = nullptr;
    /// The scrolled content; the rows are made under it.
    engine::Ref<engine::RectTransform> LeaderBoardContents;
    /// The row template (an `EventLeaderboardRow` on a rect of the row's height).
    const engine::Template* RowTemplate = nullptr;
    engine::Ref<engine::RectTransform> LeaderBoardContainer;
    engine::Ref<engine::RectTransform> LeaderBoardSizeOngoing;
    engine::Ref<engine::RectTransform> LeaderBoardSizeEnded;
    engine::Ref<engine::RectTransform> LeaderBoardSizeWaiting;
    engine::Ref<::TimeCounter> TimeCounter;
    engine::Ref<engine::Button> ClaimButton;
    engine::Ref<engine::GameObject> ClaimButtonRewardsText;
    engine::Ref<engine::GameObject> ClaimButtonOkText;
    engine::Ref<engine::GameObject> Timer;
    engine::Ref<engine::GameObject> CloseButton;
    engine::Ref<engine::GameObject> WaitingForGroup;
    /// Its label takes the argument "rank".
    engine::Ref<Vantu::UI::LocalizedTextMeshProText> EndText;
    std::string EventId;
    Vantu::GameEvent* NetworkErrorGameEvent = nullptr;
    engine::Ref<engine::GameObject> Spinner;
    /// The height of one row.
    float RowHeight = 80.0f;

    /// The manager and the event shown; called right after the popup was shown.
    void Setup(TamselMeta::EventManager& manager, const std::string& id);
    /// The event shown; null once the manager no longer lists it.
    TamselMeta::EventManager::EventPtr GetEvent() const;

    void UpdateLeaderboard();
    void HighlightPlayer();
    void ShowEndedEvent();
    void ShowOngoingEvent();
    void SetLeaderboardSize(State state);
    /// The claim button's action.
    void ClaimRewards();

    const std::vector<engine::Ref<EventLeaderboardRow>>& Rows() const { return m_createdRows; }
    bool IsSyncing() const { return m_syncing; }

protected:
    void OnStart() override;

private:
    void RefreshData(std::function<void()> onDone);
    void FlushThen(std::function<void()> onDone);
    void ShowEvent();
    void ShowClaimFailure();
    /// Shows the time left every second; closes at 0.
    engine::Routine UpdateLoop();
    static void CopyRectTransformValues(const engine::RectTransform& from, engine::RectTransform& to);

    TamselMeta::EventManager* m_eventManager = nullptr;
    std::vector<engine::Ref<EventLeaderboardRow>> m_createdRows;
    bool m_syncing = false;
};
