#pragma once

#include <functional>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/core/Vector3.h"
#include "engine/tween/AnimationCurve.h"
#include "framework/kernel/MonoBehaviour.h"

namespace VurOzaCore
{

class ParticleManager;

/// The level's service for small objects flying across the board to a target object: a curved
/// path bending to one side, turned along its heading, swelling in the middle and following a
/// moving target. Flights run on scaled game time. The caller returns the flyer to its pool.
class InGameFlyerManager : public Vantu::MonoBehaviour
{
public:
    /// Called with the flyer and the target (either may be null at the end).
    using FlyerCallback = std::function<void(engine::GameObject* flyer, engine::GameObject* target)>;

    static constexpr float TANGENT_LENGTH = 0.8f;
    /// How much the flyer swells at half-way, on top of its start scale.
    static constexpr float SWELL = 0.25f;

    // Wired by content; may be null.
    engine::Ref<ParticleManager> m_particleManager;

    /// After one frame, when the target still exists and is active, flies a pooled instance of
    /// prefab from startPosition to the target in duration seconds along flightPath (progress over
    /// [0, 1]); a missing target drops the flight silently. A target destroyed on the way ends it
    /// with endCallback(flyer, null) and no end particle.
    void SpawnFlyer(const engine::Template& prefab, engine::Transform& target, engine::Vector3 startPosition,
                    engine::AnimationCurve flightPath, const engine::Template* endParticle, float duration,
                    float startScale, bool randomiseDirection, bool allowFlip, FlyerCallback startCallback,
                    FlyerCallback endCallback);
    /// The same flight with an unpooled instance of a particle template as the flyer, made by the
    /// particle service (which destroys it once it has died out after the flight stopped its
    /// emission); without a particle service the flight is dropped.
    void SpawnParticleFlyer(const engine::Template& particles, engine::Transform& target, engine::Vector3 startPosition,
                            engine::AnimationCurve flightPath, const engine::Template* endParticle, float duration,
                            float startScale, bool randomiseDirection, bool allowFlip, FlyerCallback startCallback,
                            FlyerCallback endCallback);
    /// Returns a flyer to its pool after delay seconds of game time unless it was destroyed or has
    /// been handed out again for another flight meanwhile.
    void DisposeAfterDelay(engine::GameObject* flyer, float delay);
    /// Flights under way.
    int ActiveFlights() const { return m_activeFlights; }

private:
    /// Makes the flyer at the start point, or answers null to drop the flight.
    using FlyerMaker = std::function<engine::GameObject*(engine::Vector3 startPosition)>;

    engine::Routine Fly(FlyerMaker make, engine::Ref<engine::Transform> target, engine::Vector3 startPosition,
                        engine::AnimationCurve flightPath, const engine::Template* endParticle, float duration,
                        float startScale, bool randomiseDirection, bool allowFlip, FlyerCallback startCallback,
                        FlyerCallback endCallback);
    engine::Routine DisposeLater(engine::Ref<engine::GameObject> flyer, unsigned flight, float delay);
    /// The flight a flyer object is on now, counted per object (a pooled flyer flies many times).
    unsigned FlightOf(const engine::GameObject* flyer) const;

    int m_activeFlights = 0;
    std::unordered_map<const engine::GameObject*, unsigned> m_flights;
};

} // namespace VurOzaCore
