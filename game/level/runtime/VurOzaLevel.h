#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "board/ILevelRoot.h"
#include "engine/core/GameObject.h"
#include "engine/core/InterfaceRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "framework/events/GameEvent.h"
#include "framework/events/GameEventListener.h"
#include "framework/geometry/MeshTool.h"
#include "framework/kernel/MonoBehaviour.h"
#include "framework/kernel/Reference.h"
#include "framework/kernel/ValidationResult.h"
#include "framework/kernel/Variable.h"
#include "framework/ui/popups/Popup.h"
#include "level/data/GameplayEventPayloads.h"
#include "level/data/ILevelStore.h"
#include "level/data/LevelData.h"
#include "level/runtime/BackgroundSky.h"
#include "level/runtime/ILevelGoalsPopup.h"
#include "level/runtime/IPauseControl.h"
#include "level/runtime/LevelCamera.h"
#include "level/runtime/LoadCoreLevel.h"

class PreLevelBoosters;

namespace VurOzaCore
{

class BoosterManager;
class FPSAnalytics;
class InGameFlyerManager;
class LevelGoals;
class LevelObject;
class MatchManager;
class PowerUpManager;
class PrefabManager;
class SpawnDefinitions;
class SpawnableSpawner;
class VelocityLimiter;

/// The root of the core (level) scene. It turns a level text into live objects: five layer roots
/// under "_LevelObjects", every placed object from its template with a unique instance id, the
/// typed records handed to their components, the camera and goal records to their services, a sky
/// and the sorting orders; then it starts the level and answers the board's questions (ILevelRoot)
/// while it runs.
class VurOzaLevel : public Vantu::MonoBehaviour,
                    public ILevelRoot,
                    public Vantu::MeshTool::ILevelPathSource,
                    public Vantu::IValidatable
{
public:
    using LevelType = VurOzaCore::LevelType;

    static constexpr int PLAY_AREA_LAYER = 2;
    static constexpr int LAYER_COUNT = 5;
    static constexpr float LEVEL_COMPLETED_DELAY = 1.0f;
    /// Shuffles of a deadlocked board before the level ends out of moves.
    static constexpr int DEADLOCK_SHUFFLES = 3;
    /// Seconds of level time between two looks for a deadlocked board (longer than a shuffle's
    /// recolour flight).
    static constexpr float DEADLOCK_CHECK_INTERVAL = 0.5f;

    // Wired by content; may be null.
    engine::Ref<PrefabManager> prefabManager;
    engine::Ref<Vantu::GameEvent> loadCoreLevel;
    engine::Ref<Vantu::GameEvent> beforeStartLevelEvent;
    engine::Ref<Vantu::GameEvent> levelLoadedEvent;
    engine::Ref<Vantu::IntVariable> hummingBirdsActive;
    engine::Ref<engine::GameObject> m_coreHUD;
    engine::Ref<engine::GameObject> m_skipLevelTransitionsButton;
    /// Lifted power-up targets sit under this layer, above the dimming mask; both may be null.
    engine::Ref<engine::Transform> m_highlightLayer;
    engine::Ref<engine::GameObject> highlightMask;
    /// Default skies, ordered by height.
    std::vector<BackgroundSkyDefault> m_defaultBackgrounds;
    engine::Ref<LevelCamera> levelCamera;
    engine::Ref<LevelGoals> levelGoals;
    engine::Ref<SpawnableSpawner> spawner;
    engine::Ref<BoosterManager> boosters;
    /// Places the win-streak boosters once the level has started; may be null.
    engine::Ref<PreLevelBoosters> preLevelBoosters;
    engine::Ref<PowerUpManager> powerUps;
    engine::Ref<MatchManager> matchManager;
    engine::Ref<SpawnDefinitions> spawnDefinitions;
    engine::Ref<InGameFlyerManager> ingameFlyerManager;
    Vantu::GameEventListener m_moreMovesListener;
    /// The speed cap handed to every physical object.
    Vantu::FloatReference m_maxRigidbodyVelocity;
    /// The level manager's side of the stops, until the level flow takes them over.
    std::function<void(VurOzaLevel&)> onLevelCompleted;
    std::function<void(VurOzaLevel&)> onOutOfMoves;
    std::function<void(VurOzaLevel&)> onLevelFailed;
    /// Shows the goals popup of a start (a popup that is an ILevelGoalsPopup) once the pre-level
    /// scroll has ended; unset, levels start without one. Wired by the level flow.
    std::function<Vantu::UI::Popup*()> showLevelGoalsPopup;
    /// The HUD's pause button: the back key's action while the level runs, and the pause and exit
    /// popups that the stops close or wait for. Null in a scene built without the HUD.
    engine::InterfaceRef<IPauseControl> pauseButton;
    /// Seconds the cloud cover stood over this level's load, for the "level_start" report; -1 without
    /// a cover. Set by the level flow.
    float levelLoadTime = -1.0f;

    /// The level last read; null while reading and when the text could not be read.
    const std::shared_ptr<LevelData>& CurrentLevelData() const { return m_currentLevelData; }
    PrefabManager* PrefabManagerRef() const { return prefabManager.Get(); }
    PrefabManager* GetPrefabManager() const override { return PrefabManagerRef(); }
    const std::map<int, engine::Ref<LevelObject>>& LevelObjectInstances() const { return m_levelObjectInstances; }
    std::vector<LevelObject*> GetLevelObjects() const override;
    LevelObject* FindLevelObject(int instanceId) const override
    {
        auto it = m_levelObjectInstances.find(instanceId);
        return it == m_levelObjectInstances.end() ? nullptr : it->second.Get();
    }
    engine::Transform* LevelObjectsRoot() const { return m_levelObjectsRoot.Get(); }
    engine::Transform* GetLevelObjectsRoot() const override { return LevelObjectsRoot(); }
    engine::Transform* LevelParametersRoot() const { return m_levelParametersRoot.Get(); }
    const std::map<int, engine::Ref<engine::Transform>>& Layers() const { return m_layers; }
    /// The layer root of the play area.
    engine::Transform* PlayAreaRoot() const;
    engine::Transform* GetPlayAreaRoot() const override { return PlayAreaRoot(); }
    float LevelTime() const { return m_levelTime; }
    bool IsLevelRunning() const override { return m_isLevelRunning; }
    bool IsLoadingLevel() const { return m_isLoadingLevel; }
    LevelType CurrentLevelType() const { return m_levelType; }
    /// The referenced service, else the first in the scene (remembered).
    LevelCamera* GetLevelCamera() override;
    LevelGoals* GetLevelGoals();
    const LevelGoalsData* GetLiveGoals() const override;
    SpawnDefinitions* GetSpawnDefinitions() override;
    SpawnableSpawner* Spawner() const { return spawner.Get(); }
    SpawnableSpawner* GetSpawner() const override { return Spawner(); }
    BoosterManager* Boosters() const { return boosters.Get(); }
    PowerUpManager* PowerUps() const { return powerUps.Get(); }
    /// The path of the level this root loaded (the level store's path, the name, or empty for text).
    std::string LastLoadedLevelPath() const override { return m_lastLoadedLevelPath; }

    /// The last spawn-curve node (walking back to the second) above the camera's y + 3, else node 0;
    /// DefaultSpawnPosition without a curve.
    engine::Vector3 SpawnPosition();
    engine::Vector3 GetSpawnPosition() override { return SpawnPosition(); }
    /// The forward tangent of the node SpawnPosition picks; zero without a curve.
    engine::Vector3 SpawnDirection();
    engine::Vector3 GetSpawnDirection() override { return SpawnDirection(); }

    /// Prepares the root for a level: layer roots found or made, objects below registered.
    void InitLevel();
    /// Removes the previous level's registrations and the services' records.
    void ClearLevel();
    /// Resolves the request into a level text and passes it to onLevelLoaded: a number or a name is
    /// looked up in the run's level store (the level manager's, or the built-in one of a scene built
    /// without the flow). A request that names no level, or one the store lacks, logs an error and
    /// passes an empty text (a failed load).
    void LoadLevelJson(const LoadCoreLevel& request, const std::function<void(const std::string&)>& onLevelLoaded);
    /// Reads a level text and instantiates it; false (logged) for an unreadable or newer text and for
    /// a level that could never end, and for an empty text before anything is cleared.
    bool LoadLevelFromJson(const std::string& text);
    /// Why the last LoadLevelFromJson answered false; empty after a load that succeeded.
    const std::string& LoadFailure() const { return m_loadFailure; }

    /// An object from the template's pool in the given layer (the play area for a bad layer), with a
    /// speed cap; null without a template.
    engine::GameObject* InstantiatePrefabToLevel(const engine::Template* prefab, int layer);
    /// An object made during play, in the play area at a world position and registered; null without
    /// a template or a LevelObject (the instance goes back to its pool, logged).
    engine::GameObject* InstantiatePrefabToLevel(const engine::Template* prefab, engine::Vector3 position) override;
    /// Registers an object made during play under the next free id with its template's guid.
    bool InitializeLevelObject(const engine::Template* prefab, engine::GameObject& object) override;
    /// Registers the object under wantedId when free, else under the smallest free id (an object
    /// already registered with a valid id keeps it); answers the id used.
    int AddLevelObjectInstance(LevelObject& levelObject, std::optional<int> wantedId = std::nullopt);
    /// Moves the object under the layer root (logging and using 2 for a bad layer).
    void ChangeObjectLayer(engine::GameObject& object, int layer);
    /// Gives the object's rigid body (if any) a velocity limiter bound to the level's speed cap.
    void AddVelocityLimiter(engine::GameObject& object) override;
    /// Puts the sky for the level's depth under "_Background" unless one is there.
    void PrepareBackgroundSky();
    /// Lifts every non-ball renderer of each layer by 100 plus a running offset, layer z fixed.
    void UpdateSortingOrderInLayers();

    /// The level editor's check: a short key shared by several pairs of the key table, then every
    /// invalid validatable component below the root, one message a line. The message is kept in
    /// validateMessage.
    Vantu::ValidationResult Validate(const std::map<std::string, engine::Object*>& dependencies = {}) override;
    /// The key-table half of Validate over any table of (long, short) pairs.
    static std::string DuplicateShortKeys(std::span<const std::pair<std::string_view, std::string_view>> pairs);
    std::string validateMessage;

    /// Whether the player may make a move now.
    bool CanMakeMove() override;
    /// Above max(spawn y, camera y + 5), or (unless allowBelow) below the last waypoint - 5.
    bool IsGameObjectOutOfBounds(const engine::GameObject& object, bool allowBelow) override;
    PlayAreaBounds GetBounds() override;
    /// The player skipped the start transitions: a goals popup goes at once.
    void SkipLevelStartTransitions();
    /// Clears the level and asks for the same level again through the load channel.
    void ReloadLevel();
    /// The goals popup of this start while it is up; else null.
    ILevelGoalsPopup* GetLevelGoalsPopup() const;
    /// Whether a goals popup is up and its show timer still runs.
    bool IsGoalsPopupWaiting() const;
    /// Stops the level and completes it after 1 s of real time.
    void LevelCompleted(bool fromCheat);
    /// Stops the level and hands the out-of-moves flow over.
    void OutOfMoves(bool fromCheat);
    /// Stops the level as failed.
    void LevelFailed();
    /// Moves bought or granted after a stop resume the level.
    void OnMovesAcquired(GenericAmount* data);
    /// Pops the remaining boosters, then the balls (60 a second of real time); a tap skips the rest.
    engine::Routine LevelEndBallsAndBoostersPopCoroutine(bool skip, std::function<void()> tapCallback);
    /// Resets the counters that block moves (hummingbirds, active boosters and power-ups).
    void ResetMoveBlockers();
    /// Whether every registered body and live spawnable is at rest by the physics' sleep settings
    /// (asleep, or under both thresholds).
    bool IsLevelStable();
    /// A board that has settled with balls on it while a move may be made, with no group and no
    /// booster that a tap reaches, is deadlocked: it is shuffled (logged), and when DEADLOCK_SHUFFLES shuffles in a row
    /// leave it deadlocked the level ends out of moves. Looks at most every DEADLOCK_CHECK_INTERVAL seconds.
    void CheckForDeadlock();
    /// Lifts each target under the highlight layer (an object already lifted keeps its first
    /// remembered parent) and shows the dimming mask.
    void HighlightObjects(const std::vector<engine::Ref<engine::GameObject>>& targets);
    /// Puts every lifted object that still exists back under its parent and hides the mask.
    void StopHighlightObjects();

protected:
    void OnAwake() override;
    void OnDestroy() override;
    void OnUpdate() override;

private:
    void InstantiateLevel();
    engine::Transform& FindOrCreateChild(engine::Transform& parent, const std::string& name);
    void DeleteLevelObjectInstance(LevelObject& levelObject);
    const Vantu::Bezier* SpawnCurve();
    int SpawnNodeIndex();
    engine::Routine StartLevel();
    /// The audio context "ingame" and the level-content announcements to the music, LEVEL_STARTED last.
    void SetUpAudio();
    engine::Routine WaitForLevelStartTransitions();
    void ShowLevelGoalsPopup();
    /// Places the win-streak boosters once the scroll is complete and no goals popup waits.
    engine::Routine SetupPreLevelBoosters();
    engine::Routine CompleteAfterDelay();
    engine::Routine OutOfMovesAfterPopups();
    /// "level_start": the level's name ("empty" without one) and its load time.
    void SendLevelStartAnalytics();
    /// The frame-rate statistics on the root's object; null without them.
    FPSAnalytics* GetFPSAnalytics();

    std::shared_ptr<LevelData> m_currentLevelData;
    std::map<int, engine::Ref<LevelObject>> m_levelObjectInstances;
    /// The level objects that had a cleanable, in id order, taken again after the map changed: one
    /// found without a cleanable never gains one (the lookup is kept), so the bounds walk skips it.
    std::vector<engine::Ref<LevelObject>> m_cleanableObjects;
    bool m_cleanableObjectsStale = true;
    struct LiftedObject
    {
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::Transform> parent;
    };
    std::vector<LiftedObject> m_liftedObjects;
    std::map<int, engine::Ref<engine::Transform>> m_layers;
    engine::Ref<engine::Transform> m_levelObjectsRoot;
    engine::Ref<engine::Transform> m_levelParametersRoot;
    float m_levelTime = 0.0f;
    float m_nextDeadlockCheck = 0.0f;
    int m_deadlockShuffles = 0;
    /// The out-of-bounds limits and the frame they were taken in (every ball asks each frame).
    PlayAreaBounds m_limits;
    int m_limitsFrame = -1;
    // The speed cap each object with a body was given, by instance id.
    std::unordered_map<int, engine::Ref<VelocityLimiter>> m_velocityLimiters;
    /// Takes the limits for this frame, once.
    void RefreshLimits();
    bool m_isLevelRunning = false;
    bool m_skipTransitions = false;
    engine::Ref<Vantu::UI::Popup> m_levelGoalsPopup;
    bool m_isLoadingLevel = false;
    std::string m_loadFailure;
    LoadCoreLevel m_loadCoreLevel;
    LevelType m_levelType = LevelType::Saga;
    std::string m_lastLoadedLevelPath;
};

} // namespace VurOzaCore
