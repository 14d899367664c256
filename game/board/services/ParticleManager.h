#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Vector3.h"
#include "framework/kernel/MonoBehaviour.h"

namespace engine
{
class ParticleSystem;
}

namespace VurOzaCore
{

/// The level's particle service. Bursts are the common case: one pooled instance per template,
/// made on the template's first request one unit in front of it, then moved to each request's place
/// at the end of the frame, where each particle system of its tree emits its bursts once. Live
/// instances are made on request; unpooled ones are destroyed once they have died out (swept once a
/// second). Everything it made goes with it. The bursts asked for are counted per template name.
class ParticleManager : public Vantu::MonoBehaviour
{
public:
    /// The period of the sweep of unpooled instances, in seconds of game time.
    static constexpr float CHECK_FREQUENCY = 1.0f;
    /// How far in front of the requested place (towards the camera) a new instance is made.
    static constexpr float FRONT_OFFSET = -1.0f;

    /// One burst asked for in this frame: the template and where, as requested.
    struct ParticleQueueItem
    {
        const engine::Template* particleSystem = nullptr;
        engine::Vector3 particlePosition;
    };

    /// Asks for one burst of the template at a world position, played at the end of the frame; a
    /// null template logs the warning "Trying to instantiate null particles!" and queues nothing.
    void EmitParticles(const engine::Template* particles, engine::Vector3 worldPosition);
    /// Makes an instance now, one unit in front of worldPosition, under this service; the caller
    /// plays and moves it. Unpooled instances are destroyed once they have died out. A null template
    /// logs the same warning and answers null.
    engine::GameObject* InstantiateParticles(const engine::Template* particles, engine::Vector3 worldPosition,
                                             bool pooled);
    /// The pooled instance of the template, or null when there is none or it was destroyed.
    engine::GameObject* GetPooledParticleSystem(const engine::Template* particles) const;
    /// Emits each burst of the system's list once, its count's upper constant rounded.
    static void EmitBursts(engine::ParticleSystem& system);

    /// Bursts asked for so far, by template name.
    const std::map<std::string, int>& EmittedBursts() const { return m_emitted; }
    int EmittedCount() const { return m_emittedCount; }
    /// Unpooled instances not swept yet.
    int LiveInstanceCount() const { return static_cast<int>(m_liveParticles.size()); }

protected:
    void OnAwake() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    void ProcessParticleQueue(const std::vector<ParticleQueueItem>& items);

    std::vector<engine::Ref<engine::GameObject>> m_liveParticles;
    /// Keyed by the template itself, so that two templates of one name never share an instance.
    std::unordered_map<const engine::Template*, engine::Ref<engine::GameObject>> m_pooledParticles;
    std::vector<ParticleQueueItem> m_particleEmitQueue;
    float m_timer = 0.0f;
    std::map<std::string, int> m_emitted;
    int m_emittedCount = 0;
};

} // namespace VurOzaCore
