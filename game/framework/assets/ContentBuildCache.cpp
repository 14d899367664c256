#include "framework/assets/ContentBuildCache.h"

#include "engine/core/EngineServer.h"
#include "engine/core/Runtime.h"

namespace Vantu
{
namespace
{
/// Holds a runtime's share of its harness's cache.
class ContentBuildCacheShare final : public engine::EngineServer
{
public:
    std::shared_ptr<ContentBuildCache> cache;
};
} // namespace

std::shared_ptr<ContentBuildCache> ContentBuildCache::Of(const engine::Runtime& runtime)
{
    const auto* share = runtime.FindServer<ContentBuildCacheShare>();
    return share != nullptr ? share->cache : nullptr;
}

void ContentBuildCache::Share(engine::Runtime& runtime, std::shared_ptr<ContentBuildCache> cache)
{
    runtime.GetServer<ContentBuildCacheShare>().cache = std::move(cache);
}

std::shared_ptr<const void> ContentBuildCache::Get(const engine::Runtime& runtime, const std::string& key,
                                                   std::type_index type,
                                                   const std::function<std::shared_ptr<const void>()>& build)
{
    const std::shared_ptr<ContentBuildCache> cache = Of(runtime);
    if (cache == nullptr)
    {
        return build();
    }
    auto [entry, added] = cache->m_built.try_emplace({key, type});
    if (added || entry->second == nullptr)
    {
        entry->second = build();
    }
    return entry->second;
}

} // namespace Vantu
