#pragma once

#include <span>
#include <string>
#include <string_view>

namespace Vantu
{

/// Path joining that always answers forward slashes, whatever the source of the parts.
class PathUtils
{
public:
    /// Every backslash replaced by a forward slash.
    static std::string NormalizeSlashes(std::string_view path);
    /// The two parts joined (a rooted second part stands alone; one separator between), slashes normalised.
    static std::string Combine(std::string_view path1, std::string_view path2);
    /// The parts joined with "/" between neighbours (empty parts kept), slashes normalised.
    static std::string Combine(std::span<const std::string> pathArray);
    /// The part from the folder after the first "/Assets/" on; the whole normalised path without one.
    static std::string GetRelativePath(std::string_view absolutePath);
    /// The absolute, lexically normal form of the path, slashes normalised.
    static std::string GetFullPath(std::string_view relativePath);
};

} // namespace Vantu
