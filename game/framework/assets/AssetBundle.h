#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/Bytes.h"
#include "engine/io/ZipReader.h"

namespace Vantu
{

/// One opened bundle file: its name, its assets by name and the bundles it depends on directly.
class AssetBundle
{
public:
    /// Opens the bundle at path; null (with the reason in error) when the file is missing, is no
    /// zip, or has no readable info entry of a known format.
    static std::unique_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& path, std::string* error = nullptr);

    const std::string& GetName() const { return m_name; }
    const std::filesystem::path& GetPath() const { return m_path; }
    /// Asset names in name order.
    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(const std::string& assetName) const;
    const std::vector<std::string>& GetDependencies() const { return m_dependencies; }

    /// The asset's bytes; null (with the reason in error) when it is missing, unreadable, its MD5
    /// does not match, or the bundle was unloaded.
    std::optional<engine::Bytes> LoadAsset(const std::string& assetName, std::string* error = nullptr) const;
    /// The asset as a text, unchanged.
    std::optional<std::string> LoadText(const std::string& assetName, std::string* error = nullptr) const;
    /// Closes the archive; later loads fail. unloadAllLoadedObjects is kept for callers: loaded
    /// assets are plain copies here, so nothing else is dropped.
    void Unload(bool unloadAllLoadedObjects);
    bool IsLoaded() const { return m_archive != nullptr; }

private:
    struct AssetEntry
    {
        std::string file;
        std::string md5;
    };

    AssetBundle() = default;

    std::filesystem::path m_path;
    std::string m_name;
    std::map<std::string, AssetEntry> m_assets;
    std::vector<std::string> m_dependencies;
    std::unique_ptr<engine::ZipReader> m_archive;
};

} // namespace Vantu
