/*
 * Parses the manifest text into a name-to-entry map for lookups and a separate list that keeps the
 * order of the text. Parsing is all or nothing: the first bad entry discards the whole manifest,
 * so callers never see a partial list. Lookups of unknown names give empty results instead of
 * failing.
 */
#include "framework/assets/AssetBundleManifest.h"

#include "engine/io/Json.h"

namespace Vantu
{

std::unique_ptr<AssetBundleManifest> AssetBundleManifest::FromJson(std::string_view text, std::string* error)
{
    // Returning nullptr from the helper lets each failing check store its reason and leave in one
    // statement; a caller that passed no error string just gets null.
    auto fail = [error](std::string reason) {
        if (error != nullptr)
        {
            *error = std::move(reason);
        }
        return nullptr;
    };
    std::string reason;
    std::optional<nlohmann::json> json = engine::Json::Parse(text, &reason);
    if (!json)
    {
        return fail(reason);
    }
    if (!json->is_object() || !(*json)["bundles"].is_array())
    {
        return fail("the manifest has no \"bundles\" list");
    }

    auto manifest = std::make_unique<AssetBundleManifest>();
    for (const nlohmann::json& bundle : (*json)["bundles"])
    {
        if (!bundle.is_object() || !bundle["name"].is_string() || !bundle["hash"].is_string() ||
            !bundle["dependencies"].is_array())
        {
            return fail("a manifest entry lacks its name, hash or dependencies");
        }
        Entry entry{bundle["hash"].get<std::string>(), {}};
        for (const nlohmann::json& dependency : bundle["dependencies"])
        {
            if (!dependency.is_string())
            {
                return fail("a manifest dependency is not a name");
            }
            entry.dependencies.push_back(dependency.get<std::string>());
        }
        std::string name = bundle["name"].get<std::string>();
        // The map detects duplicates: a second entry with the same name fails to insert and
        // rejects the manifest. The name is copied into the map first and moved into the list only
        // afterwards, because the error message still needs it.
        if (!manifest->m_entries.emplace(name, std::move(entry)).second)
        {
            return fail("the manifest lists '" + name + "' twice");
        }
        manifest->m_names.push_back(std::move(name));
    }
    return manifest;
}

std::string AssetBundleManifest::GetAssetBundleHash(const std::string& assetBundleName) const
{
    auto found = m_entries.find(assetBundleName);
    // An empty hash cannot be told from an unlisted bundle. AssetBundleManager skips both when it
    // builds its name map.
    return found == m_entries.end() ? std::string() : found->second.hash;
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& assetBundleName) const
{
    auto found = m_entries.find(assetBundleName);
    // An unknown bundle looks like one without dependencies, so callers that must tell them apart
    // need the name list.
    return found == m_entries.end() ? std::vector<std::string>() : found->second.dependencies;
}

} // namespace Vantu
