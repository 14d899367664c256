#pragma once

#include <map>
#include <string>

#include "cloud_sdk/core/IdentitySessionBase.h"
#include "cloud_sdk/core/Proxy.h"

namespace Zelk
{

/// The native analytics service of one login: named events with text parameters. It has no
/// callbacks; each Log builds a new native parameter map for that one call.
class Analytics : public Proxy
{
public:
    static constexpr const char* CLASS_NAME = "Analytics";

    /// Creates and owns the native service; raises a pending native error.
    explicit Analytics(const IdentitySessionBase& identity);
    /// Wraps a native service; owns it when cMemoryOwn.
    Analytics(void* cPtr, bool cMemoryOwn);

    /// Sends the event; raises ObjectDisposedException once disposed and a pending native error.
    void Log(const std::string& eventName, const std::map<std::string, std::string>& parameters);
    void Log(const std::string& eventName);
};

} // namespace Zelk
