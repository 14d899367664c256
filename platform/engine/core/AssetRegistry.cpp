/*
 * Holds the assets and drives their life from OnEnable to deletion. Removal takes an asset out of
 * the list before its teardown, so its own callbacks can no longer find it here.
 */
#include "engine/core/AssetRegistry.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine
{

AssetRegistry::~AssetRegistry()
{
    Clear();
}

void AssetRegistry::Add(std::unique_ptr<Asset> asset, std::string name)
{
    asset->SetName(std::move(name));
    asset->m_runtime = &m_runtime;
    Asset& added = *asset;
    m_assets.push_back(std::move(asset));
    // Runs last, with name, runtime and list entry in place; OnEnable may create further assets,
    // since list growth moves only the pointers.
    added.OnEnable();
}

bool AssetRegistry::Remove(Asset& asset)
{
    auto it =
        std::find_if(m_assets.begin(), m_assets.end(), [&asset](const auto& entry) { return entry.get() == &asset; });
    if (it == m_assets.end())
    {
        return false;
    }
    std::unique_ptr<Asset> owned = std::move(*it);
    m_assets.erase(it);
    Teardown(std::move(owned));
    return true;
}

void AssetRegistry::Clear()
{
    // Checked afresh each pass, so assets added by a teardown callback go too.
    while (!m_assets.empty())
    {
        std::unique_ptr<Asset> owned = std::move(m_assets.back());
        m_assets.pop_back();
        Teardown(std::move(owned));
    }
}

void AssetRegistry::Teardown(std::unique_ptr<Asset> asset)
{
    asset->OnDisable();
    asset->OnDestroy();
    m_runtime.NotifyDestroyed(*asset);
}

} // namespace engine
