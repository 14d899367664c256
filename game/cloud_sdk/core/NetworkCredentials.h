#pragma once

#include <string>

#include "cloud_sdk/core/NetworkProvider.h"
#include "cloud_sdk/core/Proxy.h"

namespace Zelk
{

/// The proof of identity of one login network; what it carries lives in the native object.
class NetworkCredentials : public Proxy
{
public:
    /// New, owned credentials; raises a pending native error.
    NetworkCredentials(NetworkProvider provider, const std::string& credentials);
    /// A new, owned copy; raises a pending native error.
    NetworkCredentials(const NetworkCredentials& other);
    NetworkCredentials(NetworkCredentials&&) noexcept = default;
    NetworkCredentials& operator=(NetworkCredentials&&) noexcept = default;
    /// Wraps native credentials; owns them when cMemoryOwn.
    NetworkCredentials(void* cPtr, bool cMemoryOwn);

    NetworkProvider GetNetworkProvider() const;
    std::string GetNetworkName() const;
    std::string GetCredentials() const;
};

} // namespace Zelk
