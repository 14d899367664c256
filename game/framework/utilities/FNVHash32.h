#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace TamselWorld
{

/// Incremental 32-bit FNV-1a hash with a fixed byte order, so values match on every machine.
/// Not thread-safe: the scratch buffers are reused by every call.
class FNVHash32
{
public:
    static constexpr int32_t OFFSET_BASIS = static_cast<int32_t>(0x811C9DC5u);
    static constexpr int32_t FNV_PRIME = 0x01000193;

    /// Starts a hash at the offset basis.
    FNVHash32() = default;

    /// Starts a new hash with the same object.
    void ResetState() { m_hash = OFFSET_BASIS; }
    /// Folds each byte, in order, into the hash.
    void InputBytes(std::span<const uint8_t> bytes);
    /// Folds the four bytes of the value, least significant first.
    void InputInt(int32_t input);
    /// Folds the eight bytes of the value, least significant first.
    void InputLong(int64_t input);
    /// Folds the bytes of a UTF-8 text (no byte-order mark).
    void InputString(std::string_view str);
    /// The hash so far; input may continue afterwards.
    int32_t Value() const { return m_hash; }

private:
    int32_t m_hash = OFFSET_BASIS;
    std::array<uint8_t, 4> m_intBuffer{};
    std::array<uint8_t, 8> m_longBuffer{};
};

} // namespace TamselWorld

namespace Vantu
{
/// The framework's name for the same hash.
using FNVHash32 = TamselWorld::FNVHash32;
} // namespace Vantu
