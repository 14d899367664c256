#pragma once

#include <cstdint>

namespace Zelk
{

/// The login networks.
enum class NetworkProvider : std::int32_t
{
    ProviderFacebook = 0,
    ProviderGameCenter = 1,
    ProviderDummy = 2,
    ProviderVantuAccount = 3,
    ProviderGoogle = 4,
};

} // namespace Zelk
