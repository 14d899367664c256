#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Vantu
{

/// Line counting and MD5 digests of texts and files.
class StringUtils
{
public:
    /// The number of line feeds plus 1 (carriage returns are not counted).
    static int32_t CountLines(std::string_view text);
    /// The MD5 of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
    static std::string MD5(std::string_view text);
    /// The MD5 of the file's bytes as 32 lower-case hexadecimal digits; empty when it cannot be read.
    static std::string MD5FromFile(const std::filesystem::path& filePath);
};

} // namespace Vantu
