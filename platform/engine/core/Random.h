#pragma once

#include <cstdint>

#include "engine/core/Vector2.h"

namespace engine
{

/// The engine's seeded generator (xoshiro256**): the same seed gives the same sequence everywhere.
class Random
{
public:
    explicit Random(std::uint64_t seed = 0) { InitState(seed); }

    /// Restarts the sequence from seed.
    void InitState(std::uint64_t seed);
    std::uint64_t NextUInt64();
    /// A float in [0, 1].
    float Value();
    /// An int in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// A float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    /// A point inside the unit circle.
    Vector2 InsideUnitCircle();

private:
    std::uint64_t m_state[4]{};
};

} // namespace engine
