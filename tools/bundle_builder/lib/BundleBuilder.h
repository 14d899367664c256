#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/Bytes.h"

namespace glimmer::tools
{

/// One bundle to build: its name, the folder whose files become its assets, its direct dependencies,
/// and whether its file and manifest name carry "_" + its hash.
struct BundleSource
{
    std::string name;
    std::filesystem::path folder;
    std::vector<std::string> dependencies;
    bool hashedName = false;
};

/// What a source list asks for.
struct BundleSourceList
{
    std::string platform;
    std::vector<BundleSource> bundles;
};

/// Builds asset bundles in the game's bundle format.
class BundleBuilder
{
public:
    /// Reads a bundles.json; folders are taken relative to the list's folder. Null (with the reason
    /// in error) when it is unreadable.
    static std::optional<BundleSourceList> ReadSourceList(const std::filesystem::path& listFile, std::string* error);
    /// Builds every bundle, the manifest bundle and IncludedAssetBundles.json under appFolder. Fails
    /// (with the reason) on unknown or cyclic dependencies, unreadable folders and clashing names.
    static bool Build(const BundleSourceList& list, const std::filesystem::path& appFolder, std::string* error);
    /// Writes one bundle file named name with the given assets and dependencies.
    static bool WriteBundle(const std::filesystem::path& file, const std::string& name,
                            const std::map<std::string, engine::Bytes>& assets,
                            const std::vector<std::string>& dependencies, std::string* error);
    /// The content hash of a bundle: 32 hex digits over its asset names, contents and dependencies.
    static std::string ContentHash(const std::map<std::string, engine::Bytes>& assets,
                                   const std::vector<std::string>& dependencies);
};

} // namespace glimmer::tools
