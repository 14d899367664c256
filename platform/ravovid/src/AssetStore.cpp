#include "AssetStore.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>
#include <tuple>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

void RefuseUnsafe(const std::string& name)
{
    if (!AssetManifest::IsSafeName(name))
    {
        throw NativeError(RAVOVID_RAISE_ARGUMENT, "Refused asset name '" + name + "'.", "assetName");
    }
}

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
/// metadata is read at every login and most files never change. Files are looked up from their open
/// folder, which spares the kernel the walk down to it for each of them.
class HashCache
{
public:
    /// The hash of the store file (its absolute path), looked up as name in the open folder.
    std::optional<std::string> Hash(std::pair<int, const char*> located, const std::string& file)
    {
        struct stat status
        {};
        const char* lookup = located.second != nullptr ? located.second : file.c_str();
        if (::fstatat(located.first, lookup, &status, 0) != 0 || !S_ISREG(status.st_mode))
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

/// The manifest's entries, parsed again only when its text changes (most logins read the same one).
/// The errors of the entries it leaves out are logged at every read, as a fresh parse logs them.
class ManifestCache
{
public:
    struct Reading
    {
        std::string text;
        std::vector<AssetEntry> entries;
        std::vector<std::string> leftOut;
    };

    std::shared_ptr<const Reading> Read(std::string text)
    {
        std::shared_ptr<const Reading> reading;
        {
            std::lock_guard lock(m_lock);
            reading = m_last;
        }
        if (!reading || reading->text != text)
        {
            auto fresh = std::make_shared<Reading>();
            fresh->entries = AssetManifest::Read(text, fresh->leftOut);
            fresh->text = std::move(text);
            reading = fresh;
            std::lock_guard lock(m_lock);
            m_last = reading;
        }
        for (const std::string& message : reading->leftOut)
        {
            LibraryLog::Error(message);
        }
        return reading;
    }

private:
    std::mutex m_lock;
    std::shared_ptr<const Reading> m_last;
};

ManifestCache& Manifests()
{
    static ManifestCache cache;
    return cache;
}

/// The whole file; nothing when it cannot be opened.
std::optional<std::string> ReadWholeFile(const fs::path& path)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
    {
        return std::nullopt;
    }
    std::string text;
    char buffer[1 << 16];
    for (std::size_t read = 0; (read = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;)
    {
        text.append(buffer, read);
    }
    return text;
}

/// The store's folders opened for the lookups of the files in them, each found once from the store
/// folder (AT_FDCWD, and so the absolute path, for any that cannot be opened).
class OpenFolders
{
public:
    explicit OpenFolders(const fs::path& store) : m_store(::open(store.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}
    ~OpenFolders()
    {
        for (const auto& [folder, fd] : m_folders)
        {
            Close(fd);
        }
        Close(m_store);
    }
    OpenFolders(const OpenFolders&) = delete;
    OpenFolders& operator=(const OpenFolders&) = delete;

    /// The folder to look the store file up from and its name there.
    std::pair<int, const char*> Locate(const std::string& file)
    {
        const std::size_t slash = file.rfind('/');
        if (m_store < 0)
        {
            return {AT_FDCWD, nullptr};
        }
        if (slash == std::string::npos)
        {
            return {m_store, file.c_str()};
        }
        auto [found, added] = m_folders.try_emplace(file.substr(0, slash), -1);
        if (added)
        {
            found->second = ::openat(m_store, found->first.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        }
        return found->second < 0 ? std::pair<int, const char*>{AT_FDCWD, nullptr}
                                 : std::pair<int, const char*>{found->second, file.c_str() + slash + 1};
    }

private:
    static void Close(int fd)
    {
        if (fd >= 0)
        {
            ::close(fd);
        }
    }

    int m_store;
    std::unordered_map<std::string, int> m_folders;
};

/// A store file's entry names a safe relative path, so it stays inside the (absolute) store folder.
AssetMetadata MetadataOf(const AssetEntry& entry, const std::string& store, OpenFolders& folders)
{
    AssetMetadata metadata{entry.name, entry.hash, entry.url, entry.size};
    if (entry.file.empty())
    {
        return metadata;
    }
    const std::string file = store + "/" + entry.file;
    std::optional<std::string> hash = StoreHashes().Hash(folders.Locate(entry.file), file);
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
    std::optional<std::string> text = ReadWholeFile(store / "manifest.json");
    if (!text)
    {
        return metadata;
    }
    const std::shared_ptr<const ManifestCache::Reading> manifest = Manifests().Read(std::move(*text));
    const std::string storeText = store.string();
    OpenFolders folders(store);
    for (const AssetEntry& entry : manifest->entries)
    {
        metadata.insert_or_assign(entry.name, MetadataOf(entry, storeText, folders));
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
    RefuseUnsafe(name);
    return CacheFolder() / name;
}

std::string AssetStore::LocalFile(const std::string& name)
{
    RefuseUnsafe(name);
    // One kept text for every thread, under a lock: a thread-local one in this loaded library left
    // dynamic thread storage behind that the leak checker's thread walk crashed on.
    static std::mutex lock;
    static std::uint64_t folderGeneration = 0;
    static std::string folder;
    std::string local;
    {
        const std::lock_guard<std::mutex> guard(lock);
        const std::uint64_t generation = StateFolder::Generation();
        if (generation != folderGeneration || folder.empty())
        {
            folder = CacheFolder().string();
            folderGeneration = generation;
        }
        // The cache folder ends in "assets" and a safe name is relative: the text LocalPath makes.
        local = folder + '/' + name;
    }
    struct stat info
    {};
    return ::stat(local.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? local : std::string();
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
    const std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes)
    {
        return std::nullopt;
    }
    return Signing::Hex(Signing::Sha256(*bytes));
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
