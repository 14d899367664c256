/*
 * Both public constructors first create the native token, then hand it as owner to the pointer
 * constructor, which gives Proxy the deleter. The getters pass Self() to a native entry and
 * convert what comes back.
 */
#include "cloud_sdk/core/AccessToken.h"

#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/RAVOVID.h"

namespace Zelk
{
namespace
{
void DeleteToken(void* cPtr)
{
    Native::Zelk_delete_AccessToken(cPtr);
}
} // namespace

AccessToken::AccessToken(const std::string& accessToken, std::int64_t expiresAtMSecs)
    : AccessToken(Native::Zelk_new_AccessToken_0(accessToken.c_str(), expiresAtMSecs), true)
{
    // The delegated constructor has already finished here, so if this throws, the destructor still
    // runs for the wrapped pointer.
    RAVOVID::SWIGPendingException::RaisePending();
}

AccessToken::AccessToken(const AccessToken& accessToken)
    : AccessToken(Native::Zelk_new_AccessToken_1(getCPtr(&accessToken)), true)
{
    RAVOVID::SWIGPendingException::RaisePending();
}

AccessToken::AccessToken(void* cPtr, bool cMemoryOwn) : Proxy(cPtr, cMemoryOwn, "AccessToken", &DeleteToken) {}

std::string AccessToken::GetToken() const
{
    return RAVOVID::SWIGStringHelper::Take(Native::Zelk_AccessToken_GetToken(Self()));
}

bool AccessToken::IsExpired() const
{
    // The native flag is a number; any non-zero value counts as expired.
    return Native::Zelk_AccessToken_IsExpired(Self()) != 0;
}

std::int64_t AccessToken::ExpiresInMillis() const
{
    return Native::Zelk_AccessToken_ExpiresInMillis(Self());
}

} // namespace Zelk
