#pragma once

#include <span>
#include <vector>

#include "engine/render/ParticleSystem.h"

namespace Vantu
{

/// Pausing a particle system's emission and putting it back later.
class ParticleUtils
{
public:
    /// What StopEmission took away from a system.
    struct EmissionSettings
    {
        float rateOverTime = 0.0f;
        std::vector<engine::ParticleBurst> bursts;
    };

    /// Records the rate and a copy of the bursts, then sets the rate to 0 and the bursts to none.
    static EmissionSettings StopEmission(engine::ParticleSystem& ps);
    /// StopEmission on each system (null entries give an empty record), in the same order.
    static std::vector<EmissionSettings> StopEmission(std::span<engine::ParticleSystem* const> particleSystems);
    /// Puts the record's rate and bursts back.
    static void RestoreEmission(engine::ParticleSystem& ps, const EmissionSettings& settings);
    /// RestoreEmission pairwise by index; systems past the records' end, and null ones, are left alone.
    static void RestoreEmission(std::span<engine::ParticleSystem* const> particleSystems,
                                std::span<const EmissionSettings> settings);
};

} // namespace Vantu
