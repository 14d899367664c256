#pragma once

#include <map>
#include <string>

#include "cloud_sdk/core/IdentitySessionBase.h"

namespace Zelk
{

/// Opens the backend's privacy page for the logged-in identity in the native web view. Static only;
/// every call returns at once (nothing waits for the page) and raises a pending native error.
class PrivacyWeb
{
public:
    using Arguments = std::map<std::string, std::string>;

    PrivacyWeb() = delete;

    static void Open(const IdentitySessionBase& session, const std::string& locale);
    static void Open(const IdentitySessionBase& session, const std::string& locale, const Arguments& customArguments);
    /// The same at a page whose base address the caller gives.
    static void OpenCustom(const IdentitySessionBase& session, const std::string& locale, const std::string& baseUrl);
    static void OpenCustom(const IdentitySessionBase& session, const std::string& locale, const std::string& baseUrl,
                           const Arguments& customArguments);
};

} // namespace Zelk
