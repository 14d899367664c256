#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ravovid
{

/// One asset of the remote store as its manifest lists it: a file of the store folder or an http or
/// file URL, with its size in bytes and, for a URL, its SHA-256 (hex; a store file is hashed when
/// its metadata is read).
struct AssetEntry
{
    std::string name;
    std::string file;
    std::string url;
    std::int64_t size = 0;
    std::string hash;

    bool operator==(const AssetEntry&) const = default;
};

/// The store's "manifest.json": {"assets": [{"name", "file" or "url", "size", "hash"}]}. Entries with a
/// refused name, a store file that climbs out of the folder, both or neither of "file" and "url", a
/// negative size or a URL without a hash are left out with a logged error; the rest keep their order.
/// Text that is not such an object raises an argument error (NativeError); nothing else escapes.
class AssetManifest
{
public:
    static std::vector<AssetEntry> Read(std::string_view json);
    /// Read, with the errors of the entries left out handed back in leftOut instead of logged.
    static std::vector<AssetEntry> Read(std::string_view json, std::vector<std::string>& leftOut);
    /// The manifest that Read reads back to the same entries.
    static std::string Write(const std::vector<AssetEntry>& entries);

    /// Whether a name may become a path below the cache folder: not empty, relative, no "." or ".."
    /// part, no empty part, no NUL, no backslash.
    static bool IsSafeName(std::string_view name);
    /// The refusal of an entry, empty when it is sound.
    static std::optional<std::string> Refusal(const AssetEntry& entry);
};

} // namespace ravovid
