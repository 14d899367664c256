#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "framework/events/GameEventListener.h"
#include "framework/kernel/MonoBehaviour.h"

namespace engine
{
class ParticleSystem;
}

namespace VurOzaCore
{

class Mud;

/// Drips from the level's mud areas: one particle system moved to a mud area picked at random, two
/// particles a batch. A batch comes every BATCH_GAP seconds of game time while every area stands,
/// the gap widening in proportion as areas are destroyed, and in every frame while the system holds
/// LOW_PARTICLES or fewer.
class MudParticleEmitter : public Vantu::MonoBehaviour
{
public:
    static constexpr float BATCH_GAP = 0.15f;
    static constexpr int BATCH_PARTICLES = 2;
    static constexpr int LOW_PARTICLES = 4;

    // Wired by content: the drip template (a particle system on its root) and the level-loaded
    // channel, whose response content points at OnLevelLoaded.
    const engine::Template* m_mudParticleSystemPrefab = nullptr;
    Vantu::GameEventListener m_levelLoadedGameEventListener;

    /// Lists every active mud area of the scene; until then no batch comes.
    void OnLevelLoaded();
    /// The drip system, null without a template.
    engine::ParticleSystem* MudParticleSystem() const;
    /// The game time from which the next regular batch may come.
    float NextParticleBatchTime() const { return m_nextParticleBatchTime; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::GameObject> m_mudParticleSystem;
    std::vector<engine::Ref<Mud>> m_mudObjects;
    bool m_levelLoaded = false;
    float m_nextParticleBatchTime = 0.0f;
};

} // namespace VurOzaCore
