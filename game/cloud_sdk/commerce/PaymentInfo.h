#pragma once

#include <cstdint>
#include <string>

#include "cloud_sdk/core/Proxy.h"

namespace Zelk
{

/// `Payment.Info`: the record of one purchase. The game receives owned copies from `Payment`.
class PaymentInfo : public Proxy
{
public:
    /// The state of a purchase; the names reach the purchase analytics as they stand.
    enum class PurchaseStatus : std::int32_t
    {
        PurchaseSucceeded = 0,
        PurchaseFailed = 1,
        PurchaseCanceled = 2,
        PurchasePending = 3,
        PurchaseRestored = 4,
        PurchaseWaiting = 5,
        PurchaseExpired = 6,
        PurchaseRefunded = 7,
        PurchaseUnavailable = 8,
    };

    /// An owned copy of the other record (0 passed for none); raises a pending native error.
    PaymentInfo(const PaymentInfo& other);
    PaymentInfo(PaymentInfo&&) noexcept = default;
    PaymentInfo& operator=(PaymentInfo&&) noexcept = default;
    /// Wraps a native record; owns it when cMemoryOwn.
    PaymentInfo(void* cPtr, bool cMemoryOwn);
    /// An owned copy of the record at the address, as the callbacks hand it over.
    static PaymentInfo CopyOf(void* cPtr);

    PurchaseStatus GetStatus() const;
    std::string GetTransactionId() const;
    std::string GetProductId() const;
    std::string GetReceiptId() const;
    std::string GetPurchaseId() const;
    std::string GetVoucherId() const;
    static std::string StatusToString(PurchaseStatus status);
};

} // namespace Zelk
