#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "cloud_sdk/commerce/PaymentSubscriptionPeriod.h"
#include "cloud_sdk/core/Proxy.h"

namespace Zelk
{

/// `Payment.Product`: one product of the store catalog. Products from `Payment.GetCatalog` are
/// owned copies and outlive the service.
class PaymentProduct : public Proxy
{
public:
    enum class ProductType : std::int32_t
    {
        Consumable = 0,
        Nonconsumable = 1,
        Autorenewable = 2,
    };

    /// An owned copy of the other product; raises a pending native error.
    PaymentProduct(const PaymentProduct& other);
    /// An owned product made from its JSON text; raises a pending native error.
    explicit PaymentProduct(std::string_view productJSON);
    PaymentProduct(PaymentProduct&&) noexcept = default;
    PaymentProduct& operator=(PaymentProduct&&) noexcept = default;
    /// Wraps a native product; owns it when cMemoryOwn.
    PaymentProduct(void* cPtr, bool cMemoryOwn);

    /// The catalog id, which the shop configuration refers to.
    std::string GetId() const;
    std::string GetProviderId() const;
    ProductType GetProductType() const;
    std::string GetToken() const;
    /// The display name.
    std::string GetName() const;
    std::string GetReferenceName() const;
    /// The price as the store formats it for display.
    std::string GetPrice() const;
    std::string GetUnformattedPrice() const;
    std::string GetCurrencyCode() const;
    std::string GetCountryCode() const;
    float GetReferencePrice() const;
    std::string GetDescription() const;
    /// A new map at each call; changing it changes nothing in the product.
    std::map<std::string, std::string> GetProviderData() const;
    std::string GetProviderDataString() const;
    std::map<std::string, std::string> GetClientData() const;
    std::string GetClientDataString() const;
    /// A view of the product's own period, valid while the product lives.
    /// Warning: does not check for disposal.
    PaymentSubscriptionPeriod GetSubscriptionPeriod() const;
    std::string ToJson() const;
    static std::string TypeToString(ProductType type);

    /// Write the values into the native product; each raises a pending native error.
    void SetProviderInfo(const std::string& name, const std::string& localizedPrice, const std::string& description,
                         const std::string& unformattedPrice, const std::string& currencyCode,
                         const std::string& countryCode);
    void SetProviderInfo(const std::string& name, const std::string& localizedPrice, const std::string& description,
                         const std::string& unformattedPrice, const std::string& currencyCode);
    void SetProviderInfo(const std::string& name, const std::string& localizedPrice, const std::string& description,
                         const std::string& unformattedPrice);
    void SetProviderInfo(const std::string& name, const std::string& localizedPrice, const std::string& description);
};

} // namespace Zelk
