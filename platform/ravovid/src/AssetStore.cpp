#include "AssetStore.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>
#include <tuple>
#include <unordered_map>

#include <sys/stat.h>

#include "Behaviour.h"
#include "LibraryLog.h"
#include "NativeError.h"
#include "Signing.h"
#include "StateFolder.h"

namespace ravovid
{
namespace
{
namespace fs = std::filesystem;

fs::path StoreFolder()
{
    const fs::path configured = Behaviour::Value<std::string>("assets.store", "remote_assets");
    return configured.is_absolute() ? configured : StateFolder::AppPath() / configured;
}

/// Whether the path lies inside the folder (or is the folder, when allowed) once both are made
/// canonical, links resolved.
bool IsInside(const fs::path& path, const fs::path& folder, bool orEqual = false)
{
    std::error_code error;
    const fs::path base = fs::weakly_canonical(folder, error);
    const fs::path target = fs::weakly_canonical(path, error);
    if (error)
    {
        return false;
    }
    const auto [baseEnd, targetAt] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    return baseEnd == base.end() && (orEqual || targetAt != target.end());
}

/// Hashes of store files by path, kept while the file's size and change time stay the same: the
/// metadata is read at every login and most files never change.
class HashCache
{
public:
    std::optional<std::string> Hash(const std::string& file)
    {
        struct stat status
        {};
        if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        {
            return std::nullopt;
        }
        const Stamp stamp{static_cast<std::int64_t>(status.st_size), status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
        {
            std::lock_guard lock(m_lock);
            auto found = m_hashes.find(file);
            if (found != m_hashes.end() && found->second.first == stamp)
            {
                return found->second.second;
            }
        }
        std::optional<std::string> hash = AssetStore::FileHash(file);
        if (hash)
        {
            std::lock_guard lock(m_lock);
            m_hashes[file] = {stamp, *hash};
        }
        return hash;
    }

private:
    using Stamp = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
    std::mutex m_lock;
    std::unordered_map<std::string, std::pair<Stamp, std::string>> m_hashes;
};

HashCache& StoreHashes()
{
    static HashCache cache;
    return cache;
}

/// A store file's entry names a safe relative path, so it stays inside the (absolute) store folder.
AssetMetadata MetadataOf(const AssetEntry& entry, const std::string& store)
{
    AssetMetadata metadata{entry.name, entry.hash, entry.url, entry.size};
    if (entry.file.empty())
    {
        return metadata;
    }
    const std::string file = store + "/" + entry.file;
    std::optional<std::string> hash = StoreHashes().Hash(file);
    if (!hash)
    {
        throw NativeError(RAVOVID_RAISE_IO, "Store file '" + entry.file + "' cannot be read.");
    }
    metadata.hash = std::move(*hash);
    metadata.cdnUrl = "file://" + file;
    return metadata;
}
} // namespace

std::map<std::string, AssetMetadata> AssetStore::ReadMetadata()
{
    const fs::path store = fs::absolute(StoreFolder()).lexically_normal();
    std::map<std::string, AssetMetadata> metadata;
    std::ifstream in(store / "manifest.json", std::ios::binary);
    if (!in)
    {
        return metadata;
    }
    const std::string text(std::istreambuf_iterator<char>(in), {});
    for (const AssetEntry& entry : AssetManifest::Read(text))
    {
        metadata.insert_or_assign(entry.name, MetadataOf(entry, store.string()));
    }
    return metadata;
}

fs::path AssetStore::CacheFolder()
{
    const fs::path state = StateFolder::StatePath();
    if (state.empty())
    {
        throw NativeError(RAVOVID_RAISE_IO, "The asset cache needs a state folder.");
    }
    return state / "assets";
}

fs::path AssetStore::PartialFolder()
{
    return CacheFolder().parent_path() / "assets.partial";
}

fs::path AssetStore::LocalPath(const std::string& name)
{
    if (!AssetManifest::IsSafeName(name))
    {
        throw NativeError(RAVOVID_RAISE_ARGUMENT, "Refused asset name '" + name + "'.", "assetName");
    }
    return CacheFolder() / name;
}

std::string AssetStore::LocalChecksum(const std::string& name)
{
    const fs::path local = LocalPath(name);
    std::error_code error;
    if (!fs::is_regular_file(local, error) || !IsInside(local, CacheFolder()))
    {
        return {};
    }
    return FileHash(local).value_or(std::string());
}

std::vector<std::string> AssetStore::RemoveObsolete(const std::map<std::string, AssetMetadata>& metadata)
{
    const fs::path cache = CacheFolder();
    std::vector<std::string> removed;
    std::vector<fs::path> doomed;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(cache, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
    {
        if (it->is_symlink() || !it->is_regular_file())
        {
            // Links are deleted, never followed: nothing outside the cache is reached through them.
            if (it->is_symlink())
            {
                doomed.push_back(it->path());
            }
            continue;
        }
        const std::string name = it->path().lexically_relative(cache).generic_string();
        const auto found = metadata.find(name);
        if (found == metadata.end() || FileHash(it->path()).value_or("") != found->second.hash)
        {
            doomed.push_back(it->path());
        }
    }
    for (const fs::path& path : doomed)
    {
        if (IsInside(path.parent_path(), cache, true) && fs::remove(path, error))
        {
            removed.push_back(path.lexically_relative(cache).generic_string());
        }
    }
    fs::remove_all(PartialFolder(), error);
    std::ranges::sort(removed);
    return removed;
}

std::optional<std::string> AssetStore::FileHash(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        return std::nullopt;
    }
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    return Signing::Hex(Signing::Sha256(bytes));
}

std::optional<fs::path> AssetStore::StoreFileOf(const std::string& fileUrl)
{
    constexpr std::string_view scheme = "file://";
    if (!fileUrl.starts_with(scheme))
    {
        return std::nullopt;
    }
    const fs::path file = fileUrl.substr(scheme.size());
    if (!IsInside(file, StoreFolder()))
    {
        return std::nullopt;
    }
    return file;
}

} // namespace ravovid
