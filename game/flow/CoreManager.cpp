/*
 * Runs the loop around a level: preparing level packs, loading a level scene, and handling
 * completion, failure, retry and the return to the map. Init attaches the event listeners and
 * starts pack processing, and readiness is reported once the packs are settled or the player is
 * found offline. A load request passes the lives check, is remembered, and continues as a
 * coroutine that hides the screen, loads the scene and connects the level's callbacks to
 * LevelCompleted, OutOfMoves and LevelFailed. Those show popups whose buttons raise the events
 * that leave or retry. Most collaborators are optional and tested for null before use.
 */
#include "flow/CoreManager.h"

#include <utility>

#include <fmt/format.h>

#include "backend/ClientOperationManager.h"
#include "backend/ClientOperations.h"
#include "engine/core/Runtime.h"
#include "flow/CoreProgress.h"
#include "framework/audio/AudioEventPayloads.h"
#include "framework/audio/AudioWrapper.h"
#include "framework/audio/MorvuAudio.h"
#include "framework/kernel/Debug.h"
#include "framework/routines/Coroutines.h"
#include "framework/save/UserPrefs.h"
#include "framework/ui/popups/PopupHost.h"
#include "level/data/GameplayEventPayloads.h"
#include "level/runtime/LevelGoalInfo.h"
#include "level/runtime/LevelGoals.h"
#include "level/runtime/SceneContainer.h"
#include "level/runtime/VurOzaLevel.h"
#include "meta/Inventory.h"
#include "meta/LifeManager.h"
#include "meta/PlayerStatistics.h"
#include "screens/events/NewsFeedCrossPromoPopup.h"
#include "screens/level/CloudTransitionPopup.h"
#include "screens/level/LevelCompletePopup.h"
#include "screens/level/LevelFailPopup.h"
#include "screens/level/LevelGoalsPopup.h"
#include "screens/level/OutOfCoinsPopup.h"
#include "screens/level/OutOfLivesPopup.h"
#include "screens/level/OutOfMovesPopup.h"
#include "screens/popups/TutorialPopup.h"

