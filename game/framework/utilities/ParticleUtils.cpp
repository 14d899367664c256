/*
 * Switches emission off by emptying the settings that GetSettings refers to, and hands the old
 * values to the caller, who must keep them for RestoreEmission. Stopping a system twice makes the
 * second record empty, so only the first one brings emission back.
 */
#include "framework/utilities/ParticleUtils.h"

#include <algorithm>

namespace Vantu
{

ParticleUtils::EmissionSettings ParticleUtils::StopEmission(engine::ParticleSystem& ps)
{
    engine::ParticleSettings& emission = ps.GetSettings();
    // The bursts must be copied before clear() empties them.
    EmissionSettings record{emission.rateOverTime, emission.bursts};
    emission.rateOverTime = 0.0f;
    emission.bursts.clear();
    return record;
}

std::vector<ParticleUtils::EmissionSettings>
ParticleUtils::StopEmission(std::span<engine::ParticleSystem* const> particleSystems)
{
    std::vector<EmissionSettings> records;
    records.reserve(particleSystems.size());
    for (engine::ParticleSystem* ps : particleSystems)
    {
        // The empty record for a null entry keeps the indices aligned, because RestoreEmission
        // pairs systems and records by position.
        records.push_back(ps != nullptr ? StopEmission(*ps) : EmissionSettings{});
    }
    return records;
}

void ParticleUtils::RestoreEmission(engine::ParticleSystem& ps, const EmissionSettings& settings)
{
    engine::ParticleSettings& emission = ps.GetSettings();
    emission.rateOverTime = settings.rateOverTime;
    emission.bursts = settings.bursts;
}

void ParticleUtils::RestoreEmission(std::span<engine::ParticleSystem* const> particleSystems,
                                    std::span<const EmissionSettings> settings)
{
    const std::size_t count = std::min(particleSystems.size(), settings.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        if (particleSystems[i] != nullptr)
        {
            RestoreEmission(*particleSystems[i], settings[i]);
        }
    }
}

} // namespace Vantu
