/*
 * Sends named events to a native analytics service that is created from a login session's shared
 * pointer. Both Log forms are plain calls followed by a check for a pending native error; the one
 * with parameters first turns them into a native dictionary.
 */
#include "cloud_sdk/social/Analytics.h"

#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/SwigTypeExtensions.h"

namespace Zelk
{
namespace
{
void DeleteAnalytics(void* cPtr)
{
    Native::Zelk_delete_Analytics(cPtr);
}
} // namespace

Analytics::Analytics(const IdentitySessionBase& identity)
    : Analytics(Native::Zelk_new_Analytics(identity.SharedPtr().CPtr()), true)
{
    // Raised from the body, so that the proxy already owns what it was given and deletes it.
    RAVOVID::SWIGPendingException::RaisePending();
}

Analytics::Analytics(void* cPtr, bool cMemoryOwn) : Proxy(cPtr, cMemoryOwn, CLASS_NAME, &DeleteAnalytics) {}

void Analytics::Log(const std::string& eventName, const std::map<std::string, std::string>& parameters)
{
    // Read before the dictionary is built, so a disposed service is refused without building one.
    void* self = Self();
    const StringDict native = SwigTypeExtensions::ToSwigDict(parameters);
    Native::Zelk_Analytics_Log_0(self, eventName.c_str(), getCPtr(&native));
    RAVOVID::SWIGPendingException::RaisePending();
}

void Analytics::Log(const std::string& eventName)
{
    Native::Zelk_Analytics_Log_1(Self(), eventName.c_str());
    RAVOVID::SWIGPendingException::RaisePending();
}

} // namespace Zelk
