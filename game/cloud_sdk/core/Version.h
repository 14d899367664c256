#pragma once

#include <cstdint>
#include <string>

#include "cloud_sdk/core/Proxy.h"

namespace Zelk
{

/// The SDK's version record.
class Version : public Proxy
{
public:
    /// A new, owned record.
    Version();
    /// Wraps a native record; owns it when cMemoryOwn.
    Version(void* cPtr, bool cMemoryOwn);
    Version(Version&&) noexcept = default;
    Version& operator=(Version&&) noexcept = default;

    std::int32_t Major() const;
    void SetMajor(std::int32_t value);
    std::int32_t Minor() const;
    void SetMinor(std::int32_t value);
    std::int32_t Revision() const;
    void SetRevision(std::int32_t value);
    std::int32_t Hotfix() const;
    void SetHotfix(std::int32_t value);
    /// The version as text; raises a pending native error.
    std::string String() const;
    /// Raises a pending native error.
    void SetString(const std::string& value);
};

} // namespace Zelk
