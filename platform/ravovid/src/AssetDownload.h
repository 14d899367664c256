#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "AssetStore.h"

namespace ravovid
{

/// One asset's download into the cache: the bytes go to a file in the partial folder, are cut off
/// past the metadata's size, and replace the cached copy only when size and hash match. Runs on the
/// worker thread; onBytes hears of every chunk received.
class AssetDownload
{
public:
    /// Nothing on success, else why it failed; the cached copy is then as it was.
    static std::optional<std::string> Fetch(const AssetMetadata& asset, std::int32_t timeoutMs,
                                            const std::function<void(std::int64_t bytes)>& onBytes);
};

} // namespace ravovid
