#pragma once

#include <map>
#include <string>

#include "cloud_sdk/core/NetworkProvider.h"
#include "cloud_sdk/core/OtherPlayerData.h"
#include "cloud_sdk/core/Proxy.h"

namespace Zelk
{

/// The read-only view of another player that the session's player search returns.
class OtherPlayer : public Proxy
{
public:
    /// A new, owned copy; raises a pending native error.
    OtherPlayer(const OtherPlayer& other);
    OtherPlayer(OtherPlayer&&) noexcept = default;
    OtherPlayer& operator=(OtherPlayer&&) noexcept = default;
    OtherPlayer(void* cPtr, bool cMemoryOwn);

    std::string GetPlayerId() const;
    /// A new owned record.
    OtherPlayerData GetData() const;
    /// A copy of the player's linked networks.
    std::map<NetworkProvider, std::string> GetNetworks() const;
};

} // namespace Zelk
