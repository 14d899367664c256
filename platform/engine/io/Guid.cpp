/*
 * Makes random identifiers from the secure random source and writes them as dashed hexadecimal
 * text.
 */
#include "engine/io/Guid.h"

#include <algorithm>

#include "engine/io/Crypto.h"

namespace engine
{

Guid Guid::NewGuid()
{
    const Bytes random = SecureRandomBytes(16);
    Guid guid;
    std::copy(random.begin(), random.end(), guid.m_bytes.begin());
    guid.m_bytes[6] = static_cast<std::uint8_t>((guid.m_bytes[6] & 0x0F) | 0x40); // version 4
    // Byte 8 ends up between 0x80 and 0xBF, so the fourth group of the text starts with 8, 9, a or
    // b.
    guid.m_bytes[8] = static_cast<std::uint8_t>((guid.m_bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return guid;
}

std::string Guid::ToString() const
{
    const std::string hex = ToHex(m_bytes);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20);
}

bool Guid::IsEmpty() const
{
    return std::all_of(m_bytes.begin(), m_bytes.end(), [](std::uint8_t byte) { return byte == 0; });
}

} // namespace engine
