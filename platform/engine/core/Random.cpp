/*
 * Expands a 64-bit seed into four state words and steps them with shifts, rotations and xors.
 * Every kind of draw ends in NextUInt64, so floats, ints and points share one sequence and the
 * order of calls decides what each of them gets.
 */
#include "engine/core/Random.h"

namespace engine
{
namespace
{
std::uint64_t SplitMix(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k)
{
    // k must stay within 1 to 63, because shifting a 64-bit value by 64 is undefined.
    return (x << k) | (x >> (64 - k));
}
} // namespace

void Random::InitState(std::uint64_t seed)
{
    for (auto& word : m_state)
    {
        word = SplitMix(seed);
    }
}

std::uint64_t Random::NextUInt64()
{
    std::uint64_t result = Rotl(m_state[1] * 5, 7) * 9;
    std::uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = Rotl(m_state[3], 45);
    return result;
}

float Random::Value()
{
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(NextUInt64() >> 40) / 16777215.0f;
}

int Random::Range(int minInclusive, int maxExclusive)
{
    // An empty range returns before drawing, so the sequence does not advance.
    if (maxExclusive <= minInclusive)
    {
        return minInclusive;
    }
    // Widening before subtracting avoids int overflow: from -2000000000 to 2000000000 the span is
    // 4000000000.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(NextUInt64() % span));
}

float Random::Range(float minInclusive, float maxInclusive)
{
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

Vector2 Random::InsideUnitCircle()
{
    while (true)
    {
        // Braced initialisers run left to right, so x takes the first draw and y the second.
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f)
        {
            return p;
        }
    }
}

} // namespace engine
