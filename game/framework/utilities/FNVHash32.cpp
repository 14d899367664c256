/*
 * Reduces each kind of input to bytes and folds them into one running hash, so an input continues
 * where the last one ended.
 */
#include "framework/utilities/FNVHash32.h"

namespace TamselWorld
{

namespace
{

template <size_t N>
void StoreLittleEndian(std::array<uint8_t, N>& buffer, uint64_t value)
{
    for (size_t i = 0; i < N; ++i)
    {
        // Shifts make the order independent of the host: 0x01020304 is stored as 04 03 02 01.
        buffer[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

} // namespace

void FNVHash32::InputBytes(std::span<const uint8_t> bytes)
{
    // Unsigned arithmetic: the hash wraps modulo 2^32 by definition.
    uint32_t hash = static_cast<uint32_t>(m_hash);
    for (uint8_t byte : bytes)
    {
        // XOR before multiply is what makes this FNV-1a; swapping them changes the values.
        hash = (hash ^ byte) * static_cast<uint32_t>(FNV_PRIME);
    }
    m_hash = static_cast<int32_t>(hash);
}

void FNVHash32::InputInt(int32_t input)
{
    StoreLittleEndian(m_intBuffer, static_cast<uint32_t>(input));
    InputBytes(m_intBuffer);
}

void FNVHash32::InputLong(int64_t input)
{
    StoreLittleEndian(m_longBuffer, static_cast<uint64_t>(input));
    InputBytes(m_longBuffer);
}

void FNVHash32::InputString(std::string_view str)
{
    // No length is folded in: "ab" then "c" gives the same hash as "abc".
    InputBytes({reinterpret_cast<const uint8_t*>(str.data()), str.size()});
}

} // namespace TamselWorld
