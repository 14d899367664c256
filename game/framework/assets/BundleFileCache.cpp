/*
 * Keeps asset contents in memory per bundle file, under the bundle's normalised absolute path and
 * guarded by a stamp of file size and write time. Track decides whether a path is covered and
 * creates or renews its entry; keeping something for a bundle without an entry does nothing, so
 * Track has to come first. The stamp is compared only in Track, so look-ups go on returning what
 * was kept until Track runs again for that file.
 */
#include "framework/assets/BundleFileCache.h"

#include "framework/assets/RuntimeShare.h"

namespace Vantu
{

BundleFileCache::BundleFileCache(const std::filesystem::path& readOnlyFolder)
{
    m_folder = Key(readOnlyFolder);
}

std::shared_ptr<BundleFileCache> BundleFileCache::Of(const engine::Runtime& runtime)
{
    return RuntimeShare<BundleFileCache>::Of(runtime);
}

void BundleFileCache::Share(engine::Runtime& runtime, std::shared_ptr<BundleFileCache> cache)
{
    RuntimeShare<BundleFileCache>::Share(runtime, std::move(cache));
}

std::string BundleFileCache::Key(const std::filesystem::path& bundlePath) const
{
    if (bundlePath.is_absolute())
    {
        // Looked up by the path as spelled, so two spellings of one file get two entries here,
        // both holding the same normalised key.
        auto [key, added] = m_absoluteKeys.try_emplace(bundlePath.native());
        if (added)
        {
            key->second = bundlePath.lexically_normal().string();
        }
        return key->second;
    }
    std::error_code error;
    // A relative path depends on the current working directory, so its result is not remembered.
    const std::filesystem::path absolute = std::filesystem::absolute(bundlePath, error);
    return (error ? bundlePath : absolute).lexically_normal().string();
}

bool BundleFileCache::Track(const std::filesystem::path& bundlePath)
{
    const std::string key = Key(bundlePath);
    // The closing slash stops sibling folders from matching: with the folder "/app/data", the file
    // "/app/database/x" does not start with "/app/data/".
    const std::string prefix = m_folder.ends_with('/') ? m_folder : m_folder + '/';
    if (m_folder.empty() || !key.starts_with(prefix))
    {
        return false;
    }
    std::error_code error;
    Stamp stamp{std::filesystem::file_size(key, error), {}};
    if (!error)
    {
        stamp.written = std::filesystem::last_write_time(key, error);
    }
    // Reached when either the size or the time could not be read. A file that has gone loses its
    // kept contents too.
    if (error)
    {
        m_files.erase(key);
        return false;
    }
    auto [file, added] = m_files.try_emplace(key);
    if (!added && file->second.stamp != stamp)
    {
        // Drops bytes and decoded objects together, since both came from the old file.
        file->second = {};
    }
    file->second.stamp = stamp;
    return true;
}

const BundleFileCache::TrackedFile* BundleFileCache::Find(const std::filesystem::path& bundlePath) const
{
    const auto file = m_files.find(Key(bundlePath));
    return file != m_files.end() ? &file->second : nullptr;
}

std::shared_ptr<const engine::Bytes> BundleFileCache::FindBytes(const std::filesystem::path& bundlePath,
                                                                const std::string& assetName) const
{
    const TrackedFile* file = Find(bundlePath);
    if (file == nullptr)
    {
        return nullptr;
    }
    const auto bytes = file->bytes.find(assetName);
    return bytes != file->bytes.end() ? bytes->second : nullptr;
}

void BundleFileCache::KeepBytes(const std::filesystem::path& bundlePath, const std::string& assetName,
                                std::shared_ptr<const engine::Bytes> bytes)
{
    if (auto file = m_files.find(Key(bundlePath)); file != m_files.end())
    {
        file->second.bytes[assetName] = std::move(bytes);
    }
}

std::shared_ptr<const void> BundleFileCache::FindDecoded(const std::filesystem::path& bundlePath,
                                                         const std::string& assetName, std::type_index type) const
{
    const TrackedFile* file = Find(bundlePath);
    if (file == nullptr)
    {
        return nullptr;
    }
    // The type is part of the key, so one asset can be kept decoded in several forms, and the cast
    // in the public template gets back the type that was stored.
    const auto decoded = file->decoded.find({assetName, type});
    return decoded != file->decoded.end() ? decoded->second : nullptr;
}

void BundleFileCache::KeepDecoded(const std::filesystem::path& bundlePath, const std::string& assetName,
                                  std::type_index type, std::shared_ptr<const void> decoded)
{
    if (auto file = m_files.find(Key(bundlePath)); file != m_files.end())
    {
        file->second.decoded.insert_or_assign({assetName, type}, std::move(decoded));
    }
}

} // namespace Vantu
