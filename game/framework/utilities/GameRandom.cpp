#include "framework/utilities/GameRandom.h"

#include <stdexcept>

namespace Vantu
{

GameRandom::GameRandom(int64_t seed) : m_x(seed)
{
    if (seed == 0)
    {
        throw std::invalid_argument("Seed cannot be zero.");
    }
}

int32_t GameRandom::NextInt()
{
    // Right shifts are arithmetic on the signed state; the left shift and the negation are done
    // unsigned so that they wrap modulo 2^64 as the stored draws expect.
    m_x ^= m_x >> 12;
    m_x ^= static_cast<int64_t>(static_cast<uint64_t>(m_x) << 25);
    m_x ^= m_x >> 27;
    const uint64_t negated = 0u - static_cast<uint64_t>(m_x);
    return static_cast<int32_t>(negated & 0x7FFFFFFFu);
}

int32_t GameRandom::NextInt(int32_t limit)
{
    if (limit == 0)
    {
        return 0;
    }
    // The draw is never negative, so neither truncating remainder nor INT32_MIN can overflow here.
    return NextInt() % limit;
}

} // namespace Vantu
