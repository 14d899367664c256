#include "board/objects/NestedDestroyable.h"

#include "board/balls/Matchable.h"
#include "board/balls/Spawnable.h"
#include "board/balls/SpawnableSpawner.h"
#include "board/services/LevelObject.h"
#include "board/services/PrefabManager.h"
#include "engine/core/Runtime.h"
#include "framework/kernel/Debug.h"
#include "framework/pools/GameObjectPool.h"

namespace VurOzaCore
{
namespace
{
// A level file's counts multiply; beyond this the pools are not filled further.
constexpr std::size_t MAX_PREWARMED = 256;
} // namespace

void NestedDestroyable::OnStart()
{
    if (auto* levelObject = GetComponent<LevelObject>(); levelObject != nullptr && m_parentPrefabGuid.empty())
    {
        m_parentPrefabGuid = levelObject->Data().PrefabGuid();
    }
    m_collectionGuid = m_parentPrefabGuid;
    Destroyable::OnStart();
}

void NestedDestroyable::SetParentPrefabGuid(std::string guid)
{
    m_parentPrefabGuid = std::move(guid);
    m_collectionGuid = m_parentPrefabGuid;
}

engine::GameObject* NestedDestroyable::ReplaceRandomBall(ILevelRoot& level, const engine::Template& prefab)
{
    SpawnableSpawner* spawner = level.GetSpawner();
    if (spawner == nullptr)
    {
        return nullptr;
    }
    std::vector<Matchable*> balls;
    for (const engine::Ref<Spawnable>& entry : spawner->Spawnables())
    {
        if (auto* ball = dynamic_cast<Matchable*>(entry.Get()); ball != nullptr && !ball->Chained())
        {
            balls.push_back(ball);
        }
    }
    engine::Vector3 at = spawner->GetSpawnPosition();
    if (!balls.empty())
    {
        Matchable* ball =
            balls[static_cast<std::size_t>(GetRuntime().GetRandom().Range(0, static_cast<int>(balls.size())))];
        at = ball->GetTransform().GetPosition();
        spawner->DestroySpawnable(*ball);
    }
    engine::GameObject* piece = Vantu::GameObjectPool::New(prefab);
    if (piece == nullptr)
    {
        return nullptr;
    }
    piece->GetTransform().SetParent(level.GetPlayAreaRoot(), false);
    piece->GetTransform().SetPosition(at);
    piece->SetActive(true);
    if (auto* spawnable = piece->GetComponent<Spawnable>())
    {
        const PrefabManager* prefabs = level.GetPrefabManager();
        spawnable->SetPrefabGuid(prefabs ? prefabs->GetSpawnablePrefabGuid(&prefab) : std::string());
        spawner->AddLevelObjectSpawnable(*spawnable);
    }
    return piece;
}

void NestedDestroyable::DestroySelf()
{
    if (IsDestroyed())
    {
        return;
    }
    ILevelRoot* level = Level();
    for (int i = 0; i < nextObjectCount && level != nullptr && nextObjectPrefab != nullptr; ++i)
    {
        engine::GameObject* piece = ReplaceRandomBall(*level, *nextObjectPrefab);
        auto* destroyable = piece ? piece->GetComponent<Destroyable>() : nullptr;
        if (destroyable == nullptr)
        {
            continue;
        }
        destroyable->SetLevel(level);
        destroyable->LevelDataLoaded(*level);
        if (auto* nested = dynamic_cast<NestedDestroyable*>(destroyable))
        {
            nested->SetParentPrefabGuid(m_parentPrefabGuid);
        }
    }
    RaiseDestroyed(m_parentPrefabGuid, -1, false);
    m_callOnDestroyedEvent = false;
    Destroyable::DestroySelf();
}

NestedDestroyable::Form NestedDestroyable::FormOf(const engine::Template& prefab)
{
    engine::GameObject& sample = GetRuntime().Instantiate(prefab);
    Form form;
    if (const auto* nested = sample.GetComponent<NestedDestroyable>())
    {
        form = {nested->nextObjectPrefab, nested->nextObjectCount, nested->m_destroyParticles, true};
    }
    GetRuntime().DestroyImmediate(&sample);
    return form;
}

std::vector<const engine::Template*> NestedDestroyable::GetPrewarmedParticles(int /*index*/, int /*extraIndex*/)
{
    std::vector<const engine::Template*> particles{m_destroyParticles};
    for (const engine::Template* next = nextObjectPrefab; next != nullptr && particles.size() < MAX_PREWARMED;)
    {
        const Form form = FormOf(*next);
        if (!form.nested)
        {
            break;
        }
        particles.push_back(form.particles);
        next = form.next;
    }
    return particles;
}

std::vector<const engine::Template*> NestedDestroyable::GetPrewarmedObjects()
{
    std::vector<const engine::Template*> objects;
    std::size_t amount = 1;
    const engine::Template* next = nextObjectPrefab;
    int count = nextObjectCount;
    while (next != nullptr)
    {
        amount *= static_cast<std::size_t>(std::max(count, 0));
        if (objects.size() + amount > MAX_PREWARMED)
        {
            Vantu::Debug::LogWarning("NestedDestroyable: pre-warming capped at " + std::to_string(MAX_PREWARMED) +
                                     " objects for " + GetGameObject().GetName());
            amount = MAX_PREWARMED - objects.size();
        }
        objects.insert(objects.end(), amount, next);
        const Form form = FormOf(*next);
        if (!form.nested || objects.size() >= MAX_PREWARMED)
        {
            break;
        }
        next = form.next;
        count = form.count;
    }
    return objects;
}

int NestedDestroyable::GetRecursiveTargetAmount()
{
    int total = 1;
    int pieces = 1;
    const engine::Template* next = nextObjectPrefab;
    int count = nextObjectCount;
    for (int depth = 0; depth < MAX_TARGET_DEPTH && next != nullptr; ++depth)
    {
        pieces *= count;
        total += pieces;
        const Form form = FormOf(*next);
        if (!form.nested)
        {
            break;
        }
        next = form.next;
        count = form.count;
    }
    return total;
}

} // namespace VurOzaCore