namespace VurOzaCore
{

using Vantu::UI::PopupHost;

CoreManager::CoreManager() = default;
CoreManager::~CoreManager() = default;

// The folder can change with the user, so callers ask again instead of keeping the result; Init
// and OnVosselLogin pass it to the store anew.
std::filesystem::path CoreManager::UserDataPath() const
{
    return userPrefs != nullptr ? userPrefs->UserDataPath()
                                : std::filesystem::path(GetRuntime().GetOptions().persistentDataPath);
}

// Core progress takes precedence over the inventory, and with neither present the answer is level
// 1.
int CoreManager::CurrentLevel() const
{
    if (coreProgress != nullptr)
    {
        return coreProgress->CurrentLevelNumber();
    }
    return inventory != nullptr ? inventory->GetCurrentLevel() : 1;
}

void CoreManager::FillGoalRow(LevelGoalInfo* row)
{
    VurOzaLevel* level = VurOzaLevelInstance();
    LevelGoals* goals = level != nullptr ? level->GetLevelGoals() : nullptr;
    if (row != nullptr && goals != nullptr && goals->Progress() != nullptr)
    {
        row->Init(goals->Progress()->Goals());
    }
}

// Numbers the level of the last request, which may differ from the player's saga position. An
// override of 0 counts as set. For a request by name outside the saga, a total of 500 levels gives
// 501.
int CoreManager::PlayingLevelNumber() const
{
    if (m_lastRequest && m_lastRequest->overrideNumber >= 0)
    {
        return m_lastRequest->overrideNumber;
    }
    // A peak level is asked for by name and stands past the saga.
    if (m_lastRequest && m_lastRequest->levelType != LevelType::Saga)
    {
        return TotalLevelCount() + 1;
    }
    return CurrentLevel();
}

// Created on first use. The remote assets are fetched through a callback, so the store sees the
// source as it is when asked, including none at all.
LevelPackStore& CoreManager::Store()
{
    if (!m_store)
    {
        m_store = std::make_unique<LevelPackStore>(
            UserDataPath(), [this] { return remoteAssets != nullptr ? remoteAssets->GetAssets() : nullptr; });
    }
    return *m_store;
}

const LevelPackStore& CoreManager::Store() const
{
    // The const overload shares the lazy creation, so even a const call may build the store.
    return const_cast<CoreManager*>(this)->Store();
}

LevelPackDownloader& CoreManager::Downloader()
{
    if (!m_downloader)
    {
        // The asset source and the built-in folder are handed over at creation, so set both before
        // the first call. The user path, current level and clock are asked for through callbacks
        // instead.
        m_downloader = std::make_unique<LevelPackDownloader>(
            remoteAssets, builtInFolder, [this] { return UserDataPath(); }, [this] { return CurrentLevel(); },
            [this](bool useVosselAssets) { return TryProcessLevelAssets(useVosselAssets); },
            [this] { return GetRuntime().GetTime().RealtimeSinceStartupAsDouble(); });
    }
    return *m_downloader;
}

// A repeated call while initialised returns at once and does not take over the new callback.
// IsInit turns true here already; the end of preparation is signalled separately by
// ReportInitDone.
void CoreManager::Init(const InitDone& onInitDone)
{
    if (IsInit())
    {
        return;
    }
    m_onInitDone = onInitDone;
    SetIsInit(true);
    m_hasCalledOnInitDone = false;
    loadCoreLevelListener.StartListening(*this);
    loadChampionsLeagueLevelListener.StartListening(*this);
    movesChangedListener.StartListening(*this);
    ExitScreen = Screens::Map;
    // The user may have changed since the last start.
    Store().SetRoot(UserDataPath());
    Store().ClearForceUseBuiltInLevels();
    // Without a remote source there is no login to wait for, so the login handler runs directly
    // and takes its offline branch.
    if (remoteAssets == nullptr || remoteAssets->IsLoggedIn())
    {
        OnVosselLogin();
    }
    else
    {
        m_loginListener = remoteAssets->AddLoginListener([this] { OnVosselLogin(); });
    }
}

// Removes the login listener and stops the event listeners, which would otherwise still call this
// object. Clearing the callback also keeps a late ReportInitDone silent.
void CoreManager::Reset()
{
    if (m_loginListener && remoteAssets != nullptr)
    {
        remoteAssets->RemoveLoginListener(*m_loginListener);
    }
    m_loginListener.reset();
    m_onInitDone = nullptr;
    loadCoreLevelListener.StopListening();
    loadChampionsLeagueLevelListener.StopListening();
    movesChangedListener.StopListening();
    SetIsInit(false);
    m_hasCalledOnInitDone = false;
}

void CoreManager::ReportInitDone()
{
    // Several paths end here, such as going offline and then finishing the built-in packs; the
    // flag lets the callback run once per Init.
    if (m_hasCalledOnInitDone || !m_onInitDone)
    {
        return;
    }
    SetIsInit(true);
    m_hasCalledOnInitDone = true;
    m_onInitDone(typeid(CoreManager));
}

// The listener is dropped first and added again only if the player is still offline, so at most
// one is registered. Both branches end in a download attempt.
void CoreManager::OnVosselLogin()
{
    if (m_loginListener && remoteAssets != nullptr)
    {
        remoteAssets->RemoveLoginListener(*m_loginListener);
        m_loginListener.reset();
    }
    if (remoteAssets != nullptr && remoteAssets->IsLoggedIn())
    {
        // The login may have moved the save data to the account's folder.
        Store().SetRoot(UserDataPath());
        Store().ClearForceUseBuiltInLevels();
        if (Vantu::IRemoteAssets* assets = remoteAssets->GetAssets())
        {
            assets->RemoveObsoleteAssets();
        }
    }
    else
    {
        // Offline the loader does not wait for levels; the next login attempt tries again.
        ReportInitDone();
        if (remoteAssets != nullptr)
        {
            m_loginListener = remoteAssets->AddLoginListener([this] { OnVosselLogin(); });
        }
    }
    Downloader().TryDownloadLevels(false);
}

bool CoreManager::TryProcessLevelAssets(bool useVosselAssets)
{
    const bool processed = Store().TryProcessLevelAssets(useVosselAssets);
    // A remote store without the packs is followed by the built-in copy: ready after that one.
    if (processed || !useVosselAssets)
    {
        ReportInitDone();
    }
    return processed;
}

bool CoreManager::TryProcessBuiltInLevels()
{
    const bool processed = Store().TryProcessBuiltInLevels();
    ReportInitDone();
    return processed;
}

bool CoreManager::GetLevelJsonByNumber(int levelNumber, const LevelLoaded& onLevelLoaded)
{
    return Store().GetLevelJsonByNumber(levelNumber, onLevelLoaded);
}

void CoreManager::GetLevelJsonByName(const std::string& levelName, const LevelLoaded& onLevelLoaded)
{
    Store().GetLevelJsonByName(levelName, onLevelLoaded);
}

void CoreManager::RemoveLegacyLevelFiles()
{
    Store().SetRoot(UserDataPath());
    // The preference is written only when the store returns true, so otherwise no removal is
    // recorded.
    if (Store().RemoveLegacyLevelFiles() && userPrefs != nullptr)
    {
        userPrefs->SetInt(KeyRemovedLegacyLevelFiles, 1);
    }
}

int CoreManager::LastLevelRetryCount() const
{
    return userPrefs != nullptr ? userPrefs->GetInt(KeyLevelRetryCount, 0) : 0;
}

void CoreManager::SetLastLevelRetryCount(int count)
{
    if (userPrefs != nullptr)
    {
        userPrefs->SetInt(KeyLevelRetryCount, count);
    }
}

// Counts attempts across sessions through the preferences. LoadLevel adds one after a successful
// start, and LevelCompleted sets the count to zero.
void CoreManager::UpdateLevelAttemptCount(bool reset)
{
    SetLastLevelRetryCount(reset ? 0 : LastLevelRetryCount() + 1);
}

// The level root is searched for once and then cached. LoadLevel clears the cache after changing
// the scene.
VurOzaLevel* CoreManager::VurOzaLevelInstance()
{
    if (!m_vurOzaLevel)
    {
        m_vurOzaLevel = GetRuntime().FindObjectOfType<VurOzaLevel>();
    }
    return m_vurOzaLevel.Get();
}

bool CoreManager::HasAnyKindOfLives() const
{
    // Without a life manager, lives are treated as unlimited.
    return lifeManager == nullptr || lifeManager->HasAnyKindOfLives();
}

void CoreManager::Raise(const engine::Ref<Vantu::GameEvent>& channel)
{
    if (channel)
    {
        channel->Raise(this);
    }
}

// Runs the action once the clouds hide the screen. If the cloud popup cannot be shown, the action
// runs at once, before this method returns, so callers must be ready for both timings.
void CoreManager::CoverThen(Action covered)
{
    if (CloudTransitionPopup* cloud = PopupHost::Show<CloudTransitionPopup>())
    {
        cloud->Open(std::move(covered));
    }
    else if (covered)
    {
        covered();
    }
}

void CoreManager::LeaveToMap()
{
    const std::string map = sceneContainer != nullptr ? sceneContainer->MetaScene() : std::string();
    // Already on the map there is nothing to leave. With no map name configured the check is
    // skipped and the abandon event is raised.
    if (!map.empty() && GetRuntime().GetSceneManager().GetActiveScene().GetName() == map)
    {
        return;
    }
    CoverThen([this] { Raise(abandonLevelEvent); });
}

void CoreManager::LoadSagaLevel()
{
    LoadCoreLevel(LoadCoreLevel::Create(CurrentLevel(), std::string(), LevelType::Saga));
}

void CoreManager::LoadSovraPeakLevel()
{
    LoadCoreLevel(LoadCoreLevel::Create(currentPeakLevelName ? currentPeakLevelName() : std::string(), std::string(),
                                        LevelType::SovraPeak));
}

void CoreManager::OnLoadCoreLevel(VurOzaCore::LoadCoreLevel* request)
{
    if (request != nullptr)
    {
        LoadCoreLevel(*request);
    }
}

void CoreManager::ReloadLastLevel()
{
    if (m_lastRequest)
    {
        LoadCoreLevel(*m_lastRequest);
    }
}

void CoreManager::LoadCoreLevel(const VurOzaCore::LoadCoreLevel& request)
{
    if (!HasAnyKindOfLives())
    {
        // Whatever screen asked (the splash, the map, a retry), the player always has a way on.
        OutOfLives([this] { LeaveToMap(); }, [this, request] { LoadCoreLevel(request); });
        return;
    }
    // Stored after the lives check, so a refused request does not replace the one that
    // ReloadLastLevel and PlayingLevelNumber use.
    m_lastRequest = request;
    const std::string scene = sceneContainer != nullptr ? sceneContainer->CoreScene() : std::string("Core");
    Vantu::Coroutines::Run(LoadLevel(request, scene));
}

// Hooks the level's stops to this manager. Earlier handlers are moved out and called first, so
// connecting the same level twice would run LevelCompleted twice for one win. The two popup
// factories are replaced, not chained.
void CoreManager::Connect(VurOzaLevel& level)
{
    // Whatever was hooked there before (a bot watching the level) keeps hearing the stops.
    auto completed = std::move(level.onLevelCompleted);
    level.onLevelCompleted = [this, completed](VurOzaLevel& root) {
        if (completed)
        {
            completed(root);
        }
        LevelCompleted();
    };
    auto outOfMoves = std::move(level.onOutOfMoves);
    level.onOutOfMoves = [this, outOfMoves](VurOzaLevel& root) {
        if (outOfMoves)
        {
            outOfMoves(root);
        }
        OutOfMoves(false);
    };
    level.showLevelGoalsPopup = []() -> Vantu::UI::Popup* { return PopupHost::Show<LevelGoalsPopup>(); };
    if (VurOzaCore::LevelGoals* goals = level.GetLevelGoals())
    {
        goals->showTutorialPopup = []() -> Vantu::UI::Popup* { return PopupHost::Show<TutorialPopup>(); };
    }
    auto failed = std::move(level.onLevelFailed);
    level.onLevelFailed = [this, failed](VurOzaLevel& root) {
        if (failed)
        {
            failed(root);
        }
        LevelFailed(true, Screens::Failed);
    };
}

// Both parameters are taken by value because the coroutine continues over later frames, when the
// caller's objects may be gone.
engine::Routine CoreManager::LoadLevel(VurOzaCore::LoadCoreLevel request, std::string sceneName)
{
    engine::SceneManager& scenes = GetRuntime().GetSceneManager();
    if (!PopupHost::IsOpen<CloudTransitionPopup>())
    {
        // The flag is shared with the cloud's callback, so it stays valid whichever of the two
        // ends first. When a cloud is already open, this wait is skipped.
        auto covered = std::make_shared<bool>(false);
        CoverThen([covered] { *covered = true; });
        while (!*covered)
        {
            co_await engine::NextFrame{};
        }
    }
    scenes.LoadScene(sceneName);
    // Gives the scene change a frame before the level root is searched for.
    co_await engine::NextFrame{};

    // Forgets the previous scene's level, so the lookup below searches again.
    m_vurOzaLevel = nullptr;
    bool success = false;
    std::string failure = "the level scene has no level root";
    if (VurOzaLevel* level = VurOzaLevelInstance())
    {
        Connect(*level);
        bool handled = false;
        const engine::Ref<VurOzaLevel> root = level;
        // The references point into this coroutine's frame, which the wait below keeps alive until
        // handled is set. The level itself is held through a Ref, so its destruction during
        // loading turns into a failure message.
        level->LoadLevelJson(request, [&success, &handled, &failure, root](const std::string& text) {
            success = root && root->LoadLevelFromJson(text);
            failure = root ? root->LoadFailure() : std::string("the level root was destroyed while loading");
            handled = true;
        });
        while (!handled)
        {
            co_await engine::NextFrame{};
        }
        PostAmbienceAudioEventArgs ambience(nullptr, "ambiences/enter_game", false);
        AudioWrapper::Post("PostAmbience", ambience);
    }
    MorvuAudio::Announce(MorvuAudio::GameEventType::LEVEL_LOADED, success ? 1.0 : 0.0);
    // The level start uncovers the screen; a failed load leaves it to whoever answers the abandon.
    if (CloudTransitionPopup* cloud = PopupHost::GetOpenedPopup<CloudTransitionPopup>(false);
        cloud != nullptr && success)
    {
        if (VurOzaLevel* level = VurOzaLevelInstance())
        {
            level->levelLoadTime = cloud->LastCloudClosedTime();
        }
        cloud->Close();
    }
    // Leaving here means that a level which could not be loaded costs no life and does not count
    // as an attempt.
    if (!success)
    {
        Vantu::Debug::LogError(
            fmt::format("[CoreManager] Level {} cannot be played ({}); the level is abandoned",
                        request.levelName.empty() ? std::to_string(request.overrideNumber) : request.levelName,
                        failure),
            true);
        Raise(abandonLevelEvent);
        co_return;
    }
    if (lifeManager != nullptr)
    {
        lifeManager->ConsumeLife();
    }
    UpdateLevelAttemptCount(false);
}

void CoreManager::CloseOutOfPopups()
{
    PopupHost::CloseIfVisible<OutOfCoinsPopup>(false);
    PopupHost::CloseIfVisible<OutOfMovesPopup>(false);
    PopupHost::CloseIfVisible<OutOfLivesPopup>(false);
}

// Settles a win before showing it: events and lives first, then analytics, the progress operation
// and statistics, and finally the popup. The operation is built from the level number and
// statistics read beforehand, since applying it may change progress.
void CoreManager::LevelCompleted()
{
    Raise(m_levelCompleteEnterEvent);
    if (lifeManager != nullptr)
    {
        // The counterpart of ConsumeLife in LoadLevel: a won level gives a life back.
        lifeManager->AddLives(1, true);
    }
    ExitScreen = Screens::Completed;
    SendLevelSummaryAnalytics(true);
    // Read before the operation moves the saga on.
    const int levelNumber = CurrentLevel();
    VurOzaLevel* level = VurOzaLevelInstance();
    // A missing level is treated as editor mode. Neither branch below then creates an operation,
    // so no progress is applied.
    const LevelType type = level != nullptr ? level->CurrentLevelType() : LevelType::EditorMode;
    const TamselMeta::LevelStatistics statistics =
        playerStatistics != nullptr ? playerStatistics->LevelOperationStatistics() : TamselMeta::LevelStatistics{};
    std::shared_ptr<ClientOperations::OperationBase> operation;
    if (type == LevelType::Saga)
    {
        operation = std::make_shared<ClientOperations::SagaLevelCompleteOperation>(
            levelNumber, ClientOperations::LevelCompletionResult::Success, statistics);
    }
    else if (type == LevelType::SovraPeak)
    {
        operation = std::make_shared<ClientOperations::SovraPeakLevelCompleteOperation>(
            sovraPeakManager, ClientOperations::LevelCompletionResult::Success, statistics);
    }
    // A refusal is logged and the win is still shown, so the player is not stuck in a finished
    // level.
    if (operation && operationManager != nullptr &&
        operationManager->ApplyOperation(operation) != OperationResult::Succeed)
    {
        Vantu::Debug::LogError(
            fmt::format("[CoreManager] The {} operation of level {} was refused", operation->action, levelNumber),
            true);
    }
    if (playerStatistics != nullptr)
    {
        playerStatistics->ProcessSessionStats(true);
    }
    SetLastLevelRetryCount(0);
    CloseOutOfPopups();
    if (LevelCompletePopup* popup = PopupHost::Show<LevelCompletePopup>())
    {
        FillGoalRow(popup->GoalInfo.Get());
        // If the last request carries an override number, this still names the level just played,
        // although the operation may have moved the current level on.
        popup->SetLevelNumber(PlayingLevelNumber());
        const engine::Ref<LevelCompletePopup> complete = popup;
        popup->callback = [this, complete] {
            CloseOutOfPopups();
            // The popup closes under the clouds, so the finished level is not uncovered before the
            // exit event. It is held through a Ref because it may be gone by then.
            CoverThen([this, complete] {
                if (complete)
                {
                    complete->Close();
                }
                Raise(m_levelCompleteExitEvent);
            });
        };
    }
    if (operationManager != nullptr)
    {
        operationManager->Flush();
    }
}

void CoreManager::LevelFailed(bool firstEntry, Screens exitScreen)
{
    // Coming back from the out-of-lives popup passes false, which shows the fail popup again
    // without repeating the analytics, session statistics and fail events.
    if (firstEntry)
    {
        ExitScreen = exitScreen;
        SendLevelSummaryAnalytics(false);
        if (playerStatistics != nullptr)
        {
            playerStatistics->ProcessSessionStats(false);
        }
        if (exitScreen == Screens::Failed)
        {
            Raise(m_levelFailEnterEvent);
            if (lifeManager != nullptr && lifeManager->GetLives(true) <= 0)
            {
                Raise(m_levelFailOutOfLivesEvent);
            }
        }
    }
    if (winStreakLost)
    {
        winStreakLost();
    }
    LevelFailPopup* popup = PopupHost::Show<LevelFailPopup>();
    if (popup == nullptr)
    {
        return;
    }
    FillGoalRow(popup->GoalInfo.Get());
    popup->SetLevelNumber(PlayingLevelNumber());
    // Lives are checked when the button is pressed, not when the popup opens, so lives regained in
    // between count. Backing out of the out-of-lives popup reopens this one; obtaining lives goes
    // on to the retry.
    popup->callback1 = [this, exitScreen] {
        if (HasAnyKindOfLives())
        {
            OriginScreen = Screens::FailRetry;
            RetryLevelFromFailPopup();
            return;
        }
        OutOfLives([this, exitScreen] { LevelFailed(false, exitScreen); }, [this] { RetryLevelFromFailPopup(); });
    };
    // Giving up raises the abandon event once the screen is covered. The news popup does not wait
    // for that and depends on the placement check, so without that callback it is not shown.
    popup->callback2 = [this] {
        CoverThen([this] { Raise(abandonLevelEvent); });
        if (isAdsReadyOrHidden && isAdsReadyOrHidden(NEWS_FEED_PLACEMENT))
        {
            PopupHost::Show<NewsFeedCrossPromoPopup>();
        }
    };
}

// The retry event depends on the type of the level in the scene. With no level, or a type other
// than saga and peak, the level is abandoned so that the player still gets out.
void CoreManager::RetryLevelFromFailPopup()
{
    VurOzaLevel* level = VurOzaLevelInstance();
    if (level == nullptr)
    {
        Vantu::Debug::LogError("[CoreManager] VurOzaLevelInstance is NULL, abandoning level");
    }
    else if (level->CurrentLevelType() == LevelType::SovraPeak)
    {
        Raise(retryChampionsLeagueLevelEvent);
        return;
    }
    else if (level->CurrentLevelType() == LevelType::Saga)
    {
        Raise(retryLevelEvent);
        return;
    }
    Raise(abandonLevelEvent);
}

} // namespace VurOzaCore
