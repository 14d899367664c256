/*
 * Creates, copies and reads login credentials whose data stays in the native object: the creating
 * constructors hand a fresh native pointer, as owned, to the wrapping constructor, and each getter
 * asks the native side anew.
 */
#include "cloud_sdk/core/NetworkCredentials.h"

#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/RAVOVID.h"

namespace Zelk
{
namespace
{
constexpr const char* CLASS_NAME = "NetworkCredentials";

void DeleteCredentials(void* cPtr)
{
    Native::Zelk_delete_NetworkCredentials(cPtr);
}
} // namespace

NetworkCredentials::NetworkCredentials(NetworkProvider provider, const std::string& credentials)
    : NetworkCredentials(
          Native::Zelk_new_NetworkCredentials_0(static_cast<std::int32_t>(provider), credentials.c_str()), true)
{
    // The delegated constructor has finished by now, so the object counts as constructed: an error
    // thrown here still runs the destructor of the proxy that owns the new native pointer.
    RAVOVID::SWIGPendingException::RaisePending();
}

NetworkCredentials::NetworkCredentials(const NetworkCredentials& other)
    : NetworkCredentials(Native::Zelk_new_NetworkCredentials_1(getCPtr(&other)), true)
{
    RAVOVID::SWIGPendingException::RaisePending();
}

NetworkCredentials::NetworkCredentials(void* cPtr, bool cMemoryOwn)
    : Proxy(cPtr, cMemoryOwn, CLASS_NAME, &DeleteCredentials)
{}

NetworkProvider NetworkCredentials::GetNetworkProvider() const
{
    return static_cast<NetworkProvider>(Native::Zelk_NetworkCredentials_GetNetworkProvider(Self()));
}

std::string NetworkCredentials::GetNetworkName() const
{
    return RAVOVID::SWIGStringHelper::Take(Native::Zelk_NetworkCredentials_GetNetworkName(Self()));
}

std::string NetworkCredentials::GetCredentials() const
{
    return RAVOVID::SWIGStringHelper::Take(Native::Zelk_NetworkCredentials_GetCredentials(Self()));
}

} // namespace Zelk
