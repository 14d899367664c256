#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "cloud_sdk/core/Proxy.h"

namespace Zelk
{

/// `Payment.Voucher`: one voucher of the player's wallet.
class PaymentVoucher : public Proxy
{
public:
    /// Where a voucher came from.
    enum class SourceType : std::int32_t
    {
        Purchase = 0,
        Reward = 1,
        Donation = 2,
        Codes = 3,
        Other = 4,
    };

    /// An owned copy of the other voucher; raises a pending native error.
    PaymentVoucher(const PaymentVoucher& other);
    /// An owned voucher; each raises a pending native error.
    PaymentVoucher(const std::string& id, const std::string& productId, bool isConsumable, bool isAutorenewable,
                   const std::string& clientDataString, SourceType sourceType, const std::string& sourceId,
                   std::uint64_t expirationTime);
    PaymentVoucher(const std::string& id, const std::string& productId, bool isConsumable, bool isAutorenewable,
                   const std::string& clientDataString, SourceType sourceType, const std::string& sourceId);
    PaymentVoucher(PaymentVoucher&&) noexcept = default;
    PaymentVoucher& operator=(PaymentVoucher&&) noexcept = default;
    /// Wraps a native voucher; owns it when cMemoryOwn.
    PaymentVoucher(void* cPtr, bool cMemoryOwn);

    bool IsConsumable() const;
    /// Warning: does not check for disposal.
    bool IsAutorenewable() const;
    std::string GetId() const;
    std::string GetProductId() const;
    std::map<std::string, std::string> GetClientData() const;
    std::string GetClientDataString() const;
    SourceType GetSourceType() const;
    std::string GetSourceId() const;
    /// Warning: does not check for disposal.
    std::uint64_t GetExpirationTime() const;
    static std::string TypeToString(SourceType type);
};

} // namespace Zelk
