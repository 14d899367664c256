#include "framework/assets/AssetBundle.h"

#include <fmt/format.h>

#include "engine/io/Crypto.h"
#include "engine/io/Json.h"
#include "framework/assets/AssetBundleFormat.h"

namespace Vantu
{

namespace
{

void SetError(std::string* error, std::string message)
{
    if (error != nullptr)
    {
        *error = std::move(message);
    }
}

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

std::unique_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& path, std::string* error,
                                                       std::shared_ptr<BundleFileCache> cache)
{
    std::string reason;
    std::unique_ptr<engine::ZipReader> archive = engine::ZipReader::OpenFile(path, &reason);
    if (archive == nullptr)
    {
        SetError(error, reason);
        return nullptr;
    }
    std::optional<std::string> infoText = archive->ReadEntryText(AssetBundleFormat::INFO_ENTRY, &reason, 1u << 20);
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
    const nlohmann::json& format = (*info)["format"];
    const nlohmann::json& name = (*info)["name"];
    const nlohmann::json& assets = (*info)["assets"];
    const nlohmann::json& dependencies = (*info)["dependencies"];
    if (!format.is_number_integer() || format.get<int>() != AssetBundleFormat::VERSION || !name.is_string() ||
        !assets.is_object() || !IsStringArray(dependencies))
    {
        SetError(error, fmt::format("{}: bundle info of an unknown format", path.string()));
        return nullptr;
    }

    std::unique_ptr<AssetBundle> bundle(new AssetBundle());
    for (const auto& [assetName, entry] : assets.items())
    {
        if (!entry.is_object() || !entry["file"].is_string() || !entry["md5"].is_string())
        {
            SetError(error, fmt::format("{}: asset '{}' is described badly", path.string(), assetName));
            return nullptr;
        }
        bundle->m_assets[assetName] = {entry["file"].get<std::string>(), entry["md5"].get<std::string>()};
    }
    bundle->m_path = path;
    bundle->m_name = name.get<std::string>();
    bundle->m_dependencies = dependencies.get<std::vector<std::string>>();
    bundle->m_archive = std::move(archive);
    if (cache != nullptr && cache->Track(path))
    {
        bundle->m_cache = std::move(cache);
    }
    return bundle;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const
{
    std::vector<std::string> names;
    names.reserve(m_assets.size());
    for (const auto& entry : m_assets)
    {
        names.push_back(entry.first);
    }
    return names;
}

bool AssetBundle::Contains(const std::string& assetName) const
{
    return m_assets.contains(assetName);
}

std::optional<engine::Bytes> AssetBundle::LoadAsset(const std::string& assetName, std::string* error) const
{
    if (m_cache != nullptr && IsLoaded())
    {
        if (std::shared_ptr<const engine::Bytes> kept = m_cache->FindBytes(m_path, assetName))
        {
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
    if (m_archive == nullptr)
    {
        SetError(error, fmt::format("bundle '{}' is unloaded", m_name));
        return std::nullopt;
    }
    auto found = m_assets.find(assetName);
    if (found == m_assets.end())
    {
        SetError(error, fmt::format("bundle '{}' has no asset '{}'", m_name, assetName));
        return std::nullopt;
    }
    std::string reason;
    std::optional<engine::Bytes> bytes = m_archive->ReadEntry(found->second.file, &reason);
    if (!bytes)
    {
        SetError(error, fmt::format("bundle '{}', asset '{}': {}", m_name, assetName, reason));
        return std::nullopt;
    }
    if (engine::Md5Hex(*bytes) != found->second.md5)
    {
        SetError(error, fmt::format("bundle '{}', asset '{}': content does not match its hash", m_name, assetName));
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
    return std::string(bytes->begin(), bytes->end());
}

void AssetBundle::Unload(bool /*unloadAllLoadedObjects*/)
{
    m_archive.reset();
}

} // namespace Vantu
