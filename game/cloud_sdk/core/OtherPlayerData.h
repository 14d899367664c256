#pragma once

#include <map>
#include <string>

#include "cloud_sdk/core/Proxy.h"

namespace Zelk
{

class PlayerData;

/// The public profile of another player.
class OtherPlayerData : public Proxy
{
public:
    /// A new, owned record made by the native side from the profile record; raises a pending native error.
    explicit OtherPlayerData(const PlayerData& data);
    /// A new, owned copy; raises a pending native error.
    OtherPlayerData(const OtherPlayerData& other);
    OtherPlayerData(OtherPlayerData&&) noexcept = default;
    OtherPlayerData& operator=(OtherPlayerData&&) noexcept = default;
    OtherPlayerData(void* cPtr, bool cMemoryOwn);

    std::map<std::string, std::string> GetPublic() const;
};

} // namespace Zelk
