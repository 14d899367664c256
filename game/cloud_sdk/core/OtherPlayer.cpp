/*
 * Reads another player's id, data and linked networks from a native object, returning the id and
 * networks as plain C++ values and the data as an owned proxy.
 */
#include "cloud_sdk/core/OtherPlayer.h"

#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/SwigTypeExtensions.h"

namespace Zelk
{
namespace
{
void DeleteOtherPlayer(void* cPtr)
{
    Native::Zelk_delete_OtherPlayer(cPtr);
}
} // namespace

OtherPlayer::OtherPlayer(const OtherPlayer& other) : OtherPlayer(Native::Zelk_new_OtherPlayer_1(getCPtr(&other)), true)
{
    RAVOVID::SWIGPendingException::RaisePending();
}

OtherPlayer::OtherPlayer(void* cPtr, bool cMemoryOwn) : Proxy(cPtr, cMemoryOwn, "OtherPlayer", &DeleteOtherPlayer) {}

std::string OtherPlayer::GetPlayerId() const
{
    return RAVOVID::SWIGStringHelper::Take(Native::Zelk_OtherPlayer_GetPlayerId(Self()));
}

OtherPlayerData OtherPlayer::GetData() const
{
    return OtherPlayerData(Native::Zelk_OtherPlayer_GetData(Self()), true);
}

std::map<NetworkProvider, std::string> OtherPlayer::GetNetworks() const
{
    // The dictionary proxy is only borrowed, so the native map is not freed here. The proxy is a
    // temporary that lives until ToDictionary has built the returned map.
    return SwigTypeExtensions::ToDictionary(NetworkProviderDict(Native::Zelk_OtherPlayer_GetNetworks(Self()), false));
}

} // namespace Zelk
