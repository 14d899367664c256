#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

/// Owned bytes, the currency of files, ciphers and archives.
using Bytes = std::vector<std::uint8_t>;
/// A read-only view of bytes.
using ByteSpan = std::span<const std::uint8_t>;

/// The bytes of a text (UTF-8 as stored), without copying; valid while the text lives.
inline ByteSpan AsBytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

/// The bytes as a text, copied unchanged (no decoding or validation).
inline std::string ToText(ByteSpan bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace engine
