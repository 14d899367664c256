#include "board/services/ParticleManager.h"

#include "engine/core/Runtime.h"
#include "framework/kernel/Debug.h"

namespace VurOzaCore
{

void ParticleManager::EmitParticles(const engine::Template* particles, engine::Vector3 worldPosition)
{
    if (particles == nullptr)
    {
        Vantu::Debug::LogWarning("Trying to instantiate null particles!");
        return;
    }
    ++m_emitted[particles->name];
    ++m_emittedCount;
    // The burst plays on its own and is gone once its particles have faded.
    engine::Runtime& runtime = GetRuntime();
    engine::GameObject& burst = runtime.Instantiate(*particles, nullptr, worldPosition, engine::Quaternion::Identity());
    runtime.Destroy(&burst, BURST_SECONDS);
}

} // namespace VurOzaCore
