#pragma once

// The native lists in which the purchase service hands out its products and vouchers (guarded form).

#include "cloud_sdk/commerce/PaymentProduct.h"
#include "cloud_sdk/commerce/PaymentVoucher.h"
#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/NativeList.h"

namespace Zelk
{

struct CatalogProductsTraits
{
    static constexpr const char* CLASS_NAME = "CatalogProducts";
    using Value = PaymentProduct;
    static constexpr bool GUARDED = true;
    static constexpr bool CHECKS_VALUES = true;
    ZELK_LIST_ENTRIES(CatalogProducts)
};

struct WalletVouchersTraits
{
    static constexpr const char* CLASS_NAME = "WalletVouchers";
    using Value = PaymentVoucher;
    static constexpr bool GUARDED = true;
    static constexpr bool CHECKS_VALUES = true;
    ZELK_LIST_ENTRIES(WalletVouchers)
};

using CatalogProducts = NativeList<CatalogProductsTraits>;
using WalletVouchers = NativeList<WalletVouchersTraits>;

} // namespace Zelk
