/*
 * Feeds the shop's two config assets from each delivered app configuration and answers product
 * queries from them. OnAppConfigLoaded hands each asset to TakeRecord, which replaces its data
 * only if the configuration has the record. The queries keep no copy of their own: they read ids
 * from shopOrderConfig and resolve them through FindProduct in shopConfig, so a new delivery shows
 * in the next call. Either asset may be null, and the queries then return an empty, null or
 * "unknown" result.
 */
#include "meta/shop/ShopManager.h"

#include <algorithm>

#include "engine/io/JsonCodec.h"
#include "framework/kernel/Debug.h"
#include "meta/shop/ShopOrderConfig.h"

namespace TamselMeta
{
namespace
{
// The record of that name into the asset, or the warning that the configuration lacks it.
template <class Config>
void TakeRecord(const AppConfigData& config, Config* asset, std::string_view shortName)
{
    // An asset that is not wired is skipped without a warning.
    if (asset == nullptr)
    {
        return;
    }
    // The record type is taken from what Data() returns, so a Config type needs Data(), SetData()
    // and CONFIG_NAME to be used here.
    auto data = config.GetConfig<std::remove_cvref_t<decltype(asset->Data())>>(Config::CONFIG_NAME);
    if (!data)
    {
        Vantu::Debug::LogWarning("Vossel data doesn't contain " + std::string(shortName) + ".");
        // The asset keeps the data it had before.
        return;
    }
    asset->SetData(std::move(*data));
    Vantu::Debug::Log(std::string(shortName) + " from Vossel: " + engine::PlainJson::ToText(asset->Data()));
}
} // namespace

void ShopManager::Init(const InitDone& onInitDone)
{
    if (IsInit())
    {
        return;
    }
    // Set before subscribing, so a callback that runs during the subscription already finds the
    // manager initialised.
    SetIsInit(true);
    m_subscription.SubscribeAndCatchUp(GetRuntime(), [this] { OnAppConfigLoaded(); });
    if (onInitDone)
    {
        onInitDone(typeid(*this));
    }
}

void ShopManager::Reset()
{
    m_subscription.Unsubscribe();
    SetIsInit(false);
}

void ShopManager::OnAppConfigLoaded()
{
    IAppConfigSource* source = m_subscription.Source();
    const AppConfigData* config = source != nullptr ? source->GetAppConfigData() : nullptr;
    // Without a configuration both assets keep their records, and no warning is logged.
    if (config == nullptr)
    {
        return;
    }
    // The two records are taken independently; one that is missing does not hold back the other.
    TakeRecord(*config, shopConfig, "ShopConfig");
    TakeRecord(*config, shopOrderConfig, "ShopOrderConfig");
}

const ShopConfig::ShopProduct* ShopManager::FindProduct(std::string_view productId) const
{
    const std::vector<ShopConfig::ShopProduct>* products = GetAllProducts();
    if (products == nullptr)
    {
        return nullptr;
    }
    // The first match wins if an id is configured twice. The result points into the shop asset's
    // own list, so it must not be kept across a SetData.
    const auto found = std::find_if(products->begin(), products->end(), [&](const ShopConfig::ShopProduct& product) {
        return product.productId == productId;
    });
    return found != products->end() ? &*found : nullptr;
}

std::vector<ShopConfig::ShopProduct> ShopManager::GetShopProducts(const std::vector<std::string>& bundleIds) const
{
    std::vector<ShopConfig::ShopProduct> products;
    for (const std::string& id : bundleIds)
    {
        if (const ShopConfig::ShopProduct* product = FindProduct(id))
        {
            // Products are copied, so the returned list stays usable after a later delivery
            // replaces the record.
            products.push_back(*product);
        }
    }
    return products;
}

std::vector<ShopConfig::ShopProduct> ShopManager::GetShopProductsHighlight() const
{
    return shopOrderConfig != nullptr ? GetShopProducts(shopOrderConfig->HighlightedBundles())
                                      : std::vector<ShopConfig::ShopProduct>{};
}

std::vector<ShopConfig::ShopProduct> ShopManager::GetShopProductsVisible() const
{
    return shopOrderConfig != nullptr ? GetShopProducts(shopOrderConfig->VisibleBundles())
                                      : std::vector<ShopConfig::ShopProduct>{};
}

// Returns the configured product id without looking it up, so it need not belong to an existing
// product. An empty id with the label on comes back as an empty string, not as nothing.
std::optional<std::string> ShopManager::GetPopularProductName() const
{
    if (shopOrderConfig == nullptr || !shopOrderConfig->ShowPopular())
    {
        return std::nullopt;
    }
    return shopOrderConfig->Popular();
}

std::optional<std::string> ShopManager::GetBestValueProductName() const
{
    if (shopOrderConfig == nullptr || !shopOrderConfig->ShowMostValuable())
    {
        return std::nullopt;
    }
    return shopOrderConfig->MostValuable();
}

std::string ShopManager::GetProductCategory(std::string_view productId) const
{
    const ShopConfig::ShopProduct* product = FindProduct(productId);
    if (product == nullptr)
    {
        return "unknown";
    }
    // Only the number of items decides, not their type: one item gives "coins", while three, or
    // none, give "bundle".
    return product->bundleItems.size() == 1 ? "coins" : "bundle";
}

const std::vector<ShopConfig::ShopProduct>* ShopManager::GetAllProducts() const
{
    // Points at the asset's list itself, not at a copy, so the contents change with the next
    // SetData.
    return shopConfig != nullptr ? &shopConfig->Products() : nullptr;
}

} // namespace TamselMeta
