/*
 * Turns a level's JSON text into a playable board and runs it until it is won, lost or reloaded.
 * LoadLevelJson only fetches the text for a callback; LoadLevelFromJson then clears the old level,
 * parses and validates the text, and has InstantiateLevel pool the objects, hand out their records
 * and start the StartLevel coroutine. The methods share the id-to-object map, the layer roots, the
 * per-frame play-area limits and the running flag. StartLevel sets that flag last, the
 * end-of-level methods clear it, and newly acquired moves set it again. OnUpdate removes or brings
 * back objects that left the limits.
 */
#include "level/runtime/VurOzaLevel.h"

#include <algorithm>
#include <array>
#include <tuple>

#include <fmt/format.h>

#include "board/ICleanable.h"
#include "board/IData.h"
#include "board/ILevelReferencer.h"
#include "board/balls/MatchManager.h"
#include "board/balls/SpawnDefinitions.h"
#include "board/balls/SpawnableSpawner.h"
#include "board/balls/TouchableObject.h"
#include "board/balls/VelocityLimiter.h"
#include "board/birds/HummingBirdQueue.h"
#include "board/boosters/BoosterManager.h"
#include "board/boosters/PowerUpManager.h"
#include "board/boosters/PreLevelBoosters.h"
#include "board/objects/PaintSystem.h"
#include "board/services/LevelObject.h"
#include "board/services/PrefabManager.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputServer.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/audio/MorvuAudio.h"
#include "framework/events/IAnalyticsService.h"
#include "framework/kernel/Debug.h"
#include "framework/pools/GameObjectPool.h"
#include "level/data/LevelDataValidator.h"
#include "level/data/LevelKeyTable.h"
#include "level/data/LevelReader.h"
#include "level/runtime/FPSAnalytics.h"
#include "level/runtime/LevelCamera.h"
#include "level/runtime/LevelGoalInfo.h"
#include "level/runtime/LevelGoals.h"

