/*
 * Fills the object pool and runs particle effects once at level start, so that play finds
 * instances ready. OnLevelStart gathers a Plan from the placed level objects, the spawn rules and
 * the base ball; CreatePrewarmed then works through the static lists and that plan a frame later.
 * An object is listed once per instance wanted, whereas the plan holds each particle effect once.
 * Everything taken is held until the end of the frame and then returned to the pool.
 */
#include "level/runtime/PreWarmer.h"

#include <algorithm>
#include <utility>

#include "board/IPreWarmable.h"
#include "board/balls/MatchManager.h"
#include "board/balls/SpawnDefinitions.h"
#include "board/services/LevelObject.h"
#include "board/services/ParticleManager.h"
#include "board/services/PrefabManager.h"
#include "engine/core/Runtime.h"
#include "framework/kernel/Debug.h"
#include "framework/pools/GameObjectPool.h"
#include "level/runtime/VurOzaLevel.h"

namespace VurOzaCore
{

namespace
{

void AddUnique(std::vector<const engine::Template*>& list, const std::vector<const engine::Template*>& added)
{
    for (const engine::Template* particles : added)
    {
        // The list keeps its first-seen order and takes no nulls, so an effect shared by many
        // objects is emitted once for the plan.
        if (particles != nullptr && std::find(list.begin(), list.end(), particles) == list.end())
        {
            list.push_back(particles);
        }
    }
}

void Append(std::vector<const engine::Template*>& list, const std::vector<const engine::Template*>& added)
{
    // Duplicates stay, because each entry stands for one instance to take. Nulls may pass through;
    // Take skips them.
    list.insert(list.end(), added.begin(), added.end());
}

/// How many of a rule's objects the level may hold at once: its larger bound, else a tenth of the
/// board (rounded up).
int PrewarmCount(int minTotalCount, int maxTotalCount, int totalAmount)
{
    // Bounds of 2 and 5 give 5. With both at 0 and a board of 95, (95 + 9) / 10 gives 10.
    const int bound = std::max(minTotalCount, maxTotalCount);
    return bound != 0 ? bound : (totalAmount + 9) / 10;
}

} // namespace

PreWarmer::TemplateProbe::TemplateProbe(engine::Runtime& runtime)
    : m_runtime(runtime), m_holder(runtime.CreateGameObject("PreWarmProbe"))
{
    // Nothing built under an inactive holder wakes up.
    m_holder.SetActive(false);
}

PreWarmer::TemplateProbe::~TemplateProbe()
{
    // This also destroys the instances built under the holder, so pointers returned by Find end
    // here.
    m_runtime.DestroyImmediate(&m_holder);
}

const IPreWarmable* PreWarmer::TemplateProbe::Find(const engine::Template* prefab)
{
    if (prefab == nullptr)
    {
        return nullptr;
    }
    // The interface lives on a component, so a real instance is built to ask it. Each call builds
    // another one, and the result is valid only while the probe exists.
    return m_runtime.Instantiate(*prefab, &m_holder.GetTransform()).GetComponent<IPreWarmable>();
}

void PreWarmer::OnEnable()
{
    m_beforeLevelStartListener.StartListening(*this);
}

void PreWarmer::OnDisable()
{
    m_beforeLevelStartListener.StopListening();
}

void PreWarmer::OnLevelStart()
{
    StartCoroutine(CreatePrewarmed(FindDynamicPrewarmables()));
}

PreWarmer::Plan PreWarmer::FindDynamicPrewarmables()
{
    Plan plan;
    VurOzaLevel* level = m_level.Get();
    if (level == nullptr)
    {
        Vantu::Debug::LogWarning("[PreWarmer] Could not get level reference!");
        return plan;
    }
    SpawnDefinitions* rules = level->GetSpawnDefinitions();
    // Stands in when there are no rules, so the objects already placed in the level can still be
    // planned.
    const SpawnDefinitionData noRules;
    const SpawnDefinitionData* spawnData = &noRules;
    if (rules == nullptr || !rules->HasData())
    {
        Vantu::Debug::LogWarning("[PreWarmer] Could not get SpawnDefinitions reference!");
    }
    else
    {
        spawnData = &rules->Data();
    }
    const int total = spawnData->totalAmount;

    for (const auto& [id, placed] : level->LevelObjectInstances())
    {
        if (placed)
        {
            if (const auto* prewarmable = placed->GetGameObject().GetComponent<IPreWarmable>())
            {
                Append(plan.objects, prewarmable->GetPrewarmedObjects());
                AddUnique(plan.particles, prewarmable->GetPrewarmedParticles(-1, -1));
            }
        }
    }

    TemplateProbe probe(GetRuntime());
    PrefabManager* prefabs = level->PrefabManagerRef();
    for (const SpawnableDefinition& rule : spawnData->spawnables)
    {
        const PrefabManager::PrefabInfo* info = prefabs != nullptr ? prefabs->GetPrefabByGuid(rule.spawnGuid) : nullptr;
        const IPreWarmable* prewarmable = info != nullptr ? probe.Find(info->PrefabReference()) : nullptr;
        if (prewarmable == nullptr)
        {
            continue;
        }
        // A count of 3 lists the rule's objects three times, while AddUnique keeps its particles
        // single.
        for (int i = PrewarmCount(rule.minTotalCount, rule.maxTotalCount, total); i > 0; --i)
        {
            Append(plan.objects, prewarmable->GetPrewarmedObjects());
            AddUnique(plan.particles, prewarmable->GetPrewarmedParticles(rule.additionalIndex, -1));
        }
    }

    const engine::Template* baseBall = prefabs != nullptr ? prefabs->GetMatchable() : nullptr;
    const IPreWarmable* ball = probe.Find(baseBall);
    if (baseBall == nullptr)
    {
        Vantu::Debug::LogWarning("[PreWarmer] Could not get PrefabManager reference!");
    }
    if (ball != nullptr)
    {
        for (int i = 0; i < total; ++i)
        {
            Append(plan.objects, ball->GetPrewarmedObjects());
            // The ball's own template goes in beside the objects it asks for, so a total of 80
            // plans 80 balls.
            plan.objects.push_back(baseBall);
        }
    }
    else
    {
        Vantu::Debug::LogWarning("[PreWarmer] Could not get matchable prefab reference!");
    }

    const MatchManager* matches = level->matchManager.Get();
    const engine::Template* flyer = matches != nullptr ? matches->m_magicMatchableFlightPrefab : nullptr;
    if (flyer == nullptr)
    {
        Vantu::Debug::LogWarning("[PreWarmer] Could not get MatchManager reference!");
    }
    for (const MatchableDefinition& rule : spawnData->matchables)
    {
        const int count = PrewarmCount(rule.minTotalCount, rule.maxTotalCount, total);
        if (rule.magic)
        {
            // Without a flight prefab this adds nulls, which Take passes over.
            plan.objects.insert(plan.objects.end(), static_cast<std::size_t>(count), flyer);
            AddUnique(plan.particles, {matches != nullptr ? matches->m_magicMatchableFlightEndParticle : nullptr});
        }
        if (ball != nullptr)
        {
            // The two flags combine into distinct values: 0 for neither, 1 for chained, 2 for
            // magic and 3 for both.
            const int extra = (rule.chained ? 1 : 0) + (rule.magic ? 2 : 0);
            AddUnique(plan.particles, ball->GetPrewarmedParticles(rule.matchIndex, extra));
        }
    }
    return plan;
}

// The plan is taken by value so that it lives in the coroutine's frame; a reference to the
// caller's temporary would dangle after the first wait.
engine::Routine PreWarmer::CreatePrewarmed(Plan plan)
{
    co_await engine::NextFrame{};
    // Shared by both Take calls, so the numbering runs on from the static objects to the planned
    // ones.
    int n = 0;
    std::vector<engine::Ref<engine::GameObject>> taken;
    Take(m_staticPreWarmObjects, n, taken);
    Emit(m_staticPreWarmParticles);
    Take(plan.objects, n, taken);
    Emit(plan.particles);
    // Returning happens only after everything is taken. Giving each instance back at once would
    // let the pool hand the same one out again instead of building up its stock.
    StartCoroutine(DisposeAtEndOfFrame(std::move(taken)));
}

void PreWarmer::Take(const std::vector<const engine::Template*>& templates, int& n,
                     std::vector<engine::Ref<engine::GameObject>>& taken)
{
    for (const engine::Template* prefab : templates)
    {
        if (prefab == nullptr)
        {
            continue;
        }
        ++n;
        if (engine::GameObject* instance = Vantu::GameObjectPool::New(*prefab))
        {
            // Each instance gets its own height, 1, 2, 3 and so on, so they don't all sit in one
            // spot.
            instance->GetTransform().SetPosition({0.0f, static_cast<float>(n), 0.0f});
            taken.emplace_back(instance);
        }
    }
}

void PreWarmer::Emit(const std::vector<const engine::Template*>& particles)
{
    // Without a level or its ParticleManager only the effects are skipped; objects are still
    // pooled.
    ParticleManager* emitter = m_level ? m_level->GetGameObject().GetComponent<ParticleManager>() : nullptr;
    if (emitter == nullptr)
    {
        return;
    }
    for (const engine::Template* system : particles)
    {
        if (system != nullptr)
        {
            emitter->EmitParticles(system, {PARTICLE_OFFSET_X, 0.0f, 0.0f});
        }
    }
}

engine::Routine PreWarmer::DisposeAtEndOfFrame(std::vector<engine::Ref<engine::GameObject>> instances)
{
    co_await engine::WaitForEndOfFrame{};
    for (const engine::Ref<engine::GameObject>& instance : instances)
    {
        // An instance may have been destroyed since it was taken, so each reference is tested
        // before it goes back.
        if (instance)
        {
            Vantu::GameObjectPool::Dispose(instance.Get());
        }
    }
}

} // namespace VurOzaCore
