#pragma once

#include "cloud_sdk/commerce/BillingPrice.h"

namespace Zelk
{

/// `Billing.CatalogPrice`: a store price with its country and localised text.
class BillingCatalogPrice : public BillingPrice
{
public:
    BillingCatalogPrice();
    /// An owned copy; raises a pending native error.
    BillingCatalogPrice(const BillingCatalogPrice& other);
    /// Wraps a native catalog price; owns it when cMemoryOwn.
    BillingCatalogPrice(void* cPtr, bool cMemoryOwn);
    ~BillingCatalogPrice() override;
    using Proxy::Dispose;

    static void* getCPtr(const BillingCatalogPrice* price) { return price == nullptr ? nullptr : price->m_catalogCPtr; }

    std::string CountryCode() const;
    std::string LocalizedPrice() const;

protected:
    BillingCatalogPrice(void* cPtr, bool cMemoryOwn, const char* className);
    void Dispose(bool disposing) override;

private:
    void* m_catalogCPtr;
    bool m_catalogDisposed = false;
};

} // namespace Zelk
