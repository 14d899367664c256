/*
 * Joins, shortens and expands paths as text, with results that use forward slashes. Each public
 * function ends in or starts from NormalizeSlashes, so callers may mix both slash kinds. Nothing
 * here checks that a path exists.
 */
#include "framework/utilities/PathUtils.h"

#include <algorithm>
#include <filesystem>

namespace Vantu
{

namespace
{

// Paths come from Windows-authored data as well, so either slash separates and roots.
bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

} // namespace

std::string PathUtils::NormalizeSlashes(std::string_view path)
{
    std::string normalized(path);
    std::replace(normalized.begin(), normalized.end(), '\\', '/');
    return normalized;
}

std::string PathUtils::Combine(std::string_view path1, std::string_view path2)
{
    if (path2.empty())
    {
        return NormalizeSlashes(path1);
    }
    // A second path that starts with a slash counts as rooted and replaces the first: "a" and "/b"
    // give "/b".
    if (path1.empty() || IsSeparator(path2.front()))
    {
        return NormalizeSlashes(path2);
    }
    std::string combined(path1);
    if (!IsSeparator(combined.back()))
    {
        combined += '/';
    }
    combined += path2;
    return NormalizeSlashes(combined);
}

std::string PathUtils::Combine(std::span<const std::string> pathArray)
{
    std::string combined;
    for (size_t i = 0; i < pathArray.size(); ++i)
    {
        // Unlike the two-path form, a separator goes in regardless of the parts: "a/" and "b" give
        // "a//b".
        if (i > 0)
        {
            combined += '/';
        }
        combined += pathArray[i];
    }
    return NormalizeSlashes(combined);
}

std::string PathUtils::GetRelativePath(std::string_view absolutePath)
{
    const std::string normalized = NormalizeSlashes(absolutePath);
    const size_t assets = normalized.find("/Assets/");
    // Adding 1 skips the slash before Assets: "C:/Game/Assets/a.png" becomes "Assets/a.png".
    return assets == std::string::npos ? normalized : normalized.substr(assets + 1);
}

std::string PathUtils::GetFullPath(std::string_view relativePath)
{
    const std::filesystem::path path{NormalizeSlashes(relativePath)};
    // absolute() starts from the current working directory, and lexically_normal() folds ".." by
    // text alone, without following symbolic links.
    return NormalizeSlashes(std::filesystem::absolute(path).lexically_normal().generic_string());
}

} // namespace Vantu
