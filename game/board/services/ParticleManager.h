#pragma once

#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Vector3.h"
#include "framework/kernel/MonoBehaviour.h"

namespace VurOzaCore
{

/// The level's particle service: bursts of particle systems at board positions, each an instance of
/// its template that plays once and is destroyed after BURST_SECONDS; the bursts asked for are
/// counted per template name, so that the board can be checked.
class ParticleManager : public Vantu::MonoBehaviour
{
public:
    /// How long a burst's instance lives: longer than any burst template's particles.
    static constexpr float BURST_SECONDS = 1.5f;

    /// Plays one burst of the particle template at a world position; a null template logs the
    /// warning "Trying to instantiate null particles!".
    void EmitParticles(const engine::Template* particles, engine::Vector3 worldPosition);
    /// Bursts asked for so far, by template name.
    const std::map<std::string, int>& EmittedBursts() const { return m_emitted; }
    int EmittedCount() const { return m_emittedCount; }

private:
    std::map<std::string, int> m_emitted;
    int m_emittedCount = 0;
};

} // namespace VurOzaCore
