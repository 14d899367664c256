#include "board/services/ParticleManager.h"

#include "framework/kernel/Debug.h"

namespace VurOzaCore
{

void ParticleManager::EmitParticles(const engine::Template* particles, engine::Vector3 /*worldPosition*/)
{
    if (particles == nullptr)
    {
        Vantu::Debug::LogWarning("Trying to instantiate null particles!");
        return;
    }
    ++m_emitted[particles->name];
    ++m_emittedCount;
}

} // namespace VurOzaCore
