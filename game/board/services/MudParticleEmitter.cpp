/*
 * Emits mud particles in batches from one shared particle system, which is moved to a randomly
 * picked mud area before each batch. The system is created at start and the areas are gathered
 * when the level has loaded; until both exist, updates do nothing. The time between batches grows
 * as areas disappear.
 */
#include "board/services/MudParticleEmitter.h"

#include "board/objects/Jelly.h"
#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"
#include "framework/kernel/Debug.h"

namespace VurOzaCore
{

void MudParticleEmitter::OnStart()
{
    if (m_mudParticleSystemPrefab == nullptr)
    {
        Vantu::Debug::LogWarning("Mud particle system is disabled");
        // Without a prefab the update is not registered, so the emitter stays idle.
        return;
    }
    m_mudParticleSystem = engine::Ref<engine::GameObject>(&GetRuntime().Instantiate(*m_mudParticleSystemPrefab));
    RegisterUpdate();
}

void MudParticleEmitter::OnLevelLoaded()
{
    m_levelLoaded = true;
    // The list is rebuilt from the scene, so a repeated call leaves no duplicates. Areas created
    // later are not in it.
    m_mudObjects.clear();
    for (Mud* mud : GetRuntime().FindObjectsOfType<Mud>())
    {
        m_mudObjects.emplace_back(mud);
    }
}

engine::ParticleSystem* MudParticleEmitter::MudParticleSystem() const
{
    engine::GameObject* object = m_mudParticleSystem.Get();
    return object != nullptr ? object->GetComponent<engine::ParticleSystem>() : nullptr;
}

void MudParticleEmitter::OnUpdate()
{
    engine::ParticleSystem* system = MudParticleSystem();
    if (!m_levelLoaded || system == nullptr)
    {
        return;
    }
    const float now = GetRuntime().GetTime().GameTime();
    // A new batch is due when its time has come, or earlier once the particle count has dropped to
    // LOW_PARTICLES or below.
    if (now < m_nextParticleBatchTime && system->GetParticleCount() > LOW_PARTICLES)
    {
        return;
    }
    std::vector<Mud*> activeMuds;
    for (const engine::Ref<Mud>& mud : m_mudObjects)
    {
        // A destroyed area may have gone back to its pool: it counts only while it is in the scene.
        if (Mud* live = mud.Get(); live != nullptr && live->GetGameObject().ActiveInHierarchy())
        {
            activeMuds.push_back(live);
        }
    }
    // Leaving here also keeps the division below from having a zero divisor.
    if (activeMuds.empty())
    {
        return;
    }
    // With 10 areas listed and all active the gap is BATCH_GAP; with 5 left it is twice that, so
    // each remaining area gets batches about as often as before.
    m_nextParticleBatchTime =
        now + static_cast<float>(m_mudObjects.size()) / static_cast<float>(activeMuds.size()) * BATCH_GAP;
    Mud* picked =
        activeMuds[static_cast<std::size_t>(GetRuntime().GetRandom().Range(0, static_cast<int>(activeMuds.size())))];
    system->GetTransform().SetPosition(picked->GetTransform().GetPosition());
    system->Emit(BATCH_PARTICLES);
}

void MudParticleEmitter::OnDestroy()
{
    MonoBehaviour::OnDestroy();
    m_levelLoadedGameEventListener.StopListening();
    GetRuntime().Destroy(m_mudParticleSystem.Get());
}

} // namespace VurOzaCore
