#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"

namespace engine
{

class Runtime;

/// Owns the run's configured assets, in creation order.
class AssetRegistry
{
public:
    explicit AssetRegistry(Runtime& runtime) : m_runtime(runtime) {}
    ~AssetRegistry();
    AssetRegistry(const AssetRegistry&) = delete;
    AssetRegistry& operator=(const AssetRegistry&) = delete;

    /// Creates an asset named name from args and calls its OnEnable.
    template <class T, class... Args>
        requires std::derived_from<T, Asset>
    T& Create(std::string name, Args&&... args)
    {
        auto asset = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *asset;
        Add(std::move(asset), std::move(name));
        return result;
    }
    /// The first asset of that name that is a T, or null.
    template <class T>
    T* Find(std::string_view name) const
    {
        for (const auto& asset : m_assets)
        {
            if (asset->GetName() == name)
            {
                if (T* found = dynamic_cast<T*>(asset.get()))
                {
                    return found;
                }
            }
        }
        return nullptr;
    }
    /// Every asset that is a T.
    template <class T>
    std::vector<T*> FindAll() const
    {
        std::vector<T*> out;
        for (const auto& asset : m_assets)
        {
            if (T* found = dynamic_cast<T*>(asset.get()))
            {
                out.push_back(found);
            }
        }
        return out;
    }
    /// Removes and deletes an asset (OnDisable, OnDestroy); false when it is not registered here.
    bool Remove(Asset& asset);
    /// Removes every asset, newest first.
    void Clear();
    std::size_t Count() const { return m_assets.size(); }

private:
    void Add(std::unique_ptr<Asset> asset, std::string name);
    void Teardown(std::unique_ptr<Asset> asset);

    Runtime& m_runtime;
    std::vector<std::unique_ptr<Asset>> m_assets;
};

} // namespace engine
