/*
 * Plays particle bursts on request and clears away instances whose effect has ended. A burst
 * request is queued with its place; OnLateUpdate hands the queue to ProcessParticleQueue, which
 * moves the template's pooled instance from place to place and emits there. An unpooled instance
 * goes into a separate list instead, which OnUpdate sweeps on a timer. Both lists hold references
 * that can turn null when an instance is destroyed elsewhere, so the pool lookup and the sweep
 * test for that. OnDestroy destroys what both still hold.
 */
#include "board/services/ParticleManager.h"

#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"
#include "framework/kernel/Debug.h"

namespace VurOzaCore
{
namespace
{

constexpr const char* NULL_PARTICLES = "Trying to instantiate null particles!";

} // namespace

void ParticleManager::OnAwake()
{
    RegisterUpdate();
    RegisterLateUpdate();
}

void ParticleManager::EmitParticles(const engine::Template* particles, engine::Vector3 worldPosition)
{
    if (particles == nullptr)
    {
        Vantu::Debug::LogWarning(NULL_PARTICLES);
        return;
    }
    // Counted per request, before anything plays, so the totals include a burst whose instance is
    // gone by the end of the frame.
    ++m_emitted[particles->name];
    ++m_emittedCount;
    // Null covers both a template not seen before and a pooled instance destroyed since; in the
    // second case the assignment replaces the dead reference under the same key.
    if (GetPooledParticleSystem(particles) == nullptr)
    {
        m_pooledParticles[particles] =
            engine::Ref<engine::GameObject>(InstantiateParticles(particles, worldPosition, true));
    }
    m_particleEmitQueue.push_back({particles, worldPosition});
}

engine::GameObject* ParticleManager::InstantiateParticles(const engine::Template* particles,
                                                          engine::Vector3 worldPosition, bool pooled)
{
    if (particles == nullptr)
    {
        Vantu::Debug::LogWarning(NULL_PARTICLES);
        return nullptr;
    }
    // The offset is added to z alone: a request at (2, 3, 0) builds the instance at (2, 3, -1).
    engine::GameObject& instance = GetRuntime().Instantiate(
        *particles, nullptr, worldPosition + engine::Vector3(0.0f, 0.0f, FRONT_OFFSET), engine::Quaternion::Identity());
    // A pooled instance stays off the sweep list, since it must outlive its particles to serve the
    // next request.
    if (!pooled)
    {
        m_liveParticles.emplace_back(&instance);
    }
    return &instance;
}

engine::GameObject* ParticleManager::GetPooledParticleSystem(const engine::Template* particles) const
{
    auto it = m_pooledParticles.find(particles);
    return it == m_pooledParticles.end() ? nullptr : it->second.Get();
}

void ParticleManager::EmitBursts(engine::ParticleSystem& system)
{
    for (const engine::ParticleBurst& burst : system.GetSettings().bursts)
    {
        system.Emit(burst.MaxCount());
    }
}

void ParticleManager::ProcessParticleQueue(const std::vector<ParticleQueueItem>& items)
{
    for (const ParticleQueueItem& item : items)
    {
        // Several requests for one template share this instance, so they are served in queue
        // order, each moving it before emitting.
        engine::GameObject* instance = GetPooledParticleSystem(item.particleSystem);
        if (instance == nullptr)
        {
            continue;
        }
        // Each system of the tree once, the root first; the root stands at the place as requested.
        for (engine::ParticleSystem* system : instance->GetComponentsInChildren<engine::ParticleSystem>())
        {
            instance->GetTransform().SetPosition(item.particlePosition);
            if (system->IsEnabled())
            {
                EmitBursts(*system);
            }
        }
    }
}

void ParticleManager::OnLateUpdate()
{
    if (m_particleEmitQueue.empty())
    {
        return;
    }
    // A request made while the copy is processed waits for the next frame's end.
    const std::vector<ParticleQueueItem> items = std::move(m_particleEmitQueue);
    m_particleEmitQueue.clear();
    ProcessParticleQueue(items);
}

void ParticleManager::OnUpdate()
{
    m_timer += GetRuntime().GetTime().DeltaTime();
    if (m_timer <= CHECK_FREQUENCY)
    {
        return;
    }
    // Walks backwards because erasing entry i shifts only the entries after it, which have already
    // been visited.
    for (std::size_t i = m_liveParticles.size(); i-- > 0;)
    {
        engine::GameObject* instance = m_liveParticles[i].Get();
        const engine::ParticleSystem* system =
            instance != nullptr ? instance->GetComponent<engine::ParticleSystem>() : nullptr;
        // An instance without a particle system of its own counts as died out and goes at the
        // first sweep.
        if (instance != nullptr && system != nullptr && system->IsAlive())
        {
            continue;
        }
        if (instance != nullptr)
        {
            GetRuntime().Destroy(instance);
        }
        m_liveParticles.erase(m_liveParticles.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Reduced by the period, so that the sweeps keep their rhythm whatever the frame times.
    m_timer -= CHECK_FREQUENCY;
}

void ParticleManager::OnDestroy()
{
    MonoBehaviour::OnDestroy();
    for (const engine::Ref<engine::GameObject>& instance : m_liveParticles)
    {
        GetRuntime().Destroy(instance.Get());
    }
    for (const auto& [particles, instance] : m_pooledParticles)
    {
        GetRuntime().Destroy(instance.Get());
    }
    m_liveParticles.clear();
    m_pooledParticles.clear();
    m_particleEmitQueue.clear();
}

} // namespace VurOzaCore
