#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/Bytes.h"
#include "engine/io/ZipReader.h"
#include "framework/assets/BundleFileCache.h"

namespace Vantu
{

/// One opened bundle file: its name, its assets by name and the bundles it depends on directly.
class AssetBundle
{
public:
    /// Opens the bundle at path; null (with the reason in error) when the file is missing, is no
    /// zip, or has no readable info entry of a known format. With a cache that tracks the file, the
    /// assets it keeps of the file are read from there and those read here are kept there.
    static std::unique_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& path, std::string* error = nullptr,
                                                     std::shared_ptr<BundleFileCache> cache = nullptr);

    const std::string& GetName() const { return m_info->name; }
    const std::filesystem::path& GetPath() const { return m_path; }
    /// Asset names in name order.
    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(const std::string& assetName) const;
    const std::vector<std::string>& GetDependencies() const { return m_info->dependencies; }

    /// The asset's bytes; null (with the reason in error) when it is missing, unreadable, its MD5
    /// does not match, or the bundle was unloaded.
    std::optional<engine::Bytes> LoadAsset(const std::string& assetName, std::string* error = nullptr) const;
    /// The asset as a text, unchanged.
    std::optional<std::string> LoadText(const std::string& assetName, std::string* error = nullptr) const;
    /// Decodes the asset's bytes (null, with the reason in error, when they do not decode); with a
    /// cache the decoded asset is shared rather than decoded again, and its bytes are not kept.
    template <class T>
    using Decoder = std::function<std::shared_ptr<const T>(const engine::Bytes& bytes, std::string* error)>;
    template <class T>
    std::shared_ptr<const T> LoadDecoded(const std::string& assetName, const Decoder<T>& decode,
                                         std::string* error = nullptr) const;
    /// Closes the archive; later loads fail. unloadAllLoadedObjects is kept for callers: loaded
    /// assets are plain copies here, so nothing else is dropped.
    void Unload(bool unloadAllLoadedObjects);
    bool IsLoaded() const { return m_loaded; }

private:
    struct AssetEntry
    {
        std::string file;
        std::string md5;
    };

    /// What the info entry says.
    struct Info
    {
        std::string name;
        std::map<std::string, AssetEntry> assets;
        std::vector<std::string> dependencies;
    };

    AssetBundle() = default;
    /// The info of the opened archive; null (with the reason in error) when it is unreadable.
    static std::shared_ptr<const Info> ReadInfo(const engine::ZipReader& archive, const std::filesystem::path& path,
                                                std::string* error);
    /// The asset's bytes from the archive (opened on first use when the info came from a cache),
    /// checked against their hash.
    std::optional<engine::Bytes> ReadChecked(const std::string& assetName, std::string* error) const;

    std::filesystem::path m_path;
    std::shared_ptr<const Info> m_info;
    mutable std::unique_ptr<engine::ZipReader> m_archive;
    bool m_loaded = false;
    std::shared_ptr<BundleFileCache> m_cache;
};

template <class T>
std::shared_ptr<const T> AssetBundle::LoadDecoded(const std::string& assetName, const Decoder<T>& decode,
                                                  std::string* error) const
{
    if (m_cache != nullptr && IsLoaded())
    {
        if (std::shared_ptr<const T> kept = m_cache->FindDecoded<T>(m_path, assetName))
        {
            return kept;
        }
    }
    std::optional<engine::Bytes> bytes = ReadChecked(assetName, error);
    std::shared_ptr<const T> decoded = bytes ? decode(*bytes, error) : nullptr;
    if (m_cache != nullptr && decoded != nullptr)
    {
        m_cache->KeepDecoded<T>(m_path, assetName, decoded);
    }
    return decoded;
}

} // namespace Vantu
