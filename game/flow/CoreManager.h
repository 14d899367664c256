#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "flow/CoreScreens.h"
#include "framework/assets/IRemoteAssets.h"
#include "framework/events/GameEvent.h"
#include "framework/events/GameEventListener.h"
#include "framework/kernel/ManagerAsset.h"
#include "level/data/ILevelStore.h"
#include "level/data/LevelPackDownloader.h"
#include "level/data/LevelPackStore.h"
#include "level/runtime/LoadCoreLevel.h"

namespace Vantu::IO
{
class UserPrefs;
}
namespace TamselMeta
{
class GameParameters;
class Inventory;
class LifeManager;
class PlayerStatistics;
class SovraPeakManager;
} // namespace TamselMeta
class ClientOperationManager;

namespace VurOzaCore
{

class CoreProgress;
class SceneContainer;
class LevelGoalInfo;
class VurOzaLevel;
struct GenericAmount;

/// The level manager, a configured asset started after the economy managers. Its store half keeps
/// the level packs (downloaded after each login, else the built-in ones) and hands the level root
/// its texts; its flow half loads a level behind the cloud cover, takes a life per load and gives
/// it back on a win, applies the level operation, sends the level summary and leads the player
/// through the complete, fail and out-of popups.
class CoreManager : public Vantu::ManagerAsset, public ILevelStore
{
public:
    using Screens = CoreScreens;
    using Action = std::function<void()>;

    static constexpr std::string_view KeyLevelRetryCount = "CoreManagerLevelRetryCount";
    static constexpr std::string_view KeyRemovedLegacyLevelFiles = "RemovedLegacyLevelFiles";
    static constexpr std::string_view LEVEL_START_INTERSTITIAL = "LevelStartInterstitial.default";
    static constexpr std::string_view NEWS_FEED_PLACEMENT = "NewsFeed.xp";
    static constexpr const char* ENTER_GAME_AMBIENCE = "ambiences/enter_game";

    // Wired by content.
    SceneContainer* sceneContainer = nullptr;
    Vantu::IO::UserPrefs* userPrefs = nullptr;
    TamselMeta::GameParameters* gameParameters = nullptr;
    TamselMeta::Inventory* inventory = nullptr;
    /// The progress facade the level numbers are read through (the inventory's when unset).
    CoreProgress* coreProgress = nullptr;
    TamselMeta::LifeManager* lifeManager = nullptr;
    ClientOperationManager* operationManager = nullptr;
    TamselMeta::PlayerStatistics* playerStatistics = nullptr;
    /// The backend's login and asset service; null plays offline.
    Vantu::IRemoteAssetSource* remoteAssets = nullptr;
    /// The app's read-only folder with the built-in "LevelPack" folder.
    std::filesystem::path builtInFolder;
    std::string m_lifeRefillProductName = "LifeRefill";
    /// The win-streak event's streak (0 without the event) and what a lost level does to it.
    std::function<int()> winStreak;
    Action winStreakLost;
    /// The current peak-event level's name; empty without an event.
    std::function<std::string()> currentPeakLevelName;
    /// The peak event's manager, for the won peak level's operation; may be null.
    TamselMeta::SovraPeakManager* sovraPeakManager = nullptr;
    /// Whether an advert placement is ready or hidden; none is without an advert service.
    std::function<bool(std::string_view placement)> isAdsReadyOrHidden;
    /// Whether the resource bar shows the coins (the out-of-lives popup then hides its own).
    std::function<bool()> isResourceBarOpen;
    engine::Ref<Vantu::GameEvent> m_levelCompleteEnterEvent;
    engine::Ref<Vantu::GameEvent> m_levelFailEnterEvent;
    engine::Ref<Vantu::GameEvent> m_levelFailOutOfLivesEvent;
    engine::Ref<Vantu::GameEvent> m_levelCompleteExitEvent;
    engine::Ref<Vantu::GameEvent> abandonLevelEvent;
    engine::Ref<Vantu::GameEvent> retryLevelEvent;
    engine::Ref<Vantu::GameEvent> retryChampionsLeagueLevelEvent;
    engine::Ref<Vantu::GameEvent> moreMovesEvent;
    Vantu::GameEventListener loadCoreLevelListener;
    Vantu::GameEventListener loadChampionsLeagueLevelListener;
    Vantu::GameEventListener movesChangedListener;

    CoreManager();
    ~CoreManager() override;

    // The boot contract.
    void Init(const InitDone& onInitDone) override;
    void BeforeReset() override {}
    void Reset() override;
    void OnDisable() override { Reset(); }

