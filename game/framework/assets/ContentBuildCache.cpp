/*
 * Looks up a build result by key and type in the cache shared with the runtime, and runs the build
 * function only when nothing is there.
 */
#include "framework/assets/ContentBuildCache.h"

#include "framework/assets/RuntimeShare.h"

namespace Vantu
{

std::shared_ptr<ContentBuildCache> ContentBuildCache::Of(const engine::Runtime& runtime)
{
    return RuntimeShare<ContentBuildCache>::Of(runtime);
}

void ContentBuildCache::Share(engine::Runtime& runtime, std::shared_ptr<ContentBuildCache> cache)
{
    RuntimeShare<ContentBuildCache>::Share(runtime, std::move(cache));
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
    // A null result is not final: the entry stays null and the next call builds again. The entry
    // stays valid even if the build adds others, as map insertions move nothing.
    if (added || entry->second == nullptr)
    {
        entry->second = build();
    }
    return entry->second;
}

} // namespace Vantu
