/*
 * Opens a bundle, a zip archive with a JSON info entry, and hands out its assets by name once
 * their MD5 has been checked. LoadFromFile takes the info from the cache or through ReadInfo.
 * Loads look in the cache first and otherwise go through ReadChecked, which opens the archive when
 * needed. m_info is set before a bundle reaches a caller and survives Unload, so its name and
 * dependencies stay available. Failures return null and put the reason in an optional string.
 */
#include "framework/assets/AssetBundle.h"

#include <fmt/format.h>

#include "engine/io/Crypto.h"
#include "engine/io/Json.h"
#include "framework/assets/AssetBundleFormat.h"

namespace Vantu
{

namespace
{

// Callers that do not want the reason pass null, so the other methods can report without checking.
void SetError(std::string* error, std::string message)
{
    if (error != nullptr)
    {
        *error = std::move(message);
    }
}

// An empty array passes, as for a bundle without dependencies. Testing each element up front keeps
// the later conversion to a vector of strings from throwing.
bool IsStringArray(const nlohmann::json& value)
{
    if (!value.is_array())
    {
        return false;
    }
    for (const nlohmann::json& element : value)
    {
        if (!element.is_string())
        {
            return false;
        }
    }
    return true;
}

} // namespace

std::shared_ptr<const AssetBundle::Info> AssetBundle::ReadInfo(const engine::ZipReader& archive,
                                                               const std::filesystem::path& path, std::string* error)
{
    std::string reason;
    std::optional<std::string> infoText = archive.ReadEntryText(AssetBundleFormat::INFO_ENTRY, &reason, 1u << 20);
    if (!infoText)
    {
        SetError(error, fmt::format("{}: no bundle info: {}", path.string(), reason));
        return nullptr;
    }
    std::optional<nlohmann::json> info = engine::Json::Parse(*infoText, &reason);
    if (!info || !info->is_object())
    {
        SetError(error, fmt::format("{}: unreadable bundle info: {}", path.string(), reason));
        return nullptr;
    }
    // On a non-const object, operator[] inserts null for a missing key, so an absent field fails
    // the type checks below. nlohmann::json keeps objects in a std::map, so these references stay
    // valid while later lookups insert.
    const nlohmann::json& format = (*info)["format"];
    const nlohmann::json& name = (*info)["name"];
    const nlohmann::json& assets = (*info)["assets"];
    const nlohmann::json& dependencies = (*info)["dependencies"];
    // The type test must precede get<int>, which throws on a value that is not a number.
    if (!format.is_number_integer() || format.get<int>() != AssetBundleFormat::VERSION || !name.is_string() ||
        !assets.is_object() || !IsStringArray(dependencies))
    {
        SetError(error, fmt::format("{}: bundle info of an unknown format", path.string()));
        return nullptr;
    }

    auto read = std::make_shared<Info>();
    for (const auto& [assetName, entry] : assets.items())
    {
        if (!entry.is_object() || !entry["file"].is_string() || !entry["md5"].is_string())
        {
            SetError(error, fmt::format("{}: asset '{}' is described badly", path.string(), assetName));
            return nullptr;
        }
        // The key is the name callers use; file is the zip entry that ReadChecked reads, and md5
        // the hash it compares.
        read->assets[assetName] = {entry["file"].get<std::string>(), entry["md5"].get<std::string>()};
    }
    read->name = name.get<std::string>();
    read->dependencies = dependencies.get<std::vector<std::string>>();
    return read;
}

std::unique_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& path, std::string* error,
                                                       std::shared_ptr<BundleFileCache> cache)
{
    std::unique_ptr<AssetBundle> bundle(new AssetBundle());
    bundle->m_path = path;
    bundle->m_loaded = true;
    // If the cache does not track the file, m_cache stays null and the bundle works without it,
    // even though one was passed.
    if (cache != nullptr && cache->Track(path))
    {
        bundle->m_cache = std::move(cache);
        bundle->m_info = bundle->m_cache->FindDecoded<Info>(path, std::string(AssetBundleFormat::INFO_ENTRY));
    }
    // A kept info leaves the archive closed until an asset that is not kept is read.
    if (bundle->m_info != nullptr)
    {
        return bundle;
    }
    std::string reason;
    bundle->m_archive = engine::ZipReader::OpenFile(path, &reason);
    if (bundle->m_archive == nullptr)
    {
        SetError(error, reason);
        return nullptr;
    }
    bundle->m_info = ReadInfo(*bundle->m_archive, path, error);
    if (bundle->m_info == nullptr)
    {
        return nullptr;
    }
    if (bundle->m_cache != nullptr)
    {
        // Kept only after a successful read, so a broken bundle is read afresh on the next
        // attempt.
        bundle->m_cache->KeepDecoded(path, std::string(AssetBundleFormat::INFO_ENTRY), bundle->m_info);
    }
    return bundle;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const
{
    std::vector<std::string> names;
    names.reserve(m_info->assets.size());
    for (const auto& entry : m_info->assets)
    {
        names.push_back(entry.first);
    }
    return names;
}

bool AssetBundle::Contains(const std::string& assetName) const
{
    return m_info->assets.contains(assetName);
}

std::optional<engine::Bytes> AssetBundle::LoadAsset(const std::string& assetName, std::string* error) const
{
    // The loaded test makes an unloaded bundle fail even for assets the cache still holds: the
    // call falls through to ReadChecked, which reports the error.
    if (m_cache != nullptr && IsLoaded())
    {
        if (std::shared_ptr<const engine::Bytes> kept = m_cache->FindBytes(m_path, assetName))
        {
            // Returns a copy without hashing again, since bytes are kept only after ReadChecked
            // has passed them.
            return *kept;
        }
    }
    std::optional<engine::Bytes> bytes = ReadChecked(assetName, error);
    if (m_cache != nullptr && bytes)
    {
        m_cache->KeepBytes(m_path, assetName, std::make_shared<const engine::Bytes>(*bytes));
    }
    return bytes;
}

std::optional<engine::Bytes> AssetBundle::ReadChecked(const std::string& assetName, std::string* error) const
{
    // Must come before the archive is opened: Unload leaves m_archive null, and the lazy opening
    // below would otherwise bring the bundle back to life.
    if (!m_loaded)
    {
        SetError(error, fmt::format("bundle '{}' is unloaded", GetName()));
        return std::nullopt;
    }
    auto found = m_info->assets.find(assetName);
    if (found == m_info->assets.end())
    {
        SetError(error, fmt::format("bundle '{}' has no asset '{}'", GetName(), assetName));
        return std::nullopt;
    }
    std::string reason;
    // Null when the info came from the cache. m_archive is mutable so that a const load can open
    // it; a failed opening leaves it null and is tried again on the next load.
    if (m_archive == nullptr)
    {
        m_archive = engine::ZipReader::OpenFile(m_path, &reason);
    }
    // Whichever step fails, opening or reading, fills the same reason for the message below.
    std::optional<engine::Bytes> bytes =
        m_archive != nullptr ? m_archive->ReadEntry(found->second.file, &reason) : std::nullopt;
    if (!bytes)
    {
        SetError(error, fmt::format("bundle '{}', asset '{}': {}", GetName(), assetName, reason));
        return std::nullopt;
    }
    // Compared as text, so the info entry must write its hashes in the letter case Md5Hex returns.
    if (engine::Md5Hex(*bytes) != found->second.md5)
    {
        SetError(error, fmt::format("bundle '{}', asset '{}': content does not match its hash", GetName(), assetName));
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> AssetBundle::LoadText(const std::string& assetName, std::string* error) const
{
    std::optional<engine::Bytes> bytes = LoadAsset(assetName, error);
    if (!bytes)
    {
        return std::nullopt;
    }
    // Built from the byte range, so embedded zero bytes survive and no encoding is converted.
    return std::string(bytes->begin(), bytes->end());
}

// Ends loading for good, as no method sets m_loaded again; a new LoadFromFile is needed. The info
// and the cache's entries stay.
void AssetBundle::Unload(bool /*unloadAllLoadedObjects*/)
{
    m_archive.reset();
    m_loaded = false;
}

} // namespace Vantu
