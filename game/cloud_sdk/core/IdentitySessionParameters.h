#pragma once

#include <string>

#include "cloud_sdk/core/Proxy.h"

namespace Zelk
{

// One text property of the parameter block: a get and a set, each raising a pending native error.
#define ZELK_SESSION_PARAMETER(Property)                                                                               \
    std::string Property() const;                                                                                      \
    void Set##Property(const std::string& value);

/// The block of texts a native identity session is made from.
class IdentitySessionParameters : public Proxy
{
public:
    /// A new, owned block holding the library's defaults.
    IdentitySessionParameters();
    /// A new, owned block with the eight texts of the other, copied in property order.
    IdentitySessionParameters(const IdentitySessionParameters& other);
    IdentitySessionParameters(IdentitySessionParameters&&) noexcept = default;
    IdentitySessionParameters& operator=(IdentitySessionParameters&&) noexcept = default;
    /// Wraps a native block; owns it when cMemoryOwn.
    IdentitySessionParameters(void* cPtr, bool cMemoryOwn);

    ZELK_SESSION_PARAMETER(ServerUrl)
    ZELK_SESSION_PARAMETER(ClientId)
    ZELK_SESSION_PARAMETER(ClientVersion)
    ZELK_SESSION_PARAMETER(ClientSecret)
    ZELK_SESSION_PARAMETER(Locale)
    ZELK_SESSION_PARAMETER(DistributionChannel)
    ZELK_SESSION_PARAMETER(Definition)
    ZELK_SESSION_PARAMETER(BuildId)
};

#undef ZELK_SESSION_PARAMETER

} // namespace Zelk
