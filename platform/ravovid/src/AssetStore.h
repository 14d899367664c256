#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "AssetManifest.h"

namespace ravovid
{

/// What the asset service knows of one asset: its manifest entry, the SHA-256 of its current version
/// (hex) and the URL it is fetched from.
struct AssetMetadata
{
    std::string name;
    std::string hash;
    std::string cdnUrl;
    std::int64_t size = 0;
};

/// The stand-in's remote asset store and the local cache. The store is a folder ("assets.store" in
/// the behaviour, relative to the app folder; "remote_assets" there by default) with "manifest.json"
/// (AssetManifest); a store file's hash is computed from its bytes. The cache is "assets/" in the
/// state folder, and downloads in progress live in "assets.partial/" beside it, so that only a
/// checked download ever becomes a cached file. Safe from any thread.
class AssetStore
{
public:
    /// The store's assets by name; raises NativeError when the manifest or a store file cannot be read.
    static std::map<std::string, AssetMetadata> ReadMetadata();
    /// The cache folder; raises NativeError without a state folder.
    static std::filesystem::path CacheFolder();
    static std::filesystem::path PartialFolder();
    /// The cached file of the asset (the name must be safe), present or not.
    static std::filesystem::path LocalPath(const std::string& name);
    /// LocalPath's text when a regular file is there, else "". Cheap enough to be asked for every
    /// possible name of a series: the cache folder's text is kept until the folders change.
    static std::string LocalFile(const std::string& name);
    /// The SHA-256 (hex) of the cached copy; empty when there is none.
    static std::string LocalChecksum(const std::string& name);
    /// Deletes the cached files the metadata does not list or whose hash differs, and the leftovers of
    /// downloads; answers the removed names. Touches nothing outside the cache folders.
    static std::vector<std::string> RemoveObsolete(const std::map<std::string, AssetMetadata>& metadata);
    /// The SHA-256 (hex) of a file; nothing when it cannot be read.
    static std::optional<std::string> FileHash(const std::filesystem::path& file);
    /// The store file a file URL names, when it lies inside the store folder.
    static std::optional<std::filesystem::path> StoreFileOf(const std::string& fileUrl);
};

} // namespace ravovid
