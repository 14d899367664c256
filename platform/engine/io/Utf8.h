#pragma once

#include <string_view>

namespace engine
{

/// UTF-8 checks for text that arrives as bytes (files, decrypted data, server answers).
class Utf8
{
public:
    /// Whether the text is well-formed UTF-8: no overlong forms, surrogates or code points beyond
    /// U+10FFFF, no truncated sequences.
    static bool IsValid(std::string_view text);
};

} // namespace engine
