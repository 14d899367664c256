/*
 * Counts lines and computes MD5 digests in memory, holding no state.
 */
#include "framework/utilities/StringUtils.h"

#include <algorithm>

#include "engine/io/Crypto.h"
#include "engine/io/File.h"

namespace Vantu
{

int32_t StringUtils::CountLines(std::string_view text)
{
    // Empty text counts as 1 line, and "a\nb\n" as 3, because a trailing line feed opens another
    // line.
    return static_cast<int32_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

std::string StringUtils::MD5(std::string_view text)
{
    return engine::Md5Hex(engine::AsBytes(text));
}

std::string StringUtils::MD5FromFile(const std::filesystem::path& filePath)
{
    const auto bytes = engine::File::ReadAllBytes(filePath);
    return bytes ? engine::Md5Hex(*bytes) : std::string();
}

} // namespace Vantu
