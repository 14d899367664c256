/*
 * Runs the map screen from start to disable. On start it opens the banners, places the sub-screens
 * and starts two coroutines: one raises the starting-sequence channels in order and waits for each
 * listener to complete, the other flushes the operation queue while the screen idles.
 * m_sequenceRunning makes a requested rerun wait for the current run. A pause stamps the clock;
 * resume and focus judge by that stamp, the sync status and the pending wallet requests whether to
 * flush, and a resume may log in again instead.
 */
#include "screens/main_road/LandingScreen.h"

#include <memory>

#include "backend/Vossel.h"
#include "backend/VosselServices.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputServer.h"
#include "engine/ui/Button.h"
#include "framework/audio/AudioGameContext.h"
#include "framework/audio/MorvuAudio.h"
#include "framework/boot/GameLoader.h"
#include "framework/events/CallbackData.h"
#include "framework/kernel/Debug.h"
#include "framework/ui/popups/PopupHost.h"
#include "screens/events/NewsFeedCrossPromoPopup.h"
#include "screens/level/CloudTransitionPopup.h"
#include "screens/main_road/ExitGamePopup.h"
#include "screens/main_road/SplashScreen.h"
#include "screens/widgets/ProfileBar.h"
#include "screens/widgets/ResourceBar.h"

namespace
{

using Vantu::UI::PopupHost;
using SyncStatus = ClientOperationManager::SyncStatus;

constexpr float STEP_START_DELAY = 0.5f;
constexpr float IDLE_FIRST_CHECK = 3.0f;
constexpr float IDLE_CHECK_WITH_WALLET_REQUESTS = 5.0f;
constexpr float IDLE_CHECK = 30.0f;
constexpr float SCROLL_DURATION = 0.1f;
constexpr double SHORT_PAUSE_SECONDS = 5.0;

// A missing loader counts as initialized; otherwise the starting sequence would stop itself at its
// first wait.
bool LoaderInitialized()
{
    const Vantu::GameLoader* loader = Vantu::GameLoader::LoaderInstance();
    return loader == nullptr || loader->IsInitialized();
}

// Null while no Vossel instance exists, so callers test the result before use.
VosselServices* Services()
{
    return Vossel::HasInstance() ? Vossel::Services() : nullptr;
}

void SetButtonsBelow(engine::GameObject* root, bool interactable)
{
    if (root == nullptr)
    {
        return;
    }
    for (engine::Button* button : root->GetComponentsInChildren<engine::Button>(true))
    {
        button->SetInteractable(interactable);
    }
}

} // namespace

void LandingScreen::OnStart()
{
    PopupHost::OpenBanner<ResourceBar>();
    if (m_openProfileBar)
    {
        PopupHost::OpenBanner<ProfileBar>();
    }
    LayOutScreens();
    MorvuAudio::Announce(MorvuAudio::GameEventType::MAIN_MENU_ENTERED, 0.0);
    AudioGameContext::AnnounceGameContextChange("metagame");
    if (engine::GameObject* peak = sovraPeakPlayButton.Get())
    {
        peak->SetActive(m_sovraPeakManager != nullptr &&
                        m_sovraPeakManager->GetCurrentEvent<TamselMeta::SovraPeakEvent>() != nullptr);
    }
    if (auto* clouds = PopupHost::GetOpenedPopup<CloudTransitionPopup>(false))
    {
        clouds->Close();
    }
    // Cleared before the coroutine starts, because the coroutine sets the flag itself and a later
    // clear could undo that.
    m_sequenceRunning = false;
    SplashScreen::LandingScreenLoaded(GetRuntime());
    RegisterUpdate();
    m_sequence = StartCoroutine(LandingScreenActionSequence());
    m_flushLoop = StartCoroutine(FlushWhenIdle());
}

