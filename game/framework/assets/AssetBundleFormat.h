#pragma once

#include <string_view>

namespace Vantu
{

/// The layout of a bundle file, shared by the game and the bundle builder. A bundle is a zip archive
/// with an info entry {"format", "name", "assets": {asset name: {"file", "md5"}}, "dependencies"};
/// the manifest bundle holds one text asset, the manifest {"bundles": [{"name", "hash",
/// "dependencies"}]}, with every dependency list already transitive.
struct AssetBundleFormat
{
    static constexpr int VERSION = 1;
    static constexpr std::string_view INFO_ENTRY = "bundle.json";
    static constexpr std::string_view ASSET_FOLDER = "assets/";
    static constexpr std::string_view MANIFEST_ASSET = "AssetBundleManifest";
    static constexpr std::string_view INCLUDED_RESOURCE = "IncludedAssetBundles";
};

} // namespace Vantu
