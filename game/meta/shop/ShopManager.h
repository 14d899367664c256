#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/kernel/ManagerAsset.h"
#include "meta/AppConfigData.h"
#include "meta/shop/ShopConfig.h"

namespace TamselMeta
{

class ShopOrderConfig;

/// The shop's content and order: takes "ShopConfigData" and "ShopOrderConfigData" of every app
/// configuration and answers product lists in the configured order, the labelled products and a
/// product's analytics category. A configured manager asset.
class ShopManager : public Vantu::ManagerAsset
{
public:
    // Wiring, set by content; may be null.
    ShopConfig* shopConfig = nullptr;
    ShopOrderConfig* shopOrderConfig = nullptr;

    void Init(const InitDone& onInitDone) override;
    void BeforeReset() override {}
    /// Stops listening; the records stay.
    void Reset() override;
    void OnDisable() override { Reset(); }
    /// A delivery: each record it holds replaces the asset's, a missing one is warned about.
    void OnAppConfigLoaded();

    /// The products of the ids in their order; ids without a product are skipped, one listed twice
    /// comes twice.
    std::vector<ShopConfig::ShopProduct> GetShopProducts(const std::vector<std::string>& bundleIds) const;
    std::vector<ShopConfig::ShopProduct> GetShopProductsHighlight() const;
    std::vector<ShopConfig::ShopProduct> GetShopProductsVisible() const;
    /// The product labelled popular, when the label is on.
    std::optional<std::string> GetPopularProductName() const;
    /// The product labelled best value, when the label is on.
    std::optional<std::string> GetBestValueProductName() const;
    /// "coins" for a product of one item, "bundle" for more, "unknown" for an id without a product.
    std::string GetProductCategory(std::string_view productId) const;
    /// The product with that id; null without one (valid until the record changes).
    const ShopConfig::ShopProduct* FindProduct(std::string_view productId) const;
    /// The configured products; null without a configured shop.
    const std::vector<ShopConfig::ShopProduct>* GetAllProducts() const;

private:
    AppConfigSubscription m_subscription;
};

} // namespace TamselMeta
