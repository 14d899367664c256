#pragma once

#include <cstdint>
#include <string>

#include "cloud_sdk/core/Proxy.h"

namespace Zelk
{

/// One access token with its expiry instant (UTC milliseconds on the library's clock).
class AccessToken : public Proxy
{
public:
    /// A new, owned token; raises a pending native error.
    AccessToken(const std::string& accessToken, std::int64_t expiresAtMSecs);
    /// A new, owned copy (of nothing for an absent source); raises a pending native error.
    AccessToken(const AccessToken& accessToken);
    AccessToken(AccessToken&&) noexcept = default;
    AccessToken& operator=(AccessToken&&) noexcept = default;
    /// Wraps a native token; owns it when cMemoryOwn.
    AccessToken(void* cPtr, bool cMemoryOwn);

    std::string GetToken() const;
    bool IsExpired() const;
    std::int64_t ExpiresInMillis() const;
};

} // namespace Zelk
