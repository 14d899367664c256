/*
 * Maps a resource name to a file under the resources folder and reads it whole. LoadText relies on
 * Find, which judges the name by its text alone before it asks the disk for each extension in
 * turn.
 */
#include "engine/core/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine
{
namespace
{
bool IsSafeName(const std::filesystem::path& name)
{
    // has_root_path also catches Windows forms such as "C:name", which have a root but are not
    // absolute.
    if (name.empty() || name.is_absolute() || name.has_root_path())
    {
        return false;
    }
    // Whole components are compared, so "a..b" passes while "a/../b" is refused although it would
    // stay inside.
    for (const auto& part : name)
    {
        if (part == "..")
        {
            return false;
        }
    }
    return true;
}
} // namespace

Resources::Resources(std::filesystem::path dataPath) : m_root(std::move(dataPath) / "resources") {}

std::optional<std::filesystem::path> Resources::Find(std::string_view name) const
{
    std::filesystem::path relative{std::string(name)};
    if (!IsSafeName(relative))
    {
        Log::Error("Resources: refused resource name '" + std::string(name) + "'");
        return std::nullopt;
    }
    for (const char* extension : {"", ".json", ".txt"})
    {
        std::filesystem::path candidate = m_root / (std::string(name) + extension);
        // With an error_code a failed query counts as no match instead of throwing.
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error))
        {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view name) const
{
    std::optional<std::filesystem::path> path = Find(name);
    if (!path)
    {
        return std::nullopt;
    }
    std::ifstream file(*path, std::ios::binary);
    if (!file.is_open())
    {
        Log::Error("Resources: cannot read '" + path->string() + "'");
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace engine
