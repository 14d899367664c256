/*
 * Forwards a request to open the privacy page to the native entry that fits the arguments given,
 * then raises any error the call left pending. It keeps no state, and no callback reports what
 * happens to the page.
 */
#include "cloud_sdk/social/PrivacyWeb.h"

#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/SwigTypeExtensions.h"

namespace Zelk
{

void PrivacyWeb::Open(const IdentitySessionBase& session, const std::string& locale)
{
    Native::Zelk_PrivacyWeb_Open_0(session.SharedPtr().CPtr(), locale.c_str());
    RAVOVID::SWIGPendingException::RaisePending();
}

void PrivacyWeb::Open(const IdentitySessionBase& session, const std::string& locale, const Arguments& customArguments)
{
    // The native copy of the arguments must stay alive until the native call returns, hence the
    // named local.
    const StringDict native = SwigTypeExtensions::ToSwigDict(customArguments);
    Native::Zelk_PrivacyWeb_Open_1(session.SharedPtr().CPtr(), locale.c_str(), Proxy::getCPtr(&native));
    RAVOVID::SWIGPendingException::RaisePending();
}

void PrivacyWeb::OpenCustom(const IdentitySessionBase& session, const std::string& locale, const std::string& baseUrl)
{
    Native::Zelk_PrivacyWeb_OpenCustom_0(session.SharedPtr().CPtr(), locale.c_str(), baseUrl.c_str());
    RAVOVID::SWIGPendingException::RaisePending();
}

// Combines a caller-given base address with custom arguments; neither is checked here before being
// passed on.
void PrivacyWeb::OpenCustom(const IdentitySessionBase& session, const std::string& locale, const std::string& baseUrl,
                            const Arguments& customArguments)
{
    const StringDict native = SwigTypeExtensions::ToSwigDict(customArguments);
    Native::Zelk_PrivacyWeb_OpenCustom_1(session.SharedPtr().CPtr(), locale.c_str(), baseUrl.c_str(),
                                         Proxy::getCPtr(&native));
    // Raised only after the native call, which has already read the strings and the map.
    RAVOVID::SWIGPendingException::RaisePending();
}

} // namespace Zelk
