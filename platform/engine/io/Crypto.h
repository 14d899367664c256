#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "engine/io/Bytes.h"

namespace engine
{

/// PBKDF2 with HMAC-SHA1 (RFC 8018): `length` bytes derived from the password and salt. An empty
/// result means bad arguments (no iterations or no length), which is logged.
Bytes Pbkdf2HmacSha1(ByteSpan password, ByteSpan salt, int iterations, std::size_t length);

/// HMAC-SHA256 of the data under the key (RFC 2104); 32 bytes.
std::array<std::uint8_t, 32> HmacSha256(ByteSpan key, ByteSpan data);

/// The MD5 digest of the data (RFC 1321); 16 bytes. For checksums only, never for security.
std::array<std::uint8_t, 16> Md5(ByteSpan data);
/// The MD5 digest as 32 lower-case hexadecimal digits.
std::string Md5Hex(ByteSpan data);

/// Bytes as lower-case hexadecimal digits, two a byte.
std::string ToHex(ByteSpan bytes);

/// `count` bytes from the operating system's secure random source. Aborts the process if the source
/// fails, since every caller would otherwise hand out predictable secrets.
Bytes SecureRandomBytes(std::size_t count);

} // namespace engine