// Gives each wired sub-screen the reference's size and puts the middle one on it. With three
// screens 1000 wide, half is 1 and the offsets are -1000, 0 and 1000; with four, half is 2 and
// they run from -2000 to 1000. An unwired slot keeps its place in the row, so an index still maps
// to the same position. Without a reference nothing moves.
void LandingScreen::LayOutScreens()
{
    if (!referenceTransform)
    {
        return;
    }
    const engine::Vector2 size = referenceTransform->GetRect().Size();
    const int half = static_cast<int>(screens.size()) / 2;
    // Side by side around the reference, in the space of their common parent.
    const engine::Vector2 origin = referenceTransform->GetAnchoredPosition();
    for (std::size_t i = 0; i < screens.size(); ++i)
    {
        if (engine::RectTransform* screen = screens[i].Get())
        {
            screen->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, size.x);
            screen->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, size.y);
            // The index is made signed before half is subtracted; in std::size_t, 0 - 1 would wrap
            // to a huge number.
            const float x = origin.x + size.x * static_cast<float>(static_cast<int>(i) - half);
            screen->SetAnchoredPosition({x, origin.y});
        }
    }
    currentScreenIndex = half;
}

engine::Routine LandingScreen::LandingScreenActionSequence()
{
    Vantu::Debug::Log("[LandingScreen] BEGIN STARTING SEQUENCE");
    m_sequenceRunning = true;
    while (PopupHost::IsOpen<NewsFeedCrossPromoPopup>())
    {
        co_await engine::NextFrame();
    }
    // Worked out once and reused at the end, so a run unlocks the buttons only if it locked them,
    // even when the rewards have been claimed in between.
    const bool lock = (m_rewardManager != nullptr && (m_rewardManager->IsUnclaimedLevelUpBundleAvailable() ||
                                                      m_rewardManager->IsSagaProgressRewardAvailable())) ||
                      (m_sovraPeakManager != nullptr && m_sovraPeakManager->IsUserInteractionRequired());
    if (lock)
    {
        SetPlayScreenButtonsInteractable(false);
    }
    co_await engine::WaitForSeconds{STEP_START_DELAY};
    for (Vantu::GameEvent* step : startingSequenceGameEvents)
    {
        if (step == nullptr)
        {
            continue;
        }
        const std::string& name = step->GetName();
        // A channel without listeners would never call back, and the wait below would not end.
        if (step->ListenerCount() <= 0)
        {
            Vantu::Debug::LogWarning("[LandingScreen] Sequence for " + name + " IS NOT YET HANDLED so skipping it. ");
            continue;
        }
        Vantu::Debug::Log("[LandingScreen] START sequence for " + name);
        // Shared with the listener, which may complete after this routine is gone.
        auto done = std::make_shared<int>(0);
        // The first completion makes the count 1 and ends the wait; a second makes it 2 and is
        // only logged. The name is captured as a copy, so the callback does not depend on this
        // routine's frame.
        TamselMeta::CallbackData data = TamselMeta::CallbackData::Create([done, name] {
            if (++*done > 1)
            {
                Vantu::Debug::LogWarning("[LandingScreen] Sequence for " + name + " completed again; ignored");
            }
        });
        step->Raise(this, data);
        // A listener that completes inside Raise has already set the count to 1, so the loop is
        // skipped without losing a frame.
        while (*done == 0)
        {
            co_await engine::NextFrame();
            // Tested after each waited frame, so the routine does not hang on a step once the
            // loader is no longer initialized. StopAll also ends the flush loop and a running
            // scroll, and the remaining steps are not raised.
            if (!LoaderInitialized())
            {
                Vantu::Debug::LogError("[LandingScreen] Stopping LandingScreenActionSequence coroutine");
                StopAll();
                co_return;
            }
        }
        Vantu::Debug::Log("[LandingScreen] END sequence for " + name);
    }
    if (lock)
    {
        SetPlayScreenButtonsInteractable(true);
    }
    Vantu::Debug::Log("[LandingScreen] END STARTING SEQUENCE");
    m_sequenceRunning = false;
}

void LandingScreen::RunLandingScreenActionSequence()
{
    StartCoroutine(WaitThenRunSequence());
}

