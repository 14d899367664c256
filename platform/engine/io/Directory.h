#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine
{

/// Folder operations. Nothing throws: each call answers success (or the listing) and, on failure,
/// writes a one-line reason naming the path to `error` when given.
class Directory
{
public:
    /// Whether a folder is at the path.
    static bool Exists(const std::filesystem::path& path);
    /// Creates the folder and its missing parents; an existing folder counts as success.
    static bool Create(const std::filesystem::path& path, std::string* error = nullptr);
    /// Deletes the folder with everything in it; a missing folder counts as success.
    static bool Delete(const std::filesystem::path& path, std::string* error = nullptr);
    /// Renames the folder; fails when the destination exists. Same file system only.
    static bool Move(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error = nullptr);
    /// Copies the folder and everything in it into `to` (created when missing), replacing files there.
    static bool Copy(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error = nullptr);
    /// Full paths of the regular files in the folder (below it when `recursive`), sorted by path so
    /// that callers see a stable order. A missing folder gives an empty list and an error text.
    static std::vector<std::filesystem::path> GetFiles(const std::filesystem::path& path, bool recursive = false,
                                                       std::string* error = nullptr);
    /// Full paths of the folders directly in the folder, sorted by path.
    static std::vector<std::filesystem::path> GetDirectories(const std::filesystem::path& path,
                                                             std::string* error = nullptr);
    /// Flushes the folder's entries (renames, creations) to the device (fsync of the folder).
    static bool Sync(const std::filesystem::path& path, std::string* error = nullptr);
};

} // namespace engine
