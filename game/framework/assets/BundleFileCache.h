#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include "engine/io/Bytes.h"

namespace engine
{
class Runtime;
} // namespace engine

namespace Vantu
{

/// The checked contents of the bundle files below a folder that stays the same while the process
/// runs (the read-only app folder): a runtime made after the first reads an asset from here
/// instead of unpacking and hashing it again, and a decoded one (a sound) without decoding it.
/// The harness that makes runtimes one after another owns it and hands it to each; nothing a run
/// changes is kept here. A bundle file whose size or time stamp changed is read afresh. Main
/// thread only.
class BundleFileCache
{
public:
    explicit BundleFileCache(const std::filesystem::path& readOnlyFolder);

    /// The cache handed to the runtime; null when none was.
    static std::shared_ptr<BundleFileCache> Of(const engine::Runtime& runtime);
    /// Hands the cache to the runtime for the rest of its run.
    static void Share(engine::Runtime& runtime, std::shared_ptr<BundleFileCache> cache);

    /// Whether the bundle file lies below the folder, so that its assets may be kept. A file seen
    /// for the first time, or changed since, starts with nothing kept.
    bool Track(const std::filesystem::path& bundlePath);

    /// The checked bytes of a tracked bundle's asset; null when not kept.
    std::shared_ptr<const engine::Bytes> FindBytes(const std::filesystem::path& bundlePath,
                                                   const std::string& assetName) const;
    void KeepBytes(const std::filesystem::path& bundlePath, const std::string& assetName,
                   std::shared_ptr<const engine::Bytes> bytes);

    /// The asset decoded as a T; null when not kept.
    template <class T>
    std::shared_ptr<const T> FindDecoded(const std::filesystem::path& bundlePath, const std::string& assetName) const
    {
        return std::static_pointer_cast<const T>(FindDecoded(bundlePath, assetName, typeid(T)));
    }
    template <class T>
    void KeepDecoded(const std::filesystem::path& bundlePath, const std::string& assetName,
                     std::shared_ptr<const T> decoded)
    {
        KeepDecoded(bundlePath, assetName, typeid(T), std::move(decoded));
    }

private:
    struct Stamp
    {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type written{};
        bool operator==(const Stamp&) const = default;
    };
    struct TrackedFile
    {
        Stamp stamp;
        std::map<std::string, std::shared_ptr<const engine::Bytes>> bytes;
        std::map<std::pair<std::string, std::type_index>, std::shared_ptr<const void>> decoded;
    };

    std::shared_ptr<const void> FindDecoded(const std::filesystem::path& bundlePath, const std::string& assetName,
                                            std::type_index type) const;
    void KeepDecoded(const std::filesystem::path& bundlePath, const std::string& assetName, std::type_index type,
                     std::shared_ptr<const void> decoded);
    const TrackedFile* Find(const std::filesystem::path& bundlePath) const;
    /// The bundle's absolute, normal path: the key of m_files.
    std::string Key(const std::filesystem::path& bundlePath) const;

    std::string m_folder;
    std::map<std::string, TrackedFile> m_files;
    /// Keys of absolute paths as asked for: a runtime looks up each of a bundle's sounds by the
    /// bundle's path, and normalising it every time cost more than the look-up.
    mutable std::map<std::string, std::string, std::less<>> m_absoluteKeys;
};

} // namespace Vantu
