#pragma once

#include <random>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine
{

/// A burst of particles at a time of the system's cycle.
struct ParticleBurst
{
    float time = 0.0f;
    int count = 0;
};

/// What a particle system emits and how the particles move.
struct ParticleSettings
{
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 1.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::White();
    /// The colour a particle fades to by the end of its life (multiplied with its start colour).
    Color endColor = Color::White();
    /// Multiplies the world's downward gravity of 9.81 units per second squared.
    float gravityModifier = 0.0f;
    int maxParticles = 1000;
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
};

/// Emits, moves and draws simple particles in world space on scaled time. The random sequence is
/// seeded per system, so runs repeat.
class ParticleSystem : public Renderer
{
public:
    ParticleSettings& GetSettings() { return m_settings; }
    const ParticleSettings& GetSettings() const { return m_settings; }
    /// The picture of each particle (a circle when none is set).
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_sprite = std::move(sprite); }
    void SetRandomSeed(unsigned seed) { m_random.seed(seed); }

    /// Starts (or resumes) emitting from the start of the cycle.
    void Play();
    /// Stops emitting; with clear the live particles vanish too.
    void Stop(bool clear = false);
    /// Removes the live particles.
    void Clear() { m_particles.clear(); }
    /// Emits count particles now, playing or not (limited by maxParticles).
    void Emit(int count);
    bool IsPlaying() const { return m_playing; }
    /// Playing, or particles still alive.
    bool IsAlive() const { return m_playing || !m_particles.empty(); }
    int GetParticleCount() const { return static_cast<int>(m_particles.size()); }

    void Awake() override;
    void Update() override;
    void Render(Painter& painter, const Matrix4x4& worldToScreen) override;

private:
    struct Particle
    {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
    };

    void Advance(float dt);
    void EmitOverInterval(float from, float to);

    ParticleSettings m_settings;
    std::shared_ptr<Sprite> m_sprite;
    std::vector<Particle> m_particles;
    std::minstd_rand m_random{1u};
    bool m_playing = false;
    float m_cycleTime = 0.0f;
};

} // namespace engine
