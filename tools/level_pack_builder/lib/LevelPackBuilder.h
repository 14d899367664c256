#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace glimmer::tools
{

/// Builds the built-in level packs: each source folder "LevelPack<n>" with its "levels.json" and
/// level texts becomes the archive "LevelPack<n>.zip" in the output folder; "LevelPackMeta.json" is
/// copied beside them. Archives are reproducible (fixed entry order and times).
class LevelPackBuilder
{
public:
    /// Builds every pack of `sourceDir` into `outputDir` (created when missing). False, with one line
    /// per problem in `errors`, when a folder lacks "levels.json", names a missing level, holds text
    /// that is not JSON, or an archive cannot be written.
    static bool Build(const std::filesystem::path& sourceDir, const std::filesystem::path& outputDir,
                      std::vector<std::string>& errors);

    /// Writes one archive of (entry name, content) pairs through a temp file and a rename.
    static bool WriteZip(const std::filesystem::path& path,
                         const std::vector<std::pair<std::string, std::string>>& entries, std::string& error);
};

} // namespace glimmer::tools
