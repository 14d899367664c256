#pragma once

#include <cstdint>

namespace Vantu
{

/// Seeded 64-bit xorshift generator whose draws repeat exactly for the same seed and call sequence;
/// stored rewards are drawn with it, so its arithmetic must never change.
class GameRandom
{
public:
    /// Starts from `seed`; throws std::invalid_argument("Seed cannot be zero.") for 0, which never moves.
    explicit GameRandom(int64_t seed);

    /// The current state (after any draw no longer the seed passed in).
    int64_t GetCurrentSeed() const { return m_x; }
    /// One step, then a value from 0 to 2147483647.
    int32_t NextInt();
    /// 0 for a limit of 0 (no step); else NextInt() % limit, so 0..|limit|-1 also for a negative limit.
    int32_t NextInt(int32_t limit);

private:
    int64_t m_x;
};

} // namespace Vantu
