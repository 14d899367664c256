/*
 * Keeps eight session texts in a native parameter block that the Proxy base holds. Every read and
 * write goes straight to that block, so no second copy here can drift from it. One macro generates
 * both accessors of each property, and both check for a pending native error right after their
 * call, so an error surfaces at the property that caused it.
 */
#include "cloud_sdk/core/IdentitySessionParameters.h"

#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/RAVOVID.h"

namespace Zelk
{
namespace
{
constexpr const char* CLASS_NAME = "IdentitySessionParameters";

// Proxy takes a plain function pointer, while the native entry is a callable object, so this
// wrapper stands between them.
void DeleteParameters(void* cPtr)
{
    Native::Zelk_delete_IdentitySessionParameters(cPtr);
}
} // namespace

IdentitySessionParameters::IdentitySessionParameters()
    : Proxy(Native::Zelk_new_IdentitySessionParameters(), true, CLASS_NAME, &DeleteParameters)
{}

// Delegating first means the object counts as constructed before any text is copied: if a get or
// set below throws, the destructor still runs for the new block.
IdentitySessionParameters::IdentitySessionParameters(const IdentitySessionParameters& other)
    : IdentitySessionParameters()
{
    SetServerUrl(other.ServerUrl());
    SetClientId(other.ClientId());
    SetClientVersion(other.ClientVersion());
    SetClientSecret(other.ClientSecret());
    SetLocale(other.Locale());
    SetDistributionChannel(other.DistributionChannel());
    SetDefinition(other.Definition());
    SetBuildId(other.BuildId());
}

IdentitySessionParameters::IdentitySessionParameters(void* cPtr, bool cMemoryOwn)
    : Proxy(cPtr, cMemoryOwn, CLASS_NAME, &DeleteParameters)
{}

// The get takes the returned text into a std::string before the error check, so a throw cannot
// skip the taking. The set passes c_str(), so the native side sees the text only up to its first
// zero character: "ab\0cd" arrives as "ab".
#define ZELK_SESSION_PARAMETER(Property)                                                                               \
    std::string IdentitySessionParameters::Property() const                                                            \
    {                                                                                                                  \
        std::string value =                                                                                            \
            RAVOVID::SWIGStringHelper::Take(Native::Zelk_IdentitySessionParameters_##Property##_get(Self()));          \
        RAVOVID::SWIGPendingException::RaisePending();                                                                 \
        return value;                                                                                                  \
    }                                                                                                                  \
    void IdentitySessionParameters::Set##Property(const std::string& value)                                            \
    {                                                                                                                  \
        Native::Zelk_IdentitySessionParameters_##Property##_set(Self(), value.c_str());                                \
        RAVOVID::SWIGPendingException::RaisePending();                                                                 \
    }
ZELK_SESSION_PARAMETER(ServerUrl)
ZELK_SESSION_PARAMETER(ClientId)
ZELK_SESSION_PARAMETER(ClientVersion)
ZELK_SESSION_PARAMETER(ClientSecret)
ZELK_SESSION_PARAMETER(Locale)
ZELK_SESSION_PARAMETER(DistributionChannel)
ZELK_SESSION_PARAMETER(Definition)
ZELK_SESSION_PARAMETER(BuildId)
#undef ZELK_SESSION_PARAMETER

} // namespace Zelk
