/*
 * Gives access to a native version record made of four numbers and a text. Nothing is mirrored on
 * this side: each getter and setter works on the native record through Self(). Only the two text
 * accessors look for a pending native error after their call.
 */
#include "cloud_sdk/core/Version.h"

#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/RAVOVID.h"

namespace Zelk
{
namespace
{
void DeleteVersion(void* cPtr)
{
    Native::Zelk_delete_Version(cPtr);
}
} // namespace

Version::Version() : Proxy(Native::Zelk_new_Version(), true, "Version", &DeleteVersion) {}

Version::Version(void* cPtr, bool cMemoryOwn) : Proxy(cPtr, cMemoryOwn, "Version", &DeleteVersion) {}

std::int32_t Version::Major() const
{
    return Native::Zelk_Version_Major_get(Self());
}
void Version::SetMajor(std::int32_t value)
{
    Native::Zelk_Version_Major_set(Self(), value);
}
std::int32_t Version::Minor() const
{
    return Native::Zelk_Version_Minor_get(Self());
}
void Version::SetMinor(std::int32_t value)
{
    Native::Zelk_Version_Minor_set(Self(), value);
}
std::int32_t Version::Revision() const
{
    return Native::Zelk_Version_Revision_get(Self());
}
void Version::SetRevision(std::int32_t value)
{
    Native::Zelk_Version_Revision_set(Self(), value);
}
std::int32_t Version::Hotfix() const
{
    return Native::Zelk_Version_Hotfix_get(Self());
}
void Version::SetHotfix(std::int32_t value)
{
    Native::Zelk_Version_Hotfix_set(Self(), value);
}

std::string Version::String() const
{
    // The returned text is taken over before the check, because RaisePending may leave the method
    // by an exception.
    std::string text = RAVOVID::SWIGStringHelper::Take(Native::Zelk_Version_String_get(Self()));
    RAVOVID::SWIGPendingException::RaisePending();
    return text;
}

void Version::SetString(const std::string& value)
{
    // The pointer goes over without a length, so a text with an embedded null character ends there
    // for the native side.
    Native::Zelk_Version_String_set(Self(), value.c_str());
    RAVOVID::SWIGPendingException::RaisePending();
}

} // namespace Zelk
