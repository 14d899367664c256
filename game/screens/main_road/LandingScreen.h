#pragma once

#include <cstdint>
#include <vector>

#include "backend/ClientOperationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/GameEvent.h"
#include "framework/kernel/MonoBehaviour.h"
#include "framework/save/UserPrefs.h"
#include "meta/GameParameters.h"
#include "meta/RewardManager.h"
#include "meta/UtcClock.h"
#include "meta/events/SovraPeakManager.h"

/// The map between levels: it lays out its side-by-side sub-screens, opens the resource bar and
/// runs the starting sequence, an ordered list of channels whose listeners (reward animations,
/// badges, offers...) each complete their step. While shown it keeps the operation queue in sync:
/// an idle flush loop (every 5 s while wallet requests wait, else 30 s), a flush on pause, a relogin
/// or flush on resume, and on regained focus a login retry and the resume rule's flush.
class LandingScreen : public Vantu::MonoBehaviour
{
public:
    // Wired by content; may be null.
    std::vector<Vantu::GameEvent*> startingSequenceGameEvents;
    std::vector<engine::Ref<engine::RectTransform>> screens;
    engine::Ref<engine::RectTransform> referenceTransform;
    engine::Ref<engine::RectTransform> navigation;
    engine::Ref<engine::GameObject> m_playScreen;
    TamselMeta::RewardManager* m_rewardManager = nullptr;
    TamselMeta::GameParameters* m_parameters = nullptr;
    ClientOperationManager* clientOperationManager = nullptr;
    Vantu::IO::UserPrefs* m_userPrefs = nullptr;
    TamselMeta::SovraPeakManager* m_sovraPeakManager = nullptr;
    /// Shown only while the peak event runs.
    engine::Ref<engine::GameObject> sovraPeakPlayButton;
    // Kept for the map's later widgets, which join the buttons locked during the sequence.
    engine::Ref<engine::GameObject> m_badgeGroup;
    engine::Ref<engine::GameObject> m_offerGroup;
    engine::Ref<engine::GameObject> m_profileBar;
    /// Whether the map shows the profile bar banner (its template exists).
    bool m_openProfileBar = false;
    /// The UTC clock (milliseconds); the device's by default.
    TamselMeta::UtcClock utcClock = TamselMeta::DeviceUtcMillis;

    /// Runs the starting sequence again once none runs and no popup is visible.
    void RunLandingScreenActionSequence();
    /// Scrolls to sub-screen index; ends an earlier scroll only.
    void Scroll(int index);
    void SetPlayScreenButtonsInteractable(bool interactable);

    int CurrentScreenIndex() const { return currentScreenIndex; }
    bool IsSequenceRunning() const { return m_sequenceRunning; }
    /// Whether resuming after the last pause flushes (a relogin aside).
    bool FlushOnResume() const;
    /// Whether resuming logs in again: a pause longer than the configured limit with no login
    /// running, or reachable internet while logged out.
    bool ShouldReloginOnResume() const;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

private:
    engine::Routine LandingScreenActionSequence();
    engine::Routine WaitThenRunSequence();
    engine::Routine FlushWhenIdle();
    engine::Routine ScrollRoutine(int from, int to);
    void LayOutScreens();
    void StopAll();
    bool NeedsFlush() const;
    void Flush();
    void OnResume();
    double SecondsSincePause() const;
    int PendingWalletRequests() const;

    int currentScreenIndex = 0;
    std::int64_t m_pausedTime = 0;
    bool m_sequenceRunning = false;
    engine::Coroutine m_sequence;
    engine::Coroutine m_flushLoop;
    engine::Coroutine m_scroll;
};
