#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/Bytes.h"

namespace engine
{

/// Whole-file operations. Nothing throws: each call answers success (or the content) and, on failure,
/// writes a one-line reason naming the path to `error` when given.
class File
{
public:
    /// Permission bits of ordinary files (before the process umask).
    static constexpr unsigned DEFAULT_MODE = 0644;
    /// Permission bits of files that hold secrets: owner read and write only.
    static constexpr unsigned PRIVATE_MODE = 0600;
    /// WriteAtomic's temp file is "<name>.tmp." and this many random characters.
    static constexpr std::string_view ATOMIC_TEMP_MARKER = ".tmp.";
    static constexpr std::size_t ATOMIC_TEMP_SUFFIX_LENGTH = 6;

    /// All bytes of a regular file; nullopt when it is missing, unreadable or not a regular file (a FIFO
    /// or a device is never opened in a way that could block).
    static std::optional<Bytes> ReadAllBytes(const std::filesystem::path& path, std::string* error = nullptr);
    /// All bytes of a regular file as a text, unchanged (no decoding).
    static std::optional<std::string> ReadAllText(const std::filesystem::path& path, std::string* error = nullptr);

    /// Creates or truncates the regular file and writes the bytes (anything else at the path fails). Not crash-safe:
    /// see WriteAtomic.
    static bool WriteAllBytes(const std::filesystem::path& path, ByteSpan bytes, std::string* error = nullptr);
    /// Creates or truncates the file and writes the text. Not crash-safe: see WriteAtomic.
    static bool WriteAllText(const std::filesystem::path& path, std::string_view text, std::string* error = nullptr);
    /// Appends the text, creating the file when missing.
    static bool AppendAllText(const std::filesystem::path& path, std::string_view text, std::string* error = nullptr);

    /// Replaces the file's content so that a crash at any moment leaves either the old or the new
    /// content: a temp file beside it, fsync, rename over the file, fsync of the folder. The new
    /// file gets `mode`; a failure before the rename leaves the old file and no temp file behind. A
    /// failed folder sync answers false although the new content is already in place.
    static bool WriteAtomic(const std::filesystem::path& path, ByteSpan bytes, std::string* error = nullptr,
                            unsigned mode = DEFAULT_MODE);

    /// Deletes WriteAtomic's temp files of `path` (left by a process killed mid-write).
    static void DeleteAtomicTempFiles(const std::filesystem::path& path);
    /// Whether a regular file (or a link to one) is at the path.
    static bool Exists(const std::filesystem::path& path);
    /// Deletes the file; a missing file counts as success.
    static bool Delete(const std::filesystem::path& path, std::string* error = nullptr);
    /// Renames the file; fails when the destination exists. Same file system only.
    static bool Move(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error = nullptr);
    /// Renames the file over the destination in one atomic step (rename(2)). Same file system only.
    static bool Replace(const std::filesystem::path& from, const std::filesystem::path& to,
                        std::string* error = nullptr);
    /// Copies the file, replacing the destination when `overwrite`. A failed copy to a new name leaves
    /// nothing at that name.
    static bool Copy(const std::filesystem::path& from, const std::filesystem::path& to, bool overwrite,
                     std::string* error = nullptr);
    /// Flushes the file's content and metadata to the device (fsync).
    static bool Sync(const std::filesystem::path& path, std::string* error = nullptr);
    /// The size in bytes; nullopt when the file is missing.
    static std::optional<std::uintmax_t> Size(const std::filesystem::path& path);
    /// The permission bits (e.g. 0600); nullopt when the file is missing.
    static std::optional<unsigned> Mode(const std::filesystem::path& path);
};

} // namespace engine
