#pragma once

#include <cstdint>

#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "level/runtime/BackgroundObject.h"

namespace VurOzaCore
{

/// A layer of the sky that follows the camera vertically at m_depth of its motion (0 fixed in the
/// world, 1 fixed on screen) and drifts its children sideways in an endless loop over the extent's
/// width, once per unit of its drift phase. It can scatter its children at random, m_objectDensity
/// of them per 48 square units of the extent (1 to 50).
class BackgroundParallaxLayer : public BackgroundObject
{
public:
    static constexpr float MaxTime = 2.0f;
    static constexpr float DENSITY_AREA = 48.0f;
    static constexpr int MIN_OBJECTS = 1;
    static constexpr int MAX_OBJECTS = 50;

    float m_depth = 0.0f;
    float m_speed = 0.0f;
    bool m_randomPosition = false;
    float m_objectDensity = 0.0f;
    /// What the layer's children are made from, for the copies the scatter adds (the engine copies
    /// no live objects); without it a random layer keeps the children it has.
    const engine::Template* m_objectTemplate = nullptr;

    /// The extent's copy, then the scatter when random placement is on.
    void Init(engine::Camera* camera, LevelCamera* levelCamera) override;
    /// A layer only takes the extent as its spawn area.
    void UpdateObjectPosition() override;
    /// Makes or removes children to reach the density's count and scatters them all.
    void RandomizePositions();
    /// Moves each child by the phase's step times the extent's width, wrapping around the extent.
    void UpdateChildPositions();
    /// Advances the drift phase by speed × (1 - depth) × td, kept in [0, MaxTime).
    void AdvanceTime(float td);
    float DriftPhase() const { return m_time; }
    /// Puts the phase at a value without a drift step (the children stay).
    void SetDriftPhase(float phase)
    {
        m_time = phase;
        m_timePrevious = phase;
    }
    const engine::Rect& ObjectSpawnArea() const { return m_objectSpawnArea; }

    void LateUpdate() override;

private:
    /// The scatter draws from the layer's own sequence, so that the sky leaves the game's draws (and
    /// with them a seed's replay of the board) as they were.
    static constexpr std::uint64_t SCATTER_SEED = 0x5C1E5;

    float RandomY();

    engine::Random m_random{SCATTER_SEED};
    engine::Rect m_objectSpawnArea;
    float m_time = 0.0f;
    float m_timePrevious = 0.0f;
};

} // namespace VurOzaCore
