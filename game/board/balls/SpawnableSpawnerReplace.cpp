/*
 * Turns one ball of the live list into an instance of a prefab, or brings the instance in at the
 * spawn point when no ball qualifies. GetRandomMatchable draws the ball from a snapshot of the
 * list, rated by GetNeighbourMatchableCount. ReplaceRandomMatchableWithPrefab then reads its
 * place, reports it for the goals, gives it back and builds the instance, in that order.
 */
#include <vector>

#include "board/ILevelRoot.h"
#include "board/balls/Matchable.h"
#include "board/balls/SpawnableSpawner.h"
#include "board/boosters/BoosterManager.h"
#include "engine/core/Runtime.h"
#include "framework/kernel/Debug.h"
#include "framework/pools/GameObjectPool.h"

namespace VurOzaCore
{

Matchable* SpawnableSpawner::GetRandomMatchable()
{
    std::vector<Matchable*> candidates;
    for (const engine::Ref<Spawnable>& entry : m_spawnables)
    {
        if (auto* ball = dynamic_cast<Matchable*>(entry.Get()))
        {
            candidates.push_back(ball);
        }
    }
    const int n = static_cast<int>(candidates.size());
    if (n == 0)
    {
        return nullptr;
    }
    // Each bar draws a fresh start. With n = 5 and start = 3 the steps visit 4, 0, 1, 2. A single
    // ball leaves the inner loop without a step, so the answer is null.
    engine::Random& random = GetRuntime().GetRandom();
    for (int threshold = NEIGHBOUR_THRESHOLD; threshold >= 0; --threshold)
    {
        const int start = random.Range(0, n);
        for (int step = 1; step < n; ++step)
        {
            Matchable* candidate = candidates[static_cast<std::size_t>((start + step) % n)];
            if (GetNeighbourMatchableCount(*candidate, candidates) > threshold)
            {
                return candidate;
            }
        }
    }
    return nullptr;
}

// Measures in the plane, leaving z out, and compares squares to save the root: the bar is 0.75 *
// 0.75 = 0.5625, so an offset of (0.6, 0.4) counts with 0.52 and (0.6, 0.5) does not with 0.61.
// Local positions compare properly just for balls under the same parent.
int SpawnableSpawner::GetNeighbourMatchableCount(const Matchable& matchable, const std::vector<Matchable*>& matchables)
{
    const engine::Vector3 at = matchable.GetTransform().GetLocalPosition();
    int count = 0;
    for (const Matchable* other : matchables)
    {
        if (other == nullptr || other == &matchable || other->Chained())
        {
            continue;
        }
        const engine::Vector3 d = other->GetTransform().GetLocalPosition() - at;
        if (d.x * d.x + d.y * d.y < NEIGHBOUR_DISTANCE * NEIGHBOUR_DISTANCE)
        {
            ++count;
        }
    }
    return count;
}

engine::GameObject* SpawnableSpawner::ReplaceRandomMatchableWithPrefab(const engine::Template& prefab)
{
    ILevelRoot* level = m_vurOzaLevel.Get();
    Matchable* ball = GetRandomMatchable();
    if (ball == nullptr || level == nullptr)
    {
        return InstantiatePrefabAtSpawnPosition(prefab);
    }
    // Read before the ball goes back to its pool, since the instance must appear where the ball
    // lay.
    const engine::Vector3 at = ball->GetTransform().GetLocalPosition();
    // Comes before DestroySpawnable because the event carries the ball's colour index, position
    // and object.
    SendSingleMatchableMatchEventForCollection(*ball);
    DestroySpawnable(*ball);
    engine::GameObject* object = level->InstantiatePrefabToLevel(&prefab, at);
    if (object != nullptr)
    {
        object->GetTransform().SetParent(level->GetPlayAreaRoot(), true);
    }
    return object;
}

engine::GameObject* SpawnableSpawner::InstantiatePrefabAtSpawnPosition(const engine::Template& prefab)
{
    ILevelRoot* level = m_vurOzaLevel.Get();
    if (level == nullptr)
    {
        return nullptr;
    }
    engine::GameObject* object = Vantu::GameObjectPool::New(prefab);
    if (object == nullptr)
    {
        return nullptr;
    }
    level->AddVelocityLimiter(*object);
    object->GetTransform().SetParent(level->GetPlayAreaRoot(), false);
    object->GetTransform().SetPosition(GetSpawnPosition());
    object->SetActive(true);
    ApplySpawnForce(object);
    // An object the level refuses goes back to its pool, so the caller gets either a registered
    // object or null.
    if (!level->InitializeLevelObject(&prefab, *object))
    {
        Vantu::Debug::LogError("[SpawnableSpawner] " + object->GetName() +
                               " has no LevelObject and cannot join the level; it is left out");
        Vantu::GameObjectPool::Dispose(object);
        return nullptr;
    }
    return object;
}

void SpawnableSpawner::SendSingleMatchableMatchEventForCollection(Matchable& matchable)
{
    BoosterManager* boosters = GetTransform().GetRoot().GetGameObject().GetComponentInChildren<BoosterManager>();
    if (boosters == nullptr)
    {
        return;
    }
    const int colours = MatchableColorCount();
    // One slot per colour of the table: with 4 colours and index 2 the amounts are 0, 0, 1, 0. An
    // index outside the table leaves every slot at 0, and the event is still sent.
    std::vector<int> amounts(static_cast<std::size_t>(colours), 0);
    std::vector<std::vector<engine::Ref<engine::GameObject>>> objects(static_cast<std::size_t>(colours));
    const int index = matchable.Index();
    if (index >= 0 && index < colours)
    {
        amounts[static_cast<std::size_t>(index)] = 1;
        objects[static_cast<std::size_t>(index)].emplace_back(&matchable.GetGameObject());
    }
    boosters->SendCustomBlastEvent(std::move(amounts), matchable.GetTransform().GetPosition(), std::move(objects));
}

} // namespace VurOzaCore
