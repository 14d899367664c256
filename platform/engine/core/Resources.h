#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine
{

/// Built-in resources, read by name from <app folder>/resources.
class Resources
{
public:
    explicit Resources(std::filesystem::path dataPath);

    /// The file for name: "<root>/<name>", else with ".json", else with ".txt". Null when absent, and
    /// (with an error) when name is empty, absolute or climbs out of the folder.
    std::optional<std::filesystem::path> Find(std::string_view name) const;
    /// The text of the resource, or null when it is missing or unreadable.
    std::optional<std::string> LoadText(std::string_view name) const;
    const std::filesystem::path& Root() const { return m_root; }

private:
    std::filesystem::path m_root;
};

} // namespace engine
