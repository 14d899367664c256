#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/io/Bytes.h"

namespace engine
{

/// Base64 in the standard alphabet with "=" padding (RFC 4648, section 4).
class Base64
{
public:
    /// The padded Base64 text of the bytes.
    static std::string Encode(ByteSpan bytes);
    /// The bytes of a padded Base64 text. White space (space, tab, CR, LF) is skipped; a character
    /// outside the alphabet, a length that is not a multiple of four or misplaced padding fails.
    static std::optional<Bytes> Decode(std::string_view text);
};

} // namespace engine