// Both conditions are tested together each frame, so a popup still visible when the sequence ends
// holds the rerun back too.
engine::Routine LandingScreen::WaitThenRunSequence()
{
    while (m_sequenceRunning || PopupHost::VisiblePopupCount() > 0)
    {
        co_await engine::NextFrame();
    }
    m_sequence = StartCoroutine(LandingScreenActionSequence());
}

void LandingScreen::SetPlayScreenButtonsInteractable(bool interactable)
{
    SetButtonsBelow(m_playScreen.Get(), interactable);
    Vantu::UI::Banner* bar = PopupHost::GetOpenedBanner<ResourceBar>();
    if (bar == nullptr)
    {
        return;
    }
    SetButtonsBelow(&bar->GetGameObject(), interactable);
    for (const auto& group : {m_profileBar, m_badgeGroup, m_offerGroup})
    {
        SetButtonsBelow(group.Get(), interactable);
    }
}

// The index changes before the animation starts, so CurrentScreenIndex names the target during the
// scroll, and a repeated call for that target returns at once instead of restarting it.
void LandingScreen::Scroll(int index)
{
    if (index == currentScreenIndex)
    {
        return;
    }
    StopCoroutine(m_scroll);
    const int from = currentScreenIndex;
    currentScreenIndex = index;
    m_scroll = StartCoroutine(ScrollRoutine(from, index));
}

// Slides the navigation strip against the screen order: with three screens 1000 wide, going from 1
// to 2 moves x from 0 to -1000. At frames of 0.04 s the loop writes 0, -400 and -800, then leaves
// at 0.12 s without writing the end value, which the last block supplies.
engine::Routine LandingScreen::ScrollRoutine(int from, int to)
{
    const float width = referenceTransform ? referenceTransform->GetRect().width : 0.0f;
    const float half = static_cast<float>(screens.size() / 2);
    const float start = width * (half - static_cast<float>(from));
    const float end = width * (half - static_cast<float>(to));
    float elapsed = 0.0f;
    while (elapsed < SCROLL_DURATION)
    {
        if (navigation)
        {
            const engine::Vector2 at = navigation->GetAnchoredPosition();
            navigation->SetAnchoredPosition({start + (end - start) * (elapsed / SCROLL_DURATION), at.y});
        }
        const float dt = GetRuntime().GetTime().DeltaTime();
        elapsed += dt;
        co_await engine::WaitForSeconds{dt};
    }
    // The resting place is the target screen's negated position, in y as well as x. The range
    // check has to come before screens is indexed, since Scroll takes an index unchecked.
    if (navigation && to >= 0 && to < static_cast<int>(screens.size()) && screens[static_cast<std::size_t>(to)])
    {
        const engine::Vector2 target = screens[static_cast<std::size_t>(to)]->GetAnchoredPosition();
        navigation->SetAnchoredPosition({-target.x, -target.y});
    }
}

void LandingScreen::OnUpdate()
{
    // With a popup up the key is the popup host's.
    engine::InputServer& input = GetRuntime().GetServer<engine::InputServer>();
    // TakeKeyUp comes last on purpose: short-circuiting means it runs only when no popup is
    // visible, so otherwise the key is left for the host.
    if (input.GetKeyUp(engine::KeyCode::Escape) && PopupHost::VisiblePopupCount() == 0 &&
        input.TakeKeyUp(engine::KeyCode::Escape))
    {
        PopupHost::Show<ExitGamePopup>();
    }
}

void LandingScreen::OnDisable()
{
    if (m_userPrefs != nullptr)
    {
        m_userPrefs->Save();
    }
    // Pairs with RegisterUpdate in OnStart.
    UnregisterUpdate();
    PopupHost::CloseBanner<ResourceBar>();
    PopupHost::CloseBanner<ProfileBar>();
}

void LandingScreen::StopAll()
{
    StopCoroutine(m_flushLoop);
    StopCoroutine(m_scroll);
    StopAllCoroutines();
}

