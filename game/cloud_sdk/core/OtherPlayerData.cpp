/*
 * Wraps the native record of another player's public profile. The two copying constructors have
 * the native side make a new object, pass it on as owned, and then raise an error left pending.
 */
#include "cloud_sdk/core/OtherPlayerData.h"

#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/PlayerData.h"
#include "cloud_sdk/core/SwigTypeExtensions.h"

namespace Zelk
{
namespace
{
void DeleteOtherPlayerData(void* cPtr)
{
    Native::Zelk_delete_OtherPlayerData(cPtr);
}
} // namespace

OtherPlayerData::OtherPlayerData(const PlayerData& data)
    : OtherPlayerData(Native::Zelk_new_OtherPlayerData_0(getCPtr(&data)), true)
{
    // The delegated constructor has finished by now, so a throw here still runs the destructor,
    // which deletes the new native object.
    RAVOVID::SWIGPendingException::RaisePending();
}

OtherPlayerData::OtherPlayerData(const OtherPlayerData& other)
    : OtherPlayerData(Native::Zelk_new_OtherPlayerData_1(getCPtr(&other)), true)
{
    RAVOVID::SWIGPendingException::RaisePending();
}

OtherPlayerData::OtherPlayerData(void* cPtr, bool cMemoryOwn)
    : Proxy(cPtr, cMemoryOwn, "OtherPlayerData", &DeleteOtherPlayerData)
{}

std::map<std::string, std::string> OtherPlayerData::GetPublic() const
{
    // The false marks the native map as borrowed: the temporary wrapper must not delete it.
    return SwigTypeExtensions::ToDictionary(StringDict(Native::Zelk_OtherPlayerData_GetPublic(Self()), false));
}

} // namespace Zelk
