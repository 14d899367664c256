#pragma once

#include <random>
#include <vector>

#include "engine/render/Painter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine
{

/// A burst of particles at a time of the system's cycle. Its count is a constant, or a range of two
/// constants from which the cycle draws a count.
struct ParticleBurst
{
    float time = 0.0f;
    /// The count's upper constant, rounded to the nearest whole particle when emitted.
    float count = 0.0f;
    /// The count's lower constant; negative for a count of one constant.
    float countMin = -1.0f;

    /// The upper constant as a number of particles.
    int MaxCount() const;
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
    /// The size a particle has at the end of its life, as a factor of its start size.
    float endSizeFactor = 1.0f;
    /// Added to each particle's velocity at emission (the speed points outwards in a random direction).
    Vector3 startVelocity;
    Color startColor = Color::White();
    /// The colour a particle fades to by the end of its life (multiplied with its start colour).
    Color endColor = Color::White();
    /// Multiplies the world's downward gravity of 9.81 units per second squared.
    float gravityModifier = 0.0f;
    int maxParticles = 1000;
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
};

/// Emits, moves and draws simple particles in world space on scaled time: colour and size blend from
/// their start to their end values over each particle's life. All particles of a system go to the
/// backend as one batch. The random sequence is seeded per system, so runs repeat.
class ParticleSystem : public Renderer
{
public:
    ParticleSettings& GetSettings() { return m_settings; }
    const ParticleSettings& GetSettings() const { return m_settings; }
    /// The picture of each particle (a circle when none is set).
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_sprite = std::move(sprite); }
    void SetRandomSeed(unsigned seed) { m_random.seed(seed); }

    /// Starts (or resumes) emitting from the start of the cycle, with the systems below it too.
    void Play(bool withChildren = true);
    /// Stops emitting; with clear the live particles vanish too; withChildren the systems below too.
    void Stop(bool clear = false, bool withChildren = true);
    /// Removes the live particles.
    void Clear() { m_particles.clear(); }
    /// Emits count particles now, playing or not (limited by maxParticles).
    void Emit(int count);
    bool IsPlaying() const { return m_playing; }
    /// Playing, or particles still alive, here or (withChildren) in an active system below it.
    bool IsAlive(bool withChildren = true) const;
    int GetParticleCount() const { return static_cast<int>(m_particles.size()); }

    void Awake() override;
    void Update() override;
    void Render(Painter& painter, const Matrix4x4& worldToScreen) override;

private:
    /// A particle moves on its closed-form path from its emission (origin, velocity, the gravity), so
    /// a frame touches no particle unless the earliest death has come.
    struct Particle
    {
        Vector3 origin;
        Vector3 velocity;
        double birth = 0.0;
        float lifetime = 1.0f;
        float size = 1.0f;
    };

    /// This system and the active ones below it.
    std::vector<ParticleSystem*> Tree() const;
    void Advance(float dt);
    /// Removes the particles whose life is over at the system's time.
    void RemoveDead();
    void EmitOverInterval(float from, float to);

    ParticleSettings m_settings;
    std::shared_ptr<Sprite> m_sprite;
    std::vector<Particle> m_particles;
    std::vector<ParticleQuad> m_batch;
    std::minstd_rand m_random{1u};
    bool m_playing = false;
    float m_cycleTime = 0.0f;
    /// Seconds the system has advanced, the clock of the particles' births.
    double m_time = 0.0;
    /// The earliest death among the live particles.
    double m_nextDeath = 0.0;
};

} // namespace engine