namespace VurOzaCore
{
using engine::Vector3;

namespace
{
// One row for each layer root. A row's index is also the key in m_layers, the sibling index and
// the layer number stored in level records, so moving a row changes where the objects of existing
// levels end up.
struct LayerInfo
{
    const char* name;
    std::optional<float> localZ;
};

// The play area has no z of its own: UpdateSortingOrderInLayers leaves that root's depth as it
// finds it and forces the others to the values given here.
constexpr std::array<LayerInfo, VurOzaLevel::LAYER_COUNT> LAYERS{{
    {"_Background", 0.2f},
    {"_BackgroundGeometry", 0.1f},
    {"_PlayArea", std::nullopt},
    {"_ForegroundGeometry", -0.1f},
    {"_Foreground", -0.2f},
}};

// FindOrCreateChild finds these children by name, so a changed name makes a new, empty child
// beside one that already exists under the old name.
constexpr const char* LEVEL_OBJECTS_NAME = "_LevelObjects";
constexpr const char* PARAMETERS_NAME = "_Parameters";
constexpr int SORTING_ORDER_LIFT = 100;

/// One kind of typed level record: the list of LevelData that holds it and the names the error
/// message uses. Components take such a record through IData<Record>.
template <class Record>
struct RecordKind
{
    using RecordType = Record;
    const char* recordName;
    const char* componentName;
    // A pointer to member, so that one generic visitor can read the matching list of any LevelData
    // with levelData.*(kind.list).
    std::vector<Record> LevelData::*list;
};

// In the order the records are handed over.
constexpr auto RECORD_KINDS = std::make_tuple(
    RecordKind<RescueAreaData>{"RescueAreaData", "RescueArea", &LevelData::rescueAreaData},
    RecordKind<LockData>{"LockData", "Lock", &LevelData::lockDatas},
    RecordKind<ChainData>{"ChainData", "Chain", &LevelData::chainDatas},
    RecordKind<DestroyableData>{"DestroyableData", "Destroyable", &LevelData::destroyableDatas},
    RecordKind<DynamicPlatformData>{"DynamicPlatformData", "DynamicPlatform", &LevelData::dynamicPlatformDatas},
    RecordKind<BezierGroundData>{"BezierGroundData", "BezierGround", &LevelData::bezierCurveDatas},
    RecordKind<FerrData>{"FerrData", "FerrObject", &LevelData::ferrDatas},
    RecordKind<MatchableData>{"MatchableData", "Matchable", &LevelData::matchableDatas},
    RecordKind<PortalData>{"PortalData", "Portal", &LevelData::portalDatas},
    RecordKind<PaintObjectData>{"PaintObjectData", "PaintObject", &LevelData::paintObjectDatas});

// The visitor is called with a different type for each tuple element, so it has to be a generic
// lambda. The comma fold runs from left to right, which makes the tuple's order the hand-over
// order.
template <class F>
void ForEachRecordKind(F&& visit)
{
    std::apply([&visit](const auto&... kind) { (visit(kind), ...); }, RECORD_KINDS);
}

/// The first of holders that takes records of type Record, or null.
template <class Record>
IData<Record>* FindRecordComponent(const std::vector<ILevelRecordHolder*>& holders)
{
    for (ILevelRecordHolder* holder : holders)
    {
        // The cast succeeds only for a component that also implements IData<Record>; the first
        // match in component order wins and a second one of the same kind is ignored.
        if (auto* component = dynamic_cast<IData<Record>*>(holder))
        {
            return component;
        }
    }
    return nullptr;
}

/// Calls visit(component) for the first component of each record kind the object carries, in
/// hand-over order.
template <class F>
void ForEachRecordComponent(const engine::GameObject& object, F&& visit)
{
    // The holders are fetched once and then tested against each record kind, so an object without
    // any costs a single lookup.
    const std::vector<ILevelRecordHolder*> holders = object.GetComponents<ILevelRecordHolder>();
    if (holders.empty())
    {
        return;
    }
    ForEachRecordKind([&holders, &visit](const auto& kind) {
        using Record = typename std::remove_cvref_t<decltype(kind)>::RecordType;
        if (IData<Record>* component = FindRecordComponent<Record>(holders))
        {
            visit(*component);
        }
    });
}

// A ball is recognised by a component that takes MatchableData, not by name or layer.
// UpdateSortingOrderInLayers uses this to leave balls out of its numbering.
bool IsBall(const engine::GameObject& object)
{
    return object.GetComponent<IData<MatchableData>>() != nullptr;
}
} // namespace

void VurOzaLevel::OnAwake()
{
    m_moreMovesListener.StartListening(*this);
    // Running it here gives the level its roots, and ids for objects already below them, before
    // any text is loaded. LoadLevelFromJson runs it again for each level.
    InitLevel();
}

void VurOzaLevel::OnDestroy()
{
    m_moreMovesListener.StopListening();
    MonoBehaviour::OnDestroy();
}

// Null before InitLevel has filled m_layers, and also when the root itself no longer exists.
engine::Transform* VurOzaLevel::PlayAreaRoot() const
{
    auto it = m_layers.find(PLAY_AREA_LAYER);
    return it == m_layers.end() ? nullptr : it->second.Get();
}

// The scene is searched only while the reference is empty, so a camera that is already set is used
// as it is. GetSpawnDefinitions and GetLevelGoals work the same way, and each of them can still
// return null after the search.
LevelCamera* VurOzaLevel::GetLevelCamera()
{
    if (!levelCamera)
    {
        levelCamera = GetRuntime().FindObjectOfType<LevelCamera>();
    }
    return levelCamera.Get();
}

SpawnDefinitions* VurOzaLevel::GetSpawnDefinitions()
{
    if (!spawnDefinitions)
    {
        spawnDefinitions = GetRuntime().FindObjectOfType<SpawnDefinitions>();
    }
    return spawnDefinitions.Get();
}

LevelGoals* VurOzaLevel::GetLevelGoals()
{
    if (!levelGoals)
    {
        levelGoals = GetRuntime().FindObjectOfType<LevelGoals>();
    }
    return levelGoals.Get();
}

// Entries whose object no longer exists are left out, so the result can be shorter than the
// instance map.
std::vector<LevelObject*> VurOzaLevel::GetLevelObjects() const
{
    std::vector<LevelObject*> objects;
    for (const auto& [id, object] : m_levelObjectInstances)
    {
        if (LevelObject* present = object.Get())
        {
            objects.push_back(present);
        }
    }
    return objects;
}

// Reads the stored reference without searching the scene, unlike GetLevelGoals. Null therefore
// also means that no goals have been looked up or set yet.
const LevelGoalsData* VurOzaLevel::GetLiveGoals() const
{
    const LevelGoals* goals = levelGoals.Get();
    return goals ? goals->Progress() : nullptr;
}

// Looks at direct children only and returns the first with this name. Reusing a child is what lets
// InitLevel run repeatedly without stacking up new roots.
engine::Transform& VurOzaLevel::FindOrCreateChild(engine::Transform& parent, const std::string& name)
{
    for (int i = 0; i < parent.ChildCount(); ++i)
    {
        if (parent.GetChild(i).GetGameObject().GetName() == name)
        {
            return parent.GetChild(i);
        }
    }
    engine::GameObject& child = GetRuntime().CreateGameObject(name, &parent);
    child.GetTransform().SetLocalPosition(Vector3::Zero());
    return child.GetTransform();
}

// Puts the level back into its state before a start and makes sure the roots exist. It can be
// repeated: flags are reset, existing children are found again and registered objects keep their
// ids. It does not remove old level objects; that is ClearLevel's work.
void VurOzaLevel::InitLevel()
{
    // Throws left over from the last level never reach this one.
    PaintSystem::Of(GetRuntime()).Clear();
    HummingBirdQueue::Of(GetRuntime()).Clear();
    m_isLevelRunning = false;
    m_skipTransitions = false;
    m_levelGoalsPopup = nullptr;
    if (engine::GameObject* skip = m_skipLevelTransitionsButton.Get())
    {
        // The button stays available through the start transitions; StartLevel hides it again just
        // before the level runs.
        skip->SetActive(true);
    }

    engine::Transform& root = GetTransform();
    m_levelParametersRoot = &FindOrCreateChild(root, PARAMETERS_NAME);
    engine::Transform& levelObjects = FindOrCreateChild(root, LEVEL_OBJECTS_NAME);
    m_levelObjectsRoot = &levelObjects;
    for (int layer = 0; layer < LAYER_COUNT; ++layer)
    {
        engine::Transform& layerRoot = FindOrCreateChild(levelObjects, LAYERS[static_cast<std::size_t>(layer)].name);
        // Sets the order even for a layer child that was already there, so the hierarchy follows
        // LAYERS whatever order it had before.
        layerRoot.SetSiblingIndex(layer);
        m_layers[layer] = &layerRoot;
    }

    // Registers the objects already in the hierarchy, inactive ones included. Each keeps its id if
    // that is free; otherwise it gets another, which is written back so that the map key and the
    // object's own id agree.
    for (LevelObject* levelObject : levelObjects.GetGameObject().GetComponentsInChildren<LevelObject>(true))
    {
        const int id = AddLevelObjectInstance(*levelObject, levelObject->Data().InstanceId());
        if (id >= 0)
        {
            levelObject->SetInstanceId(id);
        }
    }
    if (engine::GameObject* hud = m_coreHUD.Get())
    {
        hud->SetActive(true);
    }
}

// Takes the object out of the map before destroying it, as its id and address are needed to find
// the entry. The address is compared as well, because a different object may be registered under
// the same id and must keep its entry.
void VurOzaLevel::DeleteLevelObjectInstance(LevelObject& levelObject)
{
    // The object's own id finds its entry at once; the walk is for objects registered under another.
    const auto own = m_levelObjectInstances.find(levelObject.Data().InstanceId());
    // Makes the next OnUpdate rebuild its list of cleanable objects from the map.
    m_cleanableObjectsStale = true;
    if (own != m_levelObjectInstances.end() && own->second == &levelObject)
    {
        m_levelObjectInstances.erase(own);
    }
    else
    {
        std::erase_if(m_levelObjectInstances,
                      [&levelObject](const auto& entry) { return entry.second == &levelObject; });
    }
    GetRuntime().DestroyImmediate(&levelObject);
}

// Walks the hierarchy rather than the map, so level objects that were never registered go too. The
// map is cleared afterwards for entries whose object was not below this one.
void VurOzaLevel::ClearLevel()
{
    for (LevelObject* levelObject : GetGameObject().GetComponentsInChildren<LevelObject>(true))
    {
        DeleteLevelObjectInstance(*levelObject);
    }
    m_levelObjectInstances.clear();
    m_cleanableObjectsStale = true;
    if (SpawnDefinitions* rules = GetSpawnDefinitions())
    {
        rules->ClearData();
    }
    if (LevelCamera* camera = GetLevelCamera())
    {
        // The camera and the goals were given pointers into the old level's data, so both are told
        // to let go of it before the next level is read.
        camera->SetData(nullptr);
    }
    if (LevelGoals* goals = GetLevelGoals())
    {
        goals->SetData(nullptr);
    }
}

// Chooses the source in a fixed order: a level number of 0 or more, then a name, then the text
// carried by the request. On each path the callback runs once, before this method returns, and an
// empty string tells it that the load failed. The request is kept because ReloadLevel raises it
// again.
void VurOzaLevel::LoadLevelJson(const LoadCoreLevel& request,
                                const std::function<void(const std::string&)>& onLevelLoaded)
{
    m_loadCoreLevel = request;
    m_levelType = request.levelType;
    auto deliver = [&onLevelLoaded](const std::string& text) {
        if (onLevelLoaded)
        {
            onLevelLoaded(text);
        }
    };
    ILevelStore* store = ILevelStore::Of(GetRuntime());
    if (request.overrideNumber >= 0)
    {
        Vantu::Debug::Log(
            fmt::format("Loading level {}: {}", LevelTypeName(request.levelType), request.overrideNumber));
        // The store's callback writes into this local variable, and the text is delivered right
        // after the call. This relies on the store answering before it returns.
        std::string text;
        if (store == nullptr ||
            !store->GetLevelJsonByNumber(request.overrideNumber, [&text](const std::string& json) { text = json; }))
        {
            Vantu::Debug::LogError(fmt::format("[VurOzaLevel] The level store has no level {}", request.overrideNumber),
                                   true);
        }
        // Read after the request, so that it names the level just fetched. The path appears in the
        // duplicate-id error and in the start analytics.
        m_lastLoadedLevelPath = store != nullptr ? store->LastLoadedLevelPath() : std::string();
        deliver(text);
        return;
    }
    if (request.levelName.empty())
    {
        if (request.levelJson.empty())
        {
            // Waiting here would leave the level manager waiting for ever: report a failed load.
            Vantu::Debug::LogError("[VurOzaLevel] The load request names no level (no number, no name, no text)", true);
            deliver(std::string());
            return;
        }
        Vantu::Debug::Log("Loading level from json");
        // Text handed in directly has no path, so the analytics event reports the level name as
        // "empty".
        m_lastLoadedLevelPath.clear();
        deliver(request.levelJson);
        return;
    }
    Vantu::Debug::Log(fmt::format("Loading level {}: {}", LevelTypeName(request.levelType), request.levelName));
    m_lastLoadedLevelPath = request.levelName;
    std::string text;
    if (store != nullptr)
    {
        store->GetLevelJsonByName(request.levelName, [&text](const std::string& json) { text = json; });
    }
    // On this path the text decides, not the store's return value: a missing store, an unknown
    // name and an empty level all end in the same error and an empty delivery.
    if (text.empty())
    {
        Vantu::Debug::LogError("[VurOzaLevel] The level store has no level named " + request.levelName, true);
    }
    deliver(text);
}

// Returns false with the reason in m_loadFailure. Empty text is refused before anything is
// touched, so the present level stays. Text that cannot be read or is refused by the validator is
// found out only after clearing, which leaves an empty but initialised level.
bool VurOzaLevel::LoadLevelFromJson(const std::string& text)
{
    m_loadFailure.clear();
    if (text.empty())
    {
        m_loadFailure = "there is no level text (the level, or its pack, is missing or cannot be read)";
        return false;
    }
    // Clearing has to come first, as InitLevel registers each level object it still finds below
    // the root.
    ClearLevel();
    InitLevel();
    m_isLoadingLevel = true;
    m_currentLevelData.reset();
    std::optional<LevelData> levelData = LevelReader::ReadLevel(text);
    std::optional<std::string> refusal;
    if (levelData)
    {
        refusal = LevelDataValidator::Refusal(*levelData);
    }
    // Covers two failures: no data at all, or data with a refusal. The validator runs only on data
    // that was read, so a refusal always comes with its own text.
    if (!levelData || refusal)
    {
        m_loadFailure = refusal ? *refusal : "the level text could not be read";
        if (refusal)
        {
            Vantu::Debug::LogError("[VurOzaLevel] The level is refused: " + *refusal, true);
        }
        m_isLoadingLevel = false;
        return false;
    }
    m_currentLevelData = std::make_shared<LevelData>(std::move(*levelData));
    InstantiateLevel();
    m_isLoadingLevel = false;
    return true;
}

// Works in stages that depend on each other. Objects are created and registered first, because the
// typed records find their object by instance id. Camera, spawn rules and goals get their data
// next, and only then are components told that the level is loaded, so they can look at any part
// of it.
void VurOzaLevel::InstantiateLevel()
{
    LevelData& levelData = *m_currentLevelData;
    PrefabManager* prefabs = prefabManager.Get();
    LevelCamera* camera = GetLevelCamera();

    // Iterates over copies: the id and layer may be changed below for the object's own record,
    // while the parsed level data keeps its values.
    for (LevelObjectData record : levelData.levelObjectDatas)
    {
        const engine::Template* prefab = prefabs ? prefabs->GetPrefabGameObjectByGuid(record.PrefabGuid()) : nullptr;
        if (prefab == nullptr)
        {
            Vantu::Debug::LogError("[VurOzaLevel] No template for guid " + record.PrefabGuid() + " (instance " +
                                   std::to_string(record.InstanceId()) + "); the object is skipped");
            // The level goes on without this object. Typed records that carry its id find no entry
            // later and are passed over silently.
            continue;
        }
        engine::GameObject* object = InstantiatePrefabToLevel(prefab, record.Layer());
        if (object == nullptr)
        {
            continue;
        }
        LevelObject* levelObject = object->GetComponent<LevelObject>();
        if (levelObject == nullptr)
        {
            continue;
        }
        // A taken id is replaced by the lowest free one. In an empty map, records with ids 7, 7
        // and 0 end up as 7, 0 and 1: the second takes 0, so the third is displaced as well and
        // both are reported. Typed records for id 7 all go to the first object.
        const int id = AddLevelObjectInstance(*levelObject, record.InstanceId());
        if (id != record.InstanceId())
        {
            Vantu::Debug::LogError(fmt::format("Found duplicate instance id {}, gameObject: {}, levelName: {}",
                                               record.InstanceId(), object->GetName(), m_lastLoadedLevelPath));
        }
        record.ConnectToLevelObject(id);
        // ChangeObjectLayer already put the layer actually used into the object's record.
        record.SetLayer(levelObject->Data().Layer());
        levelObject->StoreData(record);
        // ApplyData gets no argument, so the record has to be stored before it.
        levelObject->ApplyData();
        levelObject->SetLevelCamera(camera);
        // Gives the id to the components' own data too, so it is right even for a component that
        // no typed record follows.
        ForEachRecordComponent(*object, [id](auto& component) { component.Data().ConnectToLevelObject(id); });
    }

    // Goes kind by kind, not object by object: all rescue area records are handed over before the
    // first lock record. A component must not expect its neighbours' records to be there when its
    // own arrives.
    ForEachRecordKind([this, &levelData](const auto& kind) {
        using Record = typename std::remove_cvref_t<decltype(kind)>::RecordType;
        for (const Record& record : levelData.*(kind.list))
        {
            auto it = m_levelObjectInstances.find(record.InstanceId());
            LevelObject* levelObject = it == m_levelObjectInstances.end() ? nullptr : it->second.Get();
            if (levelObject == nullptr)
            {
                continue;
            }
            if (auto* component = levelObject->GetComponent<IData<Record>>())
            {
                component->SetData(record);
            }
            else
            {
                Vantu::Debug::LogError(fmt::format("Tried to LoadCustomData<{0},{1}>\n{2} with Id {3}", kind.recordName,
                                                   kind.componentName, levelObject->GetGameObject().GetName(),
                                                   record.InstanceId()));
            }
        }
    });

    if (camera != nullptr)
    {
        // This pointer shares ownership of the whole LevelData but points at its camera part, so
        // the data lives as long as someone holds the part. The goals get theirs in the same way.
        camera->SetData(std::shared_ptr<LevelCameraData>(m_currentLevelData, &levelData.levelCameraData));
    }
    SpawnDefinitions* rules = GetSpawnDefinitions();
    if (rules != nullptr)
    {
        rules->SetData(levelData.spawnDefinition);
    }
    if (LevelGoals* goals = GetLevelGoals())
    {
        goals->SetData(std::shared_ptr<LevelGoalsData>(m_currentLevelData, &levelData.levelGoalData));
    }
    if (rules != nullptr)
    {
        // The limits are worked out from the goals but kept by the spawn rules, so they are passed
        // on after the rules have their own data.
        rules->SetGoalSpawnLimits(levelData.levelGoalData);
    }

    // The map is walked while components run their own code. LevelDataLoaded must not delete its
    // own level object, since that would erase the entry the loop stands on.
    for (const auto& [id, entry] : m_levelObjectInstances)
    {
        LevelObject* levelObject = entry.Get();
        if (levelObject == nullptr)
        {
            continue;
        }
        ForEachRecordComponent(levelObject->GetGameObject(),
                               [this](auto& component) { component.LevelDataLoaded(*this); });
    }

    // Comes before the sorting pass, so that a default sky created here is numbered with the rest
    // of its layer.
    PrepareBackgroundSky();
    UpdateSortingOrderInLayers();
    // The load counts as successful from here on, but the level is not running yet; StartLevel
    // needs at least two more frames to get there.
    StartCoroutine(StartLevel());
}

// Takes an object from the pool and prepares it for the level, but does not register it or give it
// an id. The caller does that, either from a level record or through InitializeLevelObject. Null
// for a null template or when the pool gives nothing.
engine::GameObject* VurOzaLevel::InstantiatePrefabToLevel(const engine::Template* prefab, int layer)
{
    if (prefab == nullptr)
    {
        return nullptr;
    }
    engine::GameObject* object = Vantu::GameObjectPool::New(*prefab);
    if (object == nullptr)
    {
        return nullptr;
    }
    AddVelocityLimiter(*object);
    ChangeObjectLayer(*object, layer);
    for (ILevelReferencer* referencer : object->GetComponents<ILevelReferencer>())
    {
        referencer->SetLevel(this);
    }
    return object;
}

engine::GameObject* VurOzaLevel::InstantiatePrefabToLevel(const engine::Template* prefab, Vector3 position)
{
    // Layer -1 is outside the valid range, so ChangeObjectLayer puts the object into the play area
    // and logs its warning.
    engine::GameObject* object = InstantiatePrefabToLevel(prefab, -1);
    if (object == nullptr)
    {
        return nullptr;
    }
    // Set after the object has its parent: SetParent is called with false, which keeps local
    // values, so a world position set earlier would shift with the layer root.
    object->GetTransform().SetPosition(position);
    if (!InitializeLevelObject(prefab, *object))
    {
        Vantu::Debug::LogError("[VurOzaLevel] " + object->GetName() +
                               " has no LevelObject and cannot join the level; it is left out");
        // The object came from the pool, so it goes back there instead of being destroyed.
        Vantu::GameObjectPool::Dispose(object);
        return nullptr;
    }
    return object;
}

// Registers an object that no level record describes. No id is asked for, so it normally gets the
// lowest free one. Without a prefab manager the stored guid is empty.
bool VurOzaLevel::InitializeLevelObject(const engine::Template* prefab, engine::GameObject& object)
{
    LevelObject* levelObject = object.GetComponent<LevelObject>();
    if (levelObject == nullptr)
    {
        return false;
    }
    const int id = AddLevelObjectInstance(*levelObject);
    const PrefabManager* prefabs = prefabManager.Get();
    levelObject->Init(prefabs ? prefabs->GetPrefabGuid(prefab) : std::string(), id);
    return true;
}

// Tries three things in order. A wanted id is used if it is free. Otherwise an object already
// registered under its own id keeps it, so registering twice adds no second entry. Failing that,
// the lowest free id from 0 up is taken: with 0, 1 and 3 in use the result is 2. Callers compare
// the returned id with the wanted one to notice a clash.
int VurOzaLevel::AddLevelObjectInstance(LevelObject& levelObject, std::optional<int> wantedId)
{
    if (wantedId && !m_levelObjectInstances.contains(*wantedId))
    {
        m_cleanableObjectsStale = true;
        m_levelObjectInstances[*wantedId] = &levelObject;
        return *wantedId;
    }
    const int ownId = levelObject.Data().InstanceId();
    if (ownId >= 0)
    {
        if (auto it = m_levelObjectInstances.find(ownId);
            it != m_levelObjectInstances.end() && it->second == &levelObject)
        {
            return ownId;
        }
    }
    int id = 0;
    while (m_levelObjectInstances.contains(id))
    {
        ++id;
    }
    m_cleanableObjectsStale = true;
    m_levelObjectInstances[id] = &levelObject;
    return id;
}

// Moves the object below its layer root and writes the layer really used into its record, which
// InstantiateLevel reads back. Valid layers come from the size of m_layers, so InitLevel must have
// run; before that, any number counts as out of range.
void VurOzaLevel::ChangeObjectLayer(engine::GameObject& object, int layer)
{
    if (layer < 0 || layer >= static_cast<int>(m_layers.size()))
    {
        Vantu::Debug::LogWarning(fmt::format("Layer was set to {} for LevelObject {}. Setting it to layer 2 instead.",
                                             layer, object.GetName()));
        layer = PLAY_AREA_LAYER;
    }
    if (engine::Transform* layerRoot = m_layers[layer].Get())
    {
        object.GetTransform().SetParent(layerRoot, false);
    }
    if (LevelObject* levelObject = object.GetComponent<LevelObject>())
    {
        levelObject->Data().SetLayer(layer);
    }
}

void VurOzaLevel::AddVelocityLimiter(engine::GameObject& object)
{
    // Pooled objects come back with the limiter they were given, so it is looked up once an object.
    engine::Ref<VelocityLimiter>& known = m_velocityLimiters[object.GetInstanceID()];
    // An object without a rigid body leaves an empty entry behind and is looked at again the next
    // time it comes from the pool.
    VelocityLimiter* limiter = known.Get();
    if (limiter == nullptr)
    {
        if (object.GetComponent<engine::Rigidbody2D>() == nullptr)
        {
            return;
        }
        limiter = object.GetComponent<VelocityLimiter>();
        if (limiter == nullptr)
        {
            limiter = &object.AddComponent<VelocityLimiter>();
        }
        known = limiter;
    }
    // Done for new and known limiters alike, so a pooled object always follows this level's
    // current setting.
    limiter->MaxVelocityRef = m_maxRigidbodyVelocity;
}

// Adds a default sky only when the background layer has none, inactive ones included, so a level
// that brings its own keeps it.
void VurOzaLevel::PrepareBackgroundSky()
{
    if (m_defaultBackgrounds.empty() || !m_levelObjectsRoot)
    {
        return;
    }
    engine::Transform* background = m_levelObjectsRoot->Find(LAYERS[0].name);
    if (background == nullptr || background->GetGameObject().GetComponentInChildren<BackgroundSky>(true) != nullptr)
    {
        return;
    }
    LevelCamera* camera = GetLevelCamera();
    const float depth = camera ? -camera->LastWaypointDepth() : 0.0f;
    std::size_t index = 1;
    // Picks the last entry whose Height is below the depth, or the first if none is. The list must
    // be in ascending order, as the search stops at the first entry that is not below. With
    // heights 10, 20 and 30, a depth of 25 picks 20, and a depth of 5 picks 10.
    while (index < m_defaultBackgrounds.size() && m_defaultBackgrounds[index].Height < depth)
    {
        ++index;
    }
    const BackgroundSkyDefault& chosen = m_defaultBackgrounds[index - 1];
    if (chosen.Sky == nullptr)
    {
        return;
    }
    engine::GameObject& sky =
        GetRuntime().Instantiate(*chosen.Sky, background, Vector3(0.0f, 0.0f, 1.0f), engine::Quaternion::Identity());
    // The first child gets the smallest offset in the sorting pass, which gives the sky the lowest
    // place in its layer's numbering.
    sky.GetTransform().SetAsFirstSibling();
}

// The count includes the pair itself, so 1 means unique. Two pairs with the same short key give
// two lines, each saying 2, and thus name both long keys. An empty result means that there are no
// duplicates.
std::string VurOzaLevel::DuplicateShortKeys(std::span<const std::pair<std::string_view, std::string_view>> pairs)
{
    std::string message;
    for (const auto& [longKey, shortKey] : pairs)
    {
        const auto count = std::count_if(pairs.begin(), pairs.end(),
                                         [key = shortKey](const auto& pair) { return pair.second == key; });
        if (count != 1)
        {
            message += fmt::format("Found {} duplicate(s) of {}-{}\n", count, longKey, shortKey);
        }
    }
    return message;
}

Vantu::ValidationResult VurOzaLevel::Validate(const std::map<std::string, engine::Object*>& dependencies)
{
    validateMessage = DuplicateShortKeys(LevelKeyTable::ReplaceDictionary());
    for (Vantu::IValidatable* part : GetGameObject().GetComponentsInChildren<Vantu::IValidatable>(true))
    {
        // The search also returns this object, and validating it again would recurse without end.
        if (part == this)
        {
            continue;
        }
        if (const Vantu::ValidationResult result = part->Validate(dependencies); !result.isValid)
        {
            validateMessage += result.message + "\n";
        }
    }
    // Validity is judged by the collected text alone: one line from any part makes the level
    // invalid.
    return {validateMessage.empty(), validateMessage};
}

// Spreads the sorting orders so that the children of a layer do not share numbers by default. Each
// renderer keeps its own order as a base and adds the lift, the renderers counted in earlier
// children and its place in its child, sprites before meshes. A first child with sprites at 0 and
// 5 and a mesh at 0 gets 100, 106 and 102; the next child starts at 103.
void VurOzaLevel::UpdateSortingOrderInLayers()
{
    for (const auto& [layer, entry] : m_layers)
    {
        engine::Transform* layerRoot = entry.Get();
        if (layerRoot == nullptr)
        {
            continue;
        }
        if (layer >= 0 && layer < LAYER_COUNT)
        {
            if (std::optional<float> z = LAYERS[static_cast<std::size_t>(layer)].localZ)
            {
                Vector3 position = layerRoot->GetLocalPosition();
                position.z = *z;
                layerRoot->SetLocalPosition(position);
            }
        }
        // Starts again for each layer, so layers are not kept apart by these numbers but by the
        // roots' z.
        int offset = 0;
        for (int i = 0; i < layerRoot->ChildCount(); ++i)
        {
            const engine::GameObject& child = layerRoot->GetChild(i).GetGameObject();
            if (IsBall(child))
            {
                continue;
            }
            std::vector<engine::SpriteRenderer*> sprites = child.GetComponentsInChildren<engine::SpriteRenderer>(true);
            std::vector<engine::MeshRenderer*> meshes = child.GetComponentsInChildren<engine::MeshRenderer>(true);
            const int spriteCount = static_cast<int>(sprites.size());
            for (int s = 0; s < spriteCount; ++s)
            {
                sprites[static_cast<std::size_t>(s)]->SetSortingOrder(
                    sprites[static_cast<std::size_t>(s)]->GetSortingOrder() + SORTING_ORDER_LIFT + offset + s);
            }
            for (int m = 0; m < static_cast<int>(meshes.size()); ++m)
            {
                meshes[static_cast<std::size_t>(m)]->SetSortingOrder(
                    meshes[static_cast<std::size_t>(m)]->GetSortingOrder() + SORTING_ORDER_LIFT + offset + spriteCount +
                    m);
            }
            offset += spriteCount + static_cast<int>(meshes.size());
        }
    }
}

// Null stands for three cases: no spawn rules, rules without data, and a curve without nodes. A
// caller that gets a curve can therefore rely on node 0.
const Vantu::Bezier* VurOzaLevel::SpawnCurve()
{
    SpawnDefinitions* rules = GetSpawnDefinitions();
    if (rules == nullptr || !rules->HasData())
    {
        return nullptr;
    }
    const Vantu::Bezier& curve = rules->Data().SpawnBezier();
    return curve.Count() > 0 ? &curve : nullptr;
}

// Searches from the last node towards the first for one more than 3 units above the camera, and
// falls back to node 0 untested. With nodes at y 20, 10 and 2 and the camera at 5, the limit is 8
// and node 1 is chosen; with the camera at 8, it is node 0. Call it only when SpawnCurve is not
// null, as SpawnPosition and SpawnDirection do.
int VurOzaLevel::SpawnNodeIndex()
{
    const Vantu::Bezier* curve = SpawnCurve();
    LevelCamera* camera = GetLevelCamera();
    const float cameraY = camera ? camera->GetTransform().GetPosition().y : 0.0f;
    for (int i = curve->Count() - 1; i >= 1; --i)
    {
        if (curve->Item(i)->Position().y > cameraY + 3.0f)
        {
            return i;
        }
    }
    return 0;
}

Vector3 VurOzaLevel::SpawnPosition()
{
    const Vantu::Bezier* curve = SpawnCurve();
    return curve ? curve->Item(SpawnNodeIndex())->Position() : DefaultSpawnPosition();
}

// The forward tangent at the same node that SpawnPosition uses. Without a curve it is the zero
// vector, which callers must not take for a direction.
Vector3 VurOzaLevel::SpawnDirection()
{
    const Vantu::Bezier* curve = SpawnCurve();
    return curve ? curve->Item(SpawnNodeIndex())->ForwardTangent() : Vector3::Zero();
}

// A booster manager, power-up manager or hummingbird counter that is not set counts as idle and
// blocks nothing. Goals without live progress do block, since the moves left are then unknown.
bool VurOzaLevel::CanMakeMove()
{
    const LevelGoals* goals = GetLevelGoals();
    const LevelGoalsData* live = goals ? goals->Progress() : nullptr;
    const BoosterManager* boosterService = boosters.Get();
    const PowerUpManager* powerUpService = powerUps.Get();
    const Vantu::IntVariable* hummingbirds = hummingBirdsActive.Get();
    return m_isLevelRunning && live != nullptr && live->MovesLeft() >= 1 &&
           !(boosterService && boosterService->HasActiveBoosters()) &&
           (hummingbirds == nullptr || hummingbirds->CurrentValue() == 0) &&
           !(powerUpService && powerUpService->HasActivePowerUps());
}

// Works out the limits at most once a frame, so all questions within a frame get the same answer
// even if the camera moves in between. With the camera at y 0, the spawn at 3 and the last
// waypoint at -20, the top is 5 and the bottom -25.
void VurOzaLevel::RefreshLimits()
{
    const int frame = GetRuntime().GetTime().FrameCount();
    if (frame == m_limitsFrame)
    {
        return;
    }
    LevelCamera* camera = GetLevelCamera();
    const float cameraY = camera ? camera->GetTransform().GetPosition().y : 0.0f;
    const float spawnY = spawner ? spawner->GetSpawnPosition().y : SpawnPosition().y;
    const float top = std::max(spawnY, cameraY + 5.0f);
    const float bottom = (camera ? camera->LastWaypointDepth() : 0.0f) - 5.0f;
    // The version rises only when a limit really changes, because marks made under the same
    // version let OnUpdate skip objects that have not moved. Version 0 means not yet worked out,
    // so the first refresh always stores limits and makes it 1.
    if (m_limits.version == 0 || top != m_limits.top || bottom != m_limits.bottom)
    {
        m_limits = {top, bottom, m_limits.version + 1};
    }
    m_limitsFrame = frame;
}

PlayAreaBounds VurOzaLevel::GetBounds()
{
    RefreshLimits();
    return m_limits;
}

bool VurOzaLevel::IsGameObjectOutOfBounds(const engine::GameObject& object, bool allowBelow)
{
    RefreshLimits();
    const float y = object.GetTransform().GetPosition().y;
    return m_limits.IsOutside(y, allowBelow);
}

void VurOzaLevel::SendLevelStartAnalytics()
{
    Vantu::IAnalyticsService* analytics = Vantu::IAnalyticsService::Of(GetRuntime());
    if (analytics == nullptr)
    {
        return;
    }
    const std::string& name = m_lastLoadedLevelPath;
    // The load time is sent as text with three decimals, so 1.23456 becomes "1.235".
    analytics->SendAnalyticEvent("level_start", {{"level_name", name.empty() ? std::string("empty") : name},
                                                 {"load_time", fmt::format("{:.3f}", levelLoadTime)}});
}

FPSAnalytics* VurOzaLevel::GetFPSAnalytics()
{
    return GetGameObject().GetComponent<FPSAnalytics>();
}

// Stops play at once but reports the win only after a delay. The running flag is cleared first, so
// no move can be made while power-ups are cancelled and the pause popup is closed.
void VurOzaLevel::LevelCompleted(bool /*fromCheat*/)
{
    if (FPSAnalytics* fps = GetFPSAnalytics())
    {
        fps->PauseAnalyze();
    }
    m_isLevelRunning = false;
    if (PowerUpManager* powerUpService = powerUps.Get())
    {
        powerUpService->CancelAll();
    }
    if (IPauseControl* pause = pauseButton.Get())
    {
        pause->ClosePauseAndExit();
    }
    MorvuAudio::Announce(MorvuAudio::GameEventType::LEVEL_COMPLETED_PART_0, 0.0);
    StartCoroutine(CompleteAfterDelay());
}

engine::Routine VurOzaLevel::CompleteAfterDelay()
{
    // Waits in real time, so a changed or stopped time scale cannot hold up the end of the level.
    co_await engine::WaitForSecondsRealtime{LEVEL_COMPLETED_DELAY};
    MorvuAudio::Announce(MorvuAudio::GameEventType::LEVEL_COMPLETED_PART_1, 0.0);
    if (onLevelCompleted)
    {
        onLevelCompleted(*this);
    }
}

// Stops play at once, while the callback may come frames later. Moves acquired afterwards can set
// the level running again through OnMovesAcquired.
void VurOzaLevel::OutOfMoves(bool /*fromCheat*/)
{
    if (FPSAnalytics* fps = GetFPSAnalytics())
    {
        fps->PauseAnalyze();
    }
    m_isLevelRunning = false;
    if (PowerUpManager* powerUpService = powerUps.Get())
    {
        powerUpService->CancelAll();
    }
    StartCoroutine(OutOfMovesAfterPopups());
}

engine::Routine VurOzaLevel::OutOfMovesAfterPopups()
{
    // The out-of-moves popup never opens over the pause or the exit popup.
    while (pauseButton && pauseButton->IsPauseOrExitOpen())
    {
        co_await engine::NextFrame{};
    }
    if (onOutOfMoves)
    {
        onOutOfMoves(*this);
    }
}

// Unlike the other two endings this one calls back immediately, without a delay or a wait for
// popups.
void VurOzaLevel::LevelFailed()
{
    if (FPSAnalytics* fps = GetFPSAnalytics())
    {
        fps->PauseAnalyze();
    }
    m_isLevelRunning = false;
    MorvuAudio::Announce(MorvuAudio::GameEventType::LEVEL_FAILED, 0.0);
    if (onLevelFailed)
    {
        onLevelFailed(*this);
    }
}

void VurOzaLevel::OnMovesAcquired(GenericAmount* data)
{
    // Acts only on a stopped level. Moves gained while it is running need nothing here, and an
    // amount of 0 or less does not restart it.
    if (data != nullptr && data->amount > 0 && !m_isLevelRunning)
    {
        if (FPSAnalytics* fps = GetFPSAnalytics())
        {
            fps->ResumeAnalyze();
        }
        m_isLevelRunning = true;
        // Attacks that the stop held back fly now.
        if (MatchManager* matches = matchManager.Get())
        {
            matches->ResumeMagicAttacks();
        }
    }
}

engine::Routine VurOzaLevel::StartLevel()
{
    // Lets the load finish first: LoadLevelFromJson clears its loading flag only after
    // InstantiateLevel has returned.
    co_await engine::NextFrame{};
    ResetMoveBlockers();
    if (Vantu::GameEvent* beforeStart = beforeStartLevelEvent.Get())
    {
        // Raised before the boosters, power-ups and goals are initialised, so a listener must not
        // expect them to be ready.
        beforeStart->Raise(this);
    }
    if (BoosterManager* boosterService = boosters.Get())
    {
        boosterService->Init(*this);
    }
    if (PowerUpManager* powerUpService = powerUps.Get())
    {
        powerUpService->Init(*this);
    }
    if (LevelGoals* goals = GetLevelGoals())
    {
        goals->Init();
    }
    SetUpAudio();
    co_await engine::NextFrame{};

    // Touching and automatic spawning are switched on only after this wait, so nothing drops or
    // reacts during the camera's opening scroll.
    co_await WaitForLevelStartTransitions();

    TouchableObject::SetTouchingEnabled(true);
    if (SpawnableSpawner* spawnerService = spawner.Get())
    {
        spawnerService->SetAutoSpawning(true);
    }
    SendLevelStartAnalytics();
    if (Vantu::GameEvent* loaded = levelLoadedEvent.Get())
    {
        loaded->Raise(this);
    }
    // The timers are reset before updates begin, so the first OnUpdate does not see values from
    // the last level.
    m_levelTime = 0.0f;
    m_nextDeadlockCheck = 0.0f;
    m_deadlockShuffles = 0;
    RegisterUpdate();

    if (LevelGoals* goals = GetLevelGoals(); goals != nullptr && goals->Data().ShowTutorial())
    {
        while (IsGoalsPopupWaiting())
        {
            co_await engine::NextFrame{};
        }
        // Frames may have passed while the popup was waiting, so the goals are looked up again
        // instead of using the earlier pointer.
        if (LevelGoals* stillThere = GetLevelGoals())
        {
            co_await stillThere->CheckAndShowTutorialCoroutine();
        }
    }

    if (engine::GameObject* skip = m_skipLevelTransitionsButton.Get())
    {
        skip->SetActive(false);
    }
    if (FPSAnalytics* fps = GetFPSAnalytics())
    {
        fps->StartAnalyze();
    }
    // Until this point CanMakeMove refuses moves and the level time stands still, so neither the
    // popup nor the tutorial costs the player time.
    m_isLevelRunning = true;
    StartCoroutine(SetupPreLevelBoosters());
}

engine::Routine VurOzaLevel::SetupPreLevelBoosters()
{
    const LevelCamera* camera = GetLevelCamera();
    const engine::Ref<const LevelCamera> cameraRef(camera);
    // The camera is held through a reference because it may go away between frames; that ends the
    // wait just as a finished scroll or a skipped start does.
    while (cameraRef && !cameraRef->PrelevelScrollComplete() && !m_skipTransitions)
    {
        co_await engine::NextFrame{};
    }
    while (IsGoalsPopupWaiting())
    {
        co_await engine::NextFrame{};
    }
    if (PreLevelBoosters* placer = preLevelBoosters.Get())
    {
        // This is negative when the level was loaded by name or from text.
        placer->currentLevel = m_loadCoreLevel.overrideNumber;
        placer->CreateBoosters(m_skipTransitions);
    }
}

// Empties the board at once and then asks for the level again through the load event, with the
// request that LoadLevelJson stored.
void VurOzaLevel::ReloadLevel()
{
    ClearLevel();
    MorvuAudio::Announce(MorvuAudio::GameEventType::LEVEL_RELOADED, 0.0);
    if (Vantu::GameEvent* load = loadCoreLevel.Get())
    {
        // Raised with a copy: a listener that calls LoadLevelJson overwrites m_loadCoreLevel,
        // which must not change the request it is still reading.
        LoadCoreLevel request = m_loadCoreLevel;
        load->Raise(this, request);
    }
}

// Sets a flag that the waiting coroutines test each frame, so they end by themselves at their next
// check. InitLevel clears it for the next level.
void VurOzaLevel::SkipLevelStartTransitions()
{
    m_skipTransitions = true;
    if (Vantu::UI::Popup* popup = m_levelGoalsPopup.Get())
    {
        popup->CloseImmediate();
    }
}

// Null when no popup is shown, and also when the one shown does not implement the goals interface.
ILevelGoalsPopup* VurOzaLevel::GetLevelGoalsPopup() const
{
    return dynamic_cast<ILevelGoalsPopup*>(m_levelGoalsPopup.Get());
}

bool VurOzaLevel::IsGoalsPopupWaiting() const
{
    const Vantu::UI::Popup* shown = m_levelGoalsPopup.Get();
    const ILevelGoalsPopup* popup = GetLevelGoalsPopup();
    // A popup on its way out (a skipped start) holds nothing back.
    return popup != nullptr && shown->GetState() != Vantu::UI::Popup::State::Disappearing && popup->IsWaiting();
}

// The popup comes from a callback that may not be set. The goal row is filled only if the popup
// has one and the goals exist; otherwise the popup is shown as it is.
void VurOzaLevel::ShowLevelGoalsPopup()
{
    m_levelGoalsPopup = showLevelGoalsPopup ? showLevelGoalsPopup() : nullptr;
    ILevelGoalsPopup* popup = GetLevelGoalsPopup();
    LevelGoalInfo* row = popup != nullptr ? popup->GetGoalInfo() : nullptr;
    if (LevelGoals* goals = GetLevelGoals(); row != nullptr && goals != nullptr)
    {
        row->Init(goals->Data().Goals());
    }
}

// Ends in one of three ways: the scroll completes and the goals popup opens, a skip finishes the
// move without a popup, or there is no camera and nothing is shown. Completion is tested first, so
// a skip in the frame the scroll ends still opens the popup.
engine::Routine VurOzaLevel::WaitForLevelStartTransitions()
{
    LevelCamera* camera = GetLevelCamera();
    if (camera == nullptr)
    {
        co_return;
    }
    camera->StartInitialMove();
    engine::Ref<LevelCamera> cameraRef(camera);
    while (cameraRef)
    {
        if (cameraRef->PrelevelScrollComplete())
        {
            ShowLevelGoalsPopup();
            co_return;
        }
        if (m_skipTransitions)
        {
            cameraRef->FinishInitialMove();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void VurOzaLevel::OnUpdate()
{
    if (m_isLevelRunning)
    {
        // Unscaled time, so the level time goes on while the game's time scale is changed or zero.
        m_levelTime += GetRuntime().GetTime().UnscaledDeltaTime();
        engine::InputServer& input = GetRuntime().GetServer<engine::InputServer>();
        IPauseControl* pause = pauseButton.Get();
        // Taking the key comes last, so it is used up only when the pause control may act on it.
        if (pause != nullptr && input.GetKeyUp(engine::KeyCode::Escape) && pause->MayTakeBackKey() &&
            input.TakeKeyUp(engine::KeyCode::Escape))
        {
            pause->OnClick();
        }
    }
    // Only the objects found out of bounds are kept (seldom any), as handling one may change the map.
    // What was found inside and has not moved under unchanged limits is not looked at again.
    std::vector<engine::Ref<LevelObject>> outside;
    const PlayAreaBounds bounds = GetBounds();
    // The list is rebuilt from the map only after an object was added or deleted. Code that
    // changes the map must set the stale flag, or new objects are never checked here.
    if (m_cleanableObjectsStale)
    {
        m_cleanableObjects.clear();
        for (const auto& [id, entry] : m_levelObjectInstances)
        {
            if (LevelObject* levelObject = entry.Get(); levelObject != nullptr && levelObject->Cleanable() != nullptr)
            {
                m_cleanableObjects.push_back(entry);
            }
        }
        m_cleanableObjectsStale = false;
    }
    for (const engine::Ref<LevelObject>& entry : m_cleanableObjects)
    {
        LevelObject* levelObject = entry.Get();
        // Without a cleanable nothing is done with an object outside.
        if (levelObject == nullptr || levelObject->Cleanable() == nullptr)
        {
            continue;
        }
        const engine::Transform& transform = levelObject->GetTransform();
        InsideBoundsMark& mark = levelObject->BoundsMark();
        // The cheap test: an object marked inside under this version of the limits that has not
        // moved since is still inside.
        if (mark.StillInside(bounds.version, transform))
        {
            continue;
        }
        if (bounds.IsOutside(transform.GetPosition().y, false))
        {
            outside.push_back(entry);
        }
        else
        {
            mark.Inside(bounds.version, transform);
        }
    }
    for (const engine::Ref<LevelObject>& entry : outside)
    {
        LevelObject* levelObject = entry.Get();
        // Checked again because handling an earlier object may have removed this one or moved it
        // back inside.
        if (levelObject == nullptr || !IsGameObjectOutOfBounds(levelObject->GetGameObject(), false))
        {
            continue;
        }
        ICleanable* cleanable = levelObject->Cleanable();
        // An object with its own clean-up routine is left to it. Of the others, some are cleaned
        // up when out of view and the rest are moved back into the play area; without a spawner
        // those stay where they are.
        if (cleanable == nullptr || cleanable->HasManualCleanUpRoutine())
        {
            continue;
        }
        if (cleanable->DestroyWhenOutOfView())
        {
            cleanable->CleanUp();
        }
        else if (SpawnableSpawner* spawnerService = spawner.Get())
        {
            spawnerService->TryMoveGameObjectToPlayArea(levelObject->GetGameObject());
        }
    }
    // Comes after the clean-up, so it looks at the board without the objects just removed. It is
    // called even while the level is not running.
    CheckForDeadlock();
}

} // namespace VurOzaCore
