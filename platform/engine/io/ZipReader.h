#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Bytes.h"

struct zip;

namespace engine
{

/// Reads a zip archive (libzip) opened from a file or from bytes in memory. One reader is not safe to
/// share between threads.
class ZipReader
{
public:
    /// Refuse entries that inflate beyond this many bytes (a damaged size field or a zip bomb).
    static constexpr std::size_t DEFAULT_MAX_ENTRY_SIZE = 256u * 1024u * 1024u;

    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    /// Opens the archive file; null (with the reason in `error`) when missing or not a valid archive.
    static std::unique_ptr<ZipReader> OpenFile(const std::filesystem::path& path, std::string* error = nullptr);
    /// Opens an archive held in memory; the reader keeps its own copy of the bytes.
    static std::unique_ptr<ZipReader> OpenMemory(Bytes bytes, std::string* error = nullptr);

    /// The names of all entries in archive order, folders (names ending in "/") included.
    const std::vector<std::string>& GetEntryNames() const { return m_names; }
    /// Whether an entry of exactly this name exists.
    bool HasEntry(std::string_view name) const;
    /// The inflated bytes of the entry; fails when it is missing, damaged (bad data or checksum),
    /// encrypted, or larger than `maxSize`.
    std::optional<Bytes> ReadEntry(std::string_view name, std::string* error = nullptr,
                                   std::size_t maxSize = DEFAULT_MAX_ENTRY_SIZE) const;
    /// The entry's bytes as a text, unchanged.
    std::optional<std::string> ReadEntryText(std::string_view name, std::string* error = nullptr,
                                             std::size_t maxSize = DEFAULT_MAX_ENTRY_SIZE) const;

private:
    ZipReader(zip* archive, Bytes bytes);
    static std::unique_ptr<ZipReader> Open(zip* archive, Bytes bytes, std::string* error);

    zip* m_archive;
    Bytes m_bytes;
    std::vector<std::string> m_names;
};

} // namespace engine