    // The store half.
    bool HasLevels() const override { return m_store && m_store->TotalLevelCount() > 0; }
    bool GetLevelJsonByNumber(int levelNumber, const LevelLoaded& onLevelLoaded) override;
    void GetLevelJsonByName(const std::string& levelName, const LevelLoaded& onLevelLoaded) override;
    const std::string& LastLoadedLevelPath() const override { return Store().LastLoadedLevelPath(); }
    int TotalLevelCount() const { return Store().TotalLevelCount(); }
    const LevelsMetaFile& CurrentLevelsMetaFile() const { return Store().CurrentLevelsMetaFile(); }
    /// Processes the level files (see LevelPackStore) and reports init done once per Init.
    bool TryProcessLevelAssets(bool useVosselAssets);
    bool TryProcessBuiltInLevels();
    /// Deletes the legacy level files of the user's folder; once none failed, the save data's
    /// "RemovedLegacyLevelFiles" becomes 1. Nothing in the game calls it.
    void RemoveLegacyLevelFiles();
    void TryDownloadLevels(bool downloadAllLevelAssets) { Downloader().TryDownloadLevels(downloadAllLevelAssets); }
    bool IsDownloadingLevelFiles() const { return m_downloader && m_downloader->IsDownloadingLevelFiles(); }
    bool IsCopyingLevelFiles() const { return m_downloader && m_downloader->IsCopyingLevelFiles(); }
    /// The login listener: clears the forced built-in levels when logged in, reports init done at
    /// once when not, and starts a download run either way.
    void OnVosselLogin();
    const LevelPackStore& Store() const;

    // The flow half.
    Screens OriginScreen = Screens::Map;
    Screens ExitScreen = Screens::Map;
    int LastLevelRetryCount() const;
    void SetLastLevelRetryCount(int count);
    /// The remembered level root, else the first in the loaded scenes.
    VurOzaLevel* VurOzaLevelInstance();
    /// The number of the level being played (the last request's), else the saga level; past
    /// TotalLevelCount for a peak level.
    int PlayingLevelNumber() const;

    void LoadSagaLevel();
    void LoadSovraPeakLevel();
    /// With any kind of life, loads the level behind the cloud cover; otherwise out of lives, whose
    /// refill leads into the level and whose way back to the map (where it is not open already).
    void LoadCoreLevel(const VurOzaCore::LoadCoreLevel& request);
    /// The load-level channel's handler.
    void OnLoadCoreLevel(VurOzaCore::LoadCoreLevel* request);
    /// Loads the level last asked for again (the retry channel's answer).
    void ReloadLastLevel();
    void LevelCompleted();
    void LevelFailed(bool firstEntry, Screens exitScreen);
    void RetryLevelFromFailPopup();
    void UpdateLevelAttemptCount(bool reset);
    void OnMovesChanged(GenericAmount* /*amount*/) {}
    void SendLevelSummaryAnalytics(bool levelCompleted);

    // The out-of flows.
    void OutOfMoves(bool showWinStreak, bool debug = false);
    void OutOfLives(Action negativeCallback, Action positiveCallback);
    void OutOfCoins(std::string landingScreen, Action callback);

private:
    engine::Routine LoadLevel(VurOzaCore::LoadCoreLevel request, std::string sceneName);
    /// Points the level root's stops at this flow.
    void Connect(VurOzaLevel& level);
    void ReportInitDone();
    void Raise(const engine::Ref<Vantu::GameEvent>& channel);
    /// Shows a cloud cover and runs `covered` once the screen is covered.
    void CoverThen(Action covered);
    /// Back to the map behind the cloud cover, unless the map is the open scene.
    void LeaveToMap();
    void CloseOutOfPopups();
    /// Fills a popup's goal row (may be null) with the running level's goals as they stand.
    void FillGoalRow(LevelGoalInfo* row);
    LevelPackDownloader& Downloader();
    LevelPackStore& Store();
    std::filesystem::path UserDataPath() const;
    int CurrentLevel() const;
    bool HasAnyKindOfLives() const;

    std::unique_ptr<LevelPackStore> m_store;
    std::unique_ptr<LevelPackDownloader> m_downloader;
    engine::Ref<VurOzaLevel> m_vurOzaLevel;
    InitDone m_onInitDone;
    std::optional<int> m_loginListener;
    bool m_hasCalledOnInitDone = false;
    std::optional<VurOzaCore::LoadCoreLevel> m_lastRequest;
};

} // namespace VurOzaCore