engine::Routine LandingScreen::FlushWhenIdle()
{
    co_await engine::WaitForSeconds{IDLE_FIRST_CHECK};
    while (true)
    {
        if (NeedsFlush())
        {
            Flush();
        }
        // Chosen anew on each pass, so a wallet request that arrives during a 30 s wait shortens
        // only the waits after it.
        co_await engine::WaitForSeconds{PendingWalletRequests() >= 1 ? IDLE_CHECK_WITH_WALLET_REQUESTS : IDLE_CHECK};
    }
}

// A sync already under way is left to finish, and without a manager there is nothing to flush.
bool LandingScreen::NeedsFlush() const
{
    if (clientOperationManager == nullptr)
    {
        return false;
    }
    const SyncStatus status = clientOperationManager->CurrentSyncStatus();
    return status != SyncStatus::Ok && status != SyncStatus::Syncing;
}

void LandingScreen::Flush()
{
    if (clientOperationManager != nullptr)
    {
        clientOperationManager->Flush();
    }
}

int LandingScreen::PendingWalletRequests() const
{
    return clientOperationManager != nullptr ? clientOperationManager->PendingWalletRequests : 0;
}

// Both times are in milliseconds: a stamp of 10000 read at 14000 gives 4.0. Before the first pause
// the stamp is 0, so the result is the whole clock value.
double LandingScreen::SecondsSincePause() const
{
    return static_cast<double>(utcClock() - m_pausedTime) / 1000.0;
}

// Stricter than NeedsFlush, as Syncing counts as not synced here. With status Ok and no wallet
// requests the pause decides: 4 s gives false, 6 s gives true, and exactly 5 s still gives false.
bool LandingScreen::FlushOnResume() const
{
    const bool synced =
        clientOperationManager == nullptr || clientOperationManager->CurrentSyncStatus() == SyncStatus::Ok;
    if (PendingWalletRequests() > 0 || !synced)
    {
        return true;
    }
    return SecondsSincePause() > SHORT_PAUSE_SECONDS;
}

void LandingScreen::OnApplicationPause(bool paused)
{
    if (!paused)
    {
        OnResume();
        return;
    }
    Vantu::Debug::Log("[LandingScreen] Paused");
    m_pausedTime = utcClock();
    if (NeedsFlush())
    {
        Flush();
    }
}

// With a limit of 600 s, a pause of 700 s asks for a login unless one is running; a pause of 10 s
// does so only when the internet is reachable and the services report logged out. Missing services
// count as no login running, so a long pause is then enough. Missing parameters rule out the
// long-pause case.
bool LandingScreen::ShouldReloginOnResume() const
{
    const VosselServices* services = Services();
    const bool loginRunning = services != nullptr && services->IsLoginInProgress();
    const bool longPause = m_parameters != nullptr &&
                           SecondsSincePause() > static_cast<double>(m_parameters->Data().ReloginAfterPausedForSeconds);
    const bool reachable = Vossel::HasInstance() && Vossel::Instance()->IsInternetReachable();
    const bool loggedOut = services != nullptr && !services->IsLoggedIn() && !loginRunning;
    return (longPause && !loginRunning) || (reachable && loggedOut);
}

// A relogin takes the place of the flush. Without a loader no relogin can be started, so the flush
// rule decides alone.
void LandingScreen::OnResume()
{
    Vantu::Debug::Log("[LandingScreen] Resumed");
    Vantu::GameLoader* loader = Vantu::GameLoader::LoaderInstance();
    if (loader != nullptr && ShouldReloginOnResume())
    {
        Vantu::Debug::LogWarning("[LandingScreen] (Re)Login On Resume");
        loader->ReLogin(0);
        return;
    }
    if (FlushOnResume())
    {
        Flush();
    }
}

void LandingScreen::OnApplicationFocus(bool focused)
{
    if (!focused)
    {
        return;
    }
    if (VosselServices* services = Services())
    {
        services->RetryLogin(false);
    }
    // Without a pause this screen saw, the pause counts as long.
    if (FlushOnResume())
    {
        Flush();
    }
}
