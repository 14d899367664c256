#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "backend/ClientOperationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/TextGraphic.h"
#include "framework/events/CallbackData.h"
#include "framework/events/GameEvent.h"
#include "framework/events/GameEventListener.h"
#include "framework/kernel/MonoBehaviour.h"
#include "meta/events/EventManager.h"
#include "screens/widgets/TimeCounter.h"

/// The map's badge of a leaderboard event: the player's rank and points, the time left, whether the
/// event ended, a trophy flying in for every point won since the badge last showed the score, and the
/// landing steps that open an ended event's leaderboard or a new event's join popup. It holds no
/// event data: it reads the event through its manager, which keeps the last shown score and rank.
class EventBadge : public Vantu::MonoBehaviour
{
public:
    /// Seconds between two trophies leaving.
    static constexpr float TROPHY_INTERVAL = 0.15f;
    /// Seconds from the first trophy leaving to the end of the trophy step.
    static constexpr float TROPHY_STEP_DELAY = 0.5f;

    // Wired by content; may be null.
    TamselMeta::EventManager* Manager = nullptr;
    ::ClientOperationManager* ClientOperationManager = nullptr;
    /// Floating texts (payload `FloatingTextMessage`) for a tap while offline.
    Vantu::GameEvent* FloatingTextEvent = nullptr;
    std::string NetworkConnectionRequiredText;
    engine::Ref<engine::Transform> FlierParent;
    engine::Ref<engine::GameObject> Contents;
    engine::Ref<engine::GameObject> RankText;
    engine::Ref<engine::GameObject> EventNameText;
    engine::Ref<engine::TextGraphic> Rank;
    engine::Ref<engine::TextGraphic> Trophies;
    engine::Ref<::TimeCounter> TimeCounter;
    engine::Ref<engine::GameObject> EventEnded;
    engine::Ref<engine::GameObject> EventOngoing;
    engine::Ref<engine::GameObject> TrophyStartPosition;
    const engine::Template* TrophyFlier = nullptr;
    engine::Ref<engine::GameObject> OfflineMarker;
    /// Started by content on the steps' channels.
    Vantu::GameEventListener updateTrophiesListener;
    Vantu::GameEventListener showJoinEventListener;
    Vantu::GameEventListener enableUpdatesListener;

    /// Landing step: refreshes and flies the trophies won; completes 0.5 s after the first trophy
    /// left, at once when none flies.
    void UpdateTrophies(TamselMeta::CallbackData* callback);
    /// Landing step: an ended event's leaderboard (once per badge), else the running event's join
    /// popup; then starts the refresh loop.
    void ShowJoinEvent(TamselMeta::CallbackData* callback);
    /// Landing step that completes at once.
    void EnableUpdates(TamselMeta::CallbackData* callback);

    /// The badge's tap: the leaderboard or join popup; offline a sync and a floating text instead.
    void ShowLeaderboard();
    /// The leaderboard (points or ended) or join popup of the event to show; callback(true) once it
    /// closed, callback(false) at once without an event.
    void ShowLeaderboard(std::function<void(bool)> callback);
    /// Opens an ended event's leaderboard once per badge; false when none waits.
    bool CheckForEndedEvent(std::function<void(bool)> callback);
    /// Refreshes everything the badge shows.
    void OnEventUpdate();
    /// Flies the points won since last shown; false (and the score shown) when none.
    bool ShowFlyingTrophy(const TamselMeta::Events::Event* event);
    void UpdateAndShowScore(const std::string& eventId, std::int32_t score, std::int32_t position);
    /// Collapses the badge to zero size when hidden.
    void ShowContents(bool show);
    /// 1 running, 0 ended.
    void SetEventActive(int active);
    void UpdateTimeLeft(const TamselMeta::Events::Event& event);
    /// The last sync with the server failed.
    bool IsOffline() const;
    void UpdateOfflineStatus();

    int TrophiesFlying() const { return m_trophiesFlying; }

protected:
    /// Records the badge's size.
    void OnAwake() override;
    void OnStart() override;

private:
    engine::Routine TrophyRoutine(TamselMeta::EventManager::EventPtr event, std::int32_t fromScore,
                                  std::int32_t fromRank);
    engine::Routine RefreshLoop();
    void CompleteAfterDelay(std::function<void()> completed);

    int m_isActive = -1;
    int m_trophiesFlying = 0;
    engine::Vector2 m_originalSize{0.0f, 0.0f};
    bool m_leaderboardOpened = false;
    bool m_loopRunning = false;
};
