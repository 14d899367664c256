#pragma once

#include <cstdint>
#include <string>

#include "cloud_sdk/core/Proxy.h"

namespace Zelk
{

/// `Assets.Info`: the store's metadata of one remote asset. Every accessor raises
/// ObjectDisposedException once disposed; the text accessors also raise a pending native error.
/// Two records are equal when their fields are.
class AssetsInfo : public Proxy
{
public:
    static constexpr const char* CLASS_NAME = "Info";

    /// A new, empty, owned record.
    AssetsInfo();
    /// A new owned record with the other's fields, copied through the accessors.
    AssetsInfo(const AssetsInfo& other);
    AssetsInfo(AssetsInfo&&) noexcept = default;
    AssetsInfo& operator=(AssetsInfo&&) noexcept = default;
    /// Wraps a native record; owns it when cMemoryOwn.
    AssetsInfo(void* cPtr, bool cMemoryOwn);

    std::string GetName() const;
    void SetName(const std::string& value);
    /// The SHA-256 of the asset's current version, comparable with Assets::GetChecksum.
    std::string GetHash() const;
    void SetHash(const std::string& value);
    std::string GetCdnUrl() const;
    void SetCdnUrl(const std::string& value);
    /// The size in bytes.
    std::int64_t GetSize() const;
    void SetSize(std::int64_t value);
    /// The native record's own text.
    std::string ToString() const;

    bool operator==(const AssetsInfo& other) const;
};

} // namespace Zelk
