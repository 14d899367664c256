/*
 * Simulates particles by recording only their birth state and computing position, size and colour
 * from their age when drawn. Update calls Advance, which moves the clock, drops the dead and then
 * emits for the elapsed part of the cycle; Render fills a batch for the painter. Births and
 * m_nextDeath are measured on m_time, while bursts and the steady rate follow m_cycleTime, which
 * restarts with each cycle.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/render/Painter.h"

namespace engine
{
namespace
{

constexpr float GRAVITY = 9.81f;
/// Emission directions are drawn from this many evenly spaced ones (a third of a degree apart):
/// a table look-up instead of a sine and cosine per particle.
constexpr int DIRECTIONS = 1024;

const std::array<Vector2, DIRECTIONS>& Directions()
{
    // Built once, on the first call, and shared by all systems. The half step centres each
    // direction in its slice of the circle, so none lies exactly on an axis.
    static const std::array<Vector2, DIRECTIONS> table = [] {
        std::array<Vector2, DIRECTIONS> directions{};
        for (int i = 0; i < DIRECTIONS; ++i)
        {
            const float a = 2.0f * Mathf::PI * (static_cast<float>(i) + 0.5f) / static_cast<float>(DIRECTIONS);
            directions[static_cast<std::size_t>(i)] = {std::cos(a), std::sin(a)};
        }
        return directions;
    }();
    return table;
}

} // namespace

int ParticleBurst::MaxCount() const
{
    // Rounds halves away from zero, so 2.5 gives 3; a negative count gives 0.
    return std::max(0, static_cast<int>(std::lround(count)));
}

std::vector<ParticleSystem*> ParticleSystem::Tree() const
{
    std::vector<ParticleSystem*> tree = GetGameObject().GetComponentsInChildren<ParticleSystem>();
    // Disabled systems are dropped, this one included, so Play and Stop with children pass them
    // by.
    std::erase_if(tree, [](const ParticleSystem* system) { return !system->IsEnabled(); });
    return tree;
}

bool ParticleSystem::IsAlive(bool withChildren) const
{
    if (m_playing || !m_particles.empty())
    {
        return true;
    }
    if (!withChildren)
    {
        return false;
    }
    const std::vector<ParticleSystem*> tree = Tree();
    // Asking with false keeps each system to its own state; the tree already holds the
    // descendants.
    return std::any_of(tree.begin(), tree.end(), [](const ParticleSystem* system) { return system->IsAlive(false); });
}

void ParticleSystem::Awake()
{
    if (m_settings.playOnAwake)
    {
        Play();
    }
}

void ParticleSystem::Play(bool withChildren)
{
    for (ParticleSystem* system : withChildren ? Tree() : std::vector<ParticleSystem*>{this})
    {
        // A system already playing keeps its place in the cycle. For the others, the interval from
        // -1 to 0 fires the bursts at time 0 but adds nothing from the rate, which needs from >=
        // 0.
        if (!system->m_playing)
        {
            system->m_playing = true;
            system->m_cycleTime = 0.0f;
            system->EmitOverInterval(-1.0f, 0.0f);
        }
    }
}

void ParticleSystem::Stop(bool clear, bool withChildren)
{
    for (ParticleSystem* system : withChildren ? Tree() : std::vector<ParticleSystem*>{this})
    {
        system->m_playing = false;
        if (clear)
        {
            system->Clear();
        }
    }
}

void ParticleSystem::Emit(int count)
{
    std::uniform_int_distribution<std::size_t> direction(0, DIRECTIONS - 1);
    const std::array<Vector2, DIRECTIONS>& directions = Directions();
    const Vector3 origin = GetTransform().GetPosition();
    for (int i = 0; i < count && GetParticleCount() < m_settings.maxParticles; ++i)
    {
        const Vector2 d = directions[direction(m_random)];
        const Vector3 velocity = Vector3{d.x, d.y, 0.0f} * m_settings.startSpeed + m_settings.startVelocity;
        // A positive minimum keeps Render's division by the lifetime defined.
        const float lifetime = std::max(m_settings.startLifetime, 1e-4f);
        // With no live particles the stored death time is stale, so it is replaced instead of
        // compared.
        m_nextDeath = m_particles.empty() ? m_time + lifetime : std::min(m_nextDeath, m_time + lifetime);
        m_particles.push_back(Particle{origin, velocity, m_time, lifetime, m_settings.startSize});
    }
}

void ParticleSystem::EmitOverInterval(float from, float to)
{
    // Bursts fire when the cycle passes their time; (from, to] so a burst at 0 fires on Play.
    for (const ParticleBurst& burst : m_settings.bursts)
    {
        if (burst.time > from && burst.time <= to)
        {
            int count = burst.MaxCount();
            // A range is drawn from only when the lower constant is non-negative and below the
            // upper; otherwise the count stays fixed.
            if (burst.countMin >= 0.0f && burst.countMin < burst.count)
            {
                count = static_cast<int>(
                    std::lround(std::uniform_real_distribution<float>(burst.countMin, burst.count)(m_random)));
            }
            Emit(count);
        }
    }
    if (to > from && from >= 0.0f)
    {
        // Counted from the cycle's start, so rounding in the frame times never loses a particle.
        auto emittedBy = [this](float time) {
            // The difference of two running totals is emitted. At rate 10, going from 0.25 to 0.35
            // gives floor(3.501) - floor(2.501) = 1; the small addition counts a total such as
            // 2.9999 as 3.
            return static_cast<int>(std::floor(m_settings.rateOverTime * time + 1e-3f));
        };
        Emit(emittedBy(to) - emittedBy(from));
    }
}

void ParticleSystem::Advance(float dt)
{
    if (m_particles.empty() && !m_playing)
    {
        return;
    }
    m_time += dt;
    if (m_particles.empty())
    {
        // A fresh clock keeps the births precise however long the system lives.
        m_time = 0.0;
    }
    else if (m_time >= m_nextDeath)
    {
        // Removing the dead before emission frees room under maxParticles for this step's births.
        RemoveDead();
    }
    if (!m_playing)
    {
        return;
    }
    // A zero duration would make each step zero, and the loop below would never use up the
    // remaining time.
    const float duration = std::max(m_settings.duration, 1e-3f);
    float remaining = dt;
    while (remaining > 0.0f && m_playing)
    {
        // Cuts the frame at cycle ends. With a duration of 1, a cycle time of 0.9 and dt = 0.3, it
        // emits for 0.1, wraps and emits for 0.2; a system that doesn't loop stops at the wrap.
        const float step = std::min(remaining, duration - m_cycleTime);
        EmitOverInterval(m_cycleTime, m_cycleTime + step);
        m_cycleTime += step;
        remaining -= step;
        if (m_cycleTime >= duration)
        {
            m_playing = m_settings.loop;
            m_cycleTime = 0.0f;
            if (m_playing)
            {
                EmitOverInterval(-1.0f, 0.0f);
            }
        }
    }
}

void ParticleSystem::RemoveDead()
{
    std::erase_if(m_particles, [this](const Particle& p) { return m_time - p.birth >= p.lifetime; });
    // Infinity is the neutral start for the minimum.
    m_nextDeath = std::numeric_limits<double>::infinity();
    for (const Particle& p : m_particles)
    {
        m_nextDeath = std::min(m_nextDeath, p.birth + p.lifetime);
    }
}

void ParticleSystem::Update()
{
    Advance(GetRuntime().GetTime().DeltaTime());
}

void ParticleSystem::Render(Painter& painter, const Matrix4x4& worldToScreen)
{
    const Color tint = GetMaterialTint();
    m_batch.clear();
    // Half the acceleration, so that fall * age * age is the drop: with a modifier of 1, a
    // particle aged 2 seconds is 19.62 units lower.
    const float fall = 0.5f * GRAVITY * m_settings.gravityModifier;
    for (const Particle& p : m_particles)
    {
        const float age = static_cast<float>(m_time - p.birth);
        const float t = age / p.lifetime;
        const Vector3 position = p.origin + p.velocity * age - Vector3{0.0f, fall * age * age, 0.0f};
        const Color color = Color::Lerp(m_settings.startColor, m_settings.startColor * m_settings.endColor, t) * tint;
        m_batch.push_back({position, p.size * Mathf::Lerp(1.0f, m_settings.endSizeFactor, t), color});
    }
    painter.DrawParticles(m_batch, m_sprite.get(), worldToScreen);
}

} // namespace engine
