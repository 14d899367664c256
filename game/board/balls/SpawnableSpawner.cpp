/*
 * Keeps the play area stocked: OnUpdate asks the level's SpawnDefinitions for a batch when the
 * board holds too few objects, a coroutine brings its units in one after another, and objects that
 * fell out of bounds are sent back to the spawn point. These steps share the list m_spawnables.
 * Whoever changes it must also move m_listVersion, because the cached lowest position and the
 * search for pre-placed objects trust that number. Until OnAwake has found the level, there are no
 * rules and no batch starts.
 */
#include "board/balls/SpawnableSpawner.h"

#include <algorithm>

#include "board/ILevelCamera.h"
#include "board/ILevelReferencer.h"
#include "board/ILevelRoot.h"
#include "board/balls/Matchable.h"
#include "board/services/LevelObject.h"
#include "board/services/PrefabManager.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics2D.h"
#include "framework/kernel/Debug.h"
#include "framework/pools/GameObjectPool.h"

namespace VurOzaCore
{
namespace
{
constexpr float SPAWN_BALLS_SETTLE_SECONDS = 1.0f;
} // namespace

const std::array<SpawnableSpawner::MatchableInfo, SpawnableSpawner::MATCHABLE_COLOR_COUNT>
    SpawnableSpawner::MatchableInfos{{
        {"RED", {1.0f, 0.0f, 0.0f, 1.0f}},
        {"GREEN", {0.0f, 1.0f, 0.0f, 1.0f}},
        {"BLUE", {0.0f, 0.0f, 1.0f, 1.0f}},
        {"ORANGE", {1.0f, 0.65f, 0.0f, 1.0f}},
        {"PURPLE", {0.7f, 0.0f, 1.0f, 1.0f}},
        {"PINK", {1.0f, 0.5f, 1.0f, 1.0f}},
    }};

const SpawnableSpawner::MatchableInfo SpawnableSpawner::RandomMatchableInfo{"RANDOM", engine::Color::White()};

void SpawnableSpawner::OnAwake()
{
    m_vurOzaLevel = GetRuntime().FindObjectOfType<ILevelRoot>();
    m_randomizedMatchableInfos.assign(MatchableInfos.begin(), MatchableInfos.end());
    GetRuntime().GetServer<engine::Physics2D>().SetSleepSettings(BOARD_SLEEP);
}

void SpawnableSpawner::SetAutoSpawning(bool enableAutoSpawning)
{
    if (m_autoSpawning == enableAutoSpawning)
    {
        return;
    }
    m_autoSpawning = enableAutoSpawning;
    if (enableAutoSpawning)
    {
        RegisterUpdate();
    }
    else
    {
        UnregisterUpdate();
    }
}

engine::Color SpawnableSpawner::GetMatchableColor(int index) const
{
    if (index < 0 || index >= MatchableColorCount())
    {
        return {1.0f, 0.0f, 1.0f, 1.0f};
    }
    return m_randomizedMatchableInfos[static_cast<std::size_t>(index)].color;
}

std::string SpawnableSpawner::GetMatchableName(int index) const
{
    if (index < 0 || index >= MatchableColorCount())
    {
        return "NULL";
    }
    return m_randomizedMatchableInfos[static_cast<std::size_t>(index)].name;
}

// The list is not searched for duplicates: an object added twice takes two places in the board's
// total until DestroySpawnable removes both entries.
void SpawnableSpawner::AddLevelObjectSpawnable(Spawnable& spawnable)
{
    m_spawnables.emplace_back(&spawnable);
    ++m_listVersion;
}

void SpawnableSpawner::DestroySpawnable(Spawnable& spawnable)
{
    // The entry is taken out before Dispose because an object returned to the pool may live on,
    // and its entry would then not turn null and be pruned. An object that was not listed adds 0,
    // so cached answers stay valid.
    m_listVersion +=
        std::erase_if(m_spawnables, [&spawnable](const engine::Ref<Spawnable>& entry) { return entry == &spawnable; });
    Vantu::GameObjectPool::Dispose(&spawnable.GetGameObject());
}

SpawnDefinitions* SpawnableSpawner::SpawnRules() const
{
    ILevelRoot* level = m_vurOzaLevel.Get();
    return level ? level->GetSpawnDefinitions() : nullptr;
}

std::vector<Matchable*> SpawnableSpawner::GetMatchablesByIndex(int matchableIndex) const
{
    std::vector<Matchable*> balls;
    for (const engine::Ref<Spawnable>& entry : m_spawnables)
    {
        if (auto* ball = dynamic_cast<Matchable*>(entry.Get()); ball != nullptr && ball->Index() == matchableIndex)
        {
            balls.push_back(ball);
        }
    }
    return balls;
}

engine::GameObject* SpawnableSpawner::CreateMatchable()
{
    const ILevelRoot* level = m_vurOzaLevel.Get();
    const PrefabManager* prefabs = level ? level->GetPrefabManager() : nullptr;
    const engine::Template* ball = prefabs ? prefabs->GetMatchable() : nullptr;
    return ball ? Vantu::GameObjectPool::New(*ball) : nullptr;
}

void SpawnableSpawner::SpawnNewBatch()
{
    SpawnDefinitions* rules = SpawnRules();
    if (rules == nullptr)
    {
        return;
    }
    // The flag is set before the start: a routine that finishes without waiting clears it itself,
    // and setting it afterwards would block later batches for good.
    m_spawning = true;
    m_nextSpawnTime = GetRuntime().GetTime().GameTime() + m_spawnCooldown;
    StartCoroutine(SpawnBatchRoutine(rules->GetSpawnBatch(m_spawnables)));
}

void SpawnableSpawner::SpawnBalls(std::function<void()> doneCallback)
{
    StartCoroutine(SpawnBallsRoutine(std::move(doneCallback)));
}

// The callback is held by value so that it lives in the coroutine across the waits. Without spawn
// rules no batch starts, but the callback still runs after the settling time.
engine::Routine SpawnableSpawner::SpawnBallsRoutine(std::function<void()> doneCallback)
{
    SpawnNewBatch();
    while (m_spawning)
    {
        co_await engine::NextFrame{};
    }
    co_await engine::WaitForSeconds{SPAWN_BALLS_SETTLE_SECONDS};
    if (doneCallback)
    {
        doneCallback();
    }
}

// Null means that a template was missing or that the object carries no Spawnable; in the latter
// case it is still placed and pushed, but not tracked.
Spawnable* SpawnableSpawner::SpawnUnit(const SpawnDefinitions::SpawnUnit& unit)
{
    ILevelRoot* level = m_vurOzaLevel.Get();
    engine::GameObject* object = nullptr;
    if (unit.Matchable)
    {
        object = CreateMatchable();
    }
    else
    {
        PrefabManager* prefabs = level ? level->GetPrefabManager() : nullptr;
        const engine::Template* prefab = prefabs ? prefabs->GetSpawnablePrefabGameObjectByGuid(unit.Guid) : nullptr;
        if (prefab == nullptr)
        {
            Vantu::Debug::LogError("Prefab with " + unit.Guid + " ID is not found in PrefabManager");
            return nullptr;
        }
        object = Vantu::GameObjectPool::New(*prefab);
    }
    if (object == nullptr)
    {
        return nullptr;
    }
    // Moved before it is activated, so that a pooled object does not wake up where it last lay.
    object->GetTransform().SetPosition(GetSpawnPosition());
    object->SetActive(true);
    if (level != nullptr)
    {
        level->AddVelocityLimiter(*object);
        object->GetTransform().SetParent(level->GetPlayAreaRoot(), true);
    }
    const UnitParts& parts = PartsOf(*object);
    Spawnable* spawnable = parts.spawnable.Get();
    if (auto* ball = dynamic_cast<Matchable*>(spawnable))
    {
        ball->Init(unit.Index, GetMatchableColor(unit.Index), Matchable::ExtraIndexChained(unit.AdditionalIndex),
                   Matchable::ExtraIndexMagic(unit.AdditionalIndex), false);
        // Sibling order belongs to the parent, so this has to follow SetParent.
        object->GetTransform().SetAsFirstSibling();
    }
    else if (spawnable != nullptr)
    {
        // Where the rules count by template they look for this guid; without it the object would
        // not be found and its minimum would be filled again.
        spawnable->SetPrefabGuid(unit.Guid);
        spawnable->SetSpawnIndex(unit.Index);
        spawnable->Init(*this);
    }
    for (const engine::InterfaceRef<ILevelReferencer>& entry : parts.referencers)
    {
        if (ILevelReferencer* referencer = entry.Get())
        {
            referencer->SetLevel(level);
        }
    }
    ApplySpawnForce(object);
    if (spawnable != nullptr)
    {
        m_spawnables.emplace_back(spawnable);
        ++m_listVersion;
    }
    return spawnable;
}

// Components are looked up once per object id, which pays off because a pooled object comes back
// with the same id. Components added after the first look are not seen.
const SpawnableSpawner::UnitParts& SpawnableSpawner::PartsOf(engine::GameObject& object)
{
    auto [it, added] = m_unitParts.try_emplace(object.GetInstanceID());
    UnitParts& parts = it->second;
    if (added)
    {
        parts.spawnable = object.GetComponent<Spawnable>();
        for (ILevelReferencer* referencer : object.GetComponents<ILevelReferencer>())
        {
            parts.referencers.emplace_back(referencer);
        }
    }
    return parts;
}

// The batch is taken by value because the routine outlives the call that started it. m_spawning
// stays set until the last wait is over, which holds OnUpdate back.
engine::Routine SpawnableSpawner::SpawnBatchRoutine(SpawnDefinitions::SpawnBatch batch)
{
    const engine::Time& time = GetRuntime().GetTime();
    float last = time.GameTime();
    for (const SpawnDefinitions::SpawnUnit& unit : batch.spawnUnits)
    {
        // A failed spawnable uses no cooldown, while a failed ball still takes its turn in the
        // timing.
        if (SpawnUnit(unit) == nullptr && !unit.Matchable)
        {
            continue;
        }
        const float now = time.GameTime();
        // A late frame catches up: with a cooldown of 0.1, a start at 0 and a resume at 0.35, the
        // second to fifth units all appear in that frame. Units two to four move last to 0.1, 0.2
        // and 0.3; the fifth finds 0.35 below 0.4 and waits. A cooldown of 0 never waits.
        if (now < last + m_spawnCooldown)
        {
            last = now;
            co_await engine::WaitForSeconds{m_spawnCooldown};
        }
        else
        {
            last += m_spawnCooldown;
        }
    }
    m_spawning = false;
}

engine::Vector3 SpawnableSpawner::GetSpawnPosition() const
{
    ILevelRoot* level = m_vurOzaLevel.Get();
    return level ? level->GetSpawnPosition() : ILevelRoot::DefaultSpawnPosition();
}

engine::Vector3 SpawnableSpawner::GetSpawnDirection() const
{
    ILevelRoot* level = m_vurOzaLevel.Get();
    const engine::Vector3 direction = level ? level->GetSpawnDirection() : engine::Vector3::Zero();
    engine::Random& random = GetRuntime().GetRandom();
    // The scatter goes to both sides but only downwards, never up. The sum is not normalised, so
    // the push varies in strength too. The draws come from the generator that also makes the
    // batches, so adding or removing one shifts later results.
    const float side = random.Range(-SPAWN_DIRECTION_JITTER, SPAWN_DIRECTION_JITTER);
    const float down = random.Range(0.0f, SPAWN_DIRECTION_JITTER);
    return direction + engine::Vector3::Right() * side + engine::Vector3::Down() * down;
}

void SpawnableSpawner::ApplySpawnForce(engine::GameObject* object) const
{
    engine::Rigidbody2D* body = object ? object->GetComponent<engine::Rigidbody2D>() : nullptr;
    if (body == nullptr)
    {
        return;
    }
    const engine::Vector3 direction = GetSpawnDirection();
    body->SetVelocity({0.0f, 0.0f});
    body->SetAngularVelocity(0.0f);
    body->AddForce({direction.x * SPAWN_FORCE, direction.y * SPAWN_FORCE});
}

bool SpawnableSpawner::TryMoveGameObjectToPlayArea(engine::GameObject& object)
{
    ILevelRoot* level = m_vurOzaLevel.Get();
    if (level == nullptr)
    {
        return false;
    }
    const ILevelCamera* camera = level->GetLevelCamera();
    if (camera == nullptr || !camera->IsPreviewCompleted() || !level->IsGameObjectOutOfBounds(object, false))
    {
        return false;
    }
    if (!level->IsGameObjectOutOfBounds(object, true))
    {
        ++m_fellOut;
    }
    object.GetTransform().SetPosition(GetSpawnPosition());
    ApplySpawnForce(&object);
    return true;
}

float SpawnableSpawner::GetLowestSpawnablePosition()
{
    // Bodies in the world move only with the world, so a resting board answers without a walk.
    const std::uint64_t worldChanges = GetRuntime().GetServer<engine::Physics2D>().GetWorldChanges();
    if (m_lowestFound.valid && m_lowestFound.worldChanges == worldChanges && m_lowestFound.listVersion == m_listVersion)
    {
        return m_lowestFound.lowest;
    }
    // The answer starts at 0 and only goes down: heights 3 and 5 give 0, heights -2 and 4 give -2,
    // and an empty list gives 0.
    float lowest = 0.0f;
    // The result may be reused only if the two change counters cover everything that went into it;
    // a null entry, a pre-placed object or a body outside the world can change the answer without
    // moving either.
    bool keep = true;
    for (const engine::Ref<Spawnable>& entry : m_spawnables)
    {
        Spawnable* spawnable = entry.Get();
        if (spawnable == nullptr)
        {
            keep = false;
            continue;
        }
        if (spawnable->IsPrePlaced())
        {
            keep = false;
            RevealIfInView(*spawnable);
            continue;
        }
        const engine::Rigidbody2D* body = spawnable->RigidBody2D();
        keep = keep && body != nullptr && body->IsInWorld();
        lowest = std::min(lowest, body ? body->GetPosition().y : spawnable->GetTransform().GetPosition().y);
    }
    m_lowestFound = {keep, worldChanges, m_listVersion, lowest};
    return lowest;
}

void SpawnableSpawner::RevealIfInView(Spawnable& spawnable)
{
    const LevelObject* levelObject = spawnable.GetComponent<LevelObject>();
    if (levelObject != nullptr && levelObject->IsVisibleOnPlayArea())
    {
        spawnable.SetPrePlaced(false);
    }
}

void SpawnableSpawner::RevealPrePlacedInView()
{
    // Remembers only that a full pass found none. An object must therefore be marked as pre-placed
    // before it is listed; marking it later leaves the version alone, and it would be passed over.
    if (m_noPrePlacedAt == m_listVersion)
    {
        return;
    }
    bool any = false;
    for (const engine::Ref<Spawnable>& entry : m_spawnables)
    {
        Spawnable* spawnable = entry.Get();
        if (spawnable != nullptr && spawnable->IsPrePlaced())
        {
            any = true;
            RevealIfInView(*spawnable);
        }
    }
    if (!any)
    {
        m_noPrePlacedAt = m_listVersion;
    }
}

void SpawnableSpawner::OnUpdate()
{
    SpawnDefinitions* rules = SpawnRules();
    if (rules == nullptr)
    {
        return;
    }
    // Objects destroyed without DestroySpawnable (a cleared level) leave null entries behind.
    m_listVersion +=
        std::erase_if(m_spawnables, [](const engine::Ref<Spawnable>& entry) { return entry.Get() == nullptr; });
    // m_spawning keeps a second batch from being made while units are still on their way: with a
    // total of 60, 50 on the board and 4 of 10 units in, the count of 54 would call for 6 more,
    // and the board would end at 66.
    if (GetRuntime().GetTime().GameTime() >= m_nextSpawnTime &&
        static_cast<int>(m_spawnables.size()) < rules->Data().totalAmount && !m_spawning)
    {
        SpawnNewBatch();
    }

    ILevelRoot* level = m_vurOzaLevel.Get();
    const ILevelCamera* camera = level ? level->GetLevelCamera() : nullptr;
    // Nothing is brought back before the preview ends; the camera is asked once, not per object.
    if (camera == nullptr || camera->IsCameraMoving() || !camera->IsPreviewCompleted())
    {
        return;
    }
    // The limits hold for the frame, so they are asked for once. A sleeping body found inside that has
    // not moved since stays inside while the limits do; the awake ones move every step and are looked at.
    const PlayAreaBounds bounds = level->GetBounds();
    // The newest objects are looked at first, and the walk ends after one move, so at most one
    // object comes back per frame.
    for (auto it = m_spawnables.rbegin(); it != m_spawnables.rend(); ++it)
    {
        Spawnable* spawnable = it->Get();
        if (spawnable == nullptr)
        {
            continue;
        }
        const engine::Rigidbody2D* body = spawnable->RigidBody2D();
        // Rising objects are left alone, as they may still come back in by themselves. The negated
        // test also skips a velocity that is not a number.
        if (body == nullptr || !(body->GetVelocity().y <= 0.0f))
        {
            continue;
        }
        const engine::Transform& transform = spawnable->GetTransform();
        InsideBoundsMark& mark = spawnable->BoundsMark();
        const bool resting = !body->IsAwake();
        if (resting && mark.StillInside(bounds.version, transform))
        {
            continue;
        }
        if (!bounds.IsOutside(transform.GetPosition().y, false))
        {
            if (resting)
            {
                mark.Inside(bounds.version, transform);
            }
        }
        else if (TryMoveGameObjectToPlayArea(spawnable->GetGameObject()))
        {
            return;
        }
    }
}

} // namespace VurOzaCore
