#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vantu
{

/// The build's list of bundles: every bundle name (in build order), its content hash (128 bits in
/// 32 lower-case hex digits) and its dependencies (transitive).
class AssetBundleManifest
{
public:
    /// Reads the manifest text; null (with the reason in error) when it is no manifest.
    static std::unique_ptr<AssetBundleManifest> FromJson(std::string_view text, std::string* error = nullptr);

    const std::vector<std::string>& GetAllAssetBundles() const { return m_names; }
    /// The bundle's hash text; empty for a bundle the manifest does not list.
    std::string GetAssetBundleHash(const std::string& assetBundleName) const;
    /// The bundle's dependencies in build order; empty for an unknown bundle.
    std::vector<std::string> GetAllDependencies(const std::string& assetBundleName) const;

private:
    struct Entry
    {
        std::string hash;
        std::vector<std::string> dependencies;
    };

    std::vector<std::string> m_names;
    std::map<std::string, Entry, std::less<>> m_entries;
};

} // namespace Vantu
