#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

namespace engine
{
class Runtime;
} // namespace engine

namespace Vantu
{

/// What the content registration builds the same for every runtime (drawn pixels, parsed
/// skeletons): a harness that makes runtimes one after another owns one and hands it to each, so
/// that only the first builds them. Only results that no runtime changes are kept; each runtime
/// still makes its own objects from them. Without a cache handed to the runtime everything is
/// built afresh. Main thread only.
class ContentBuildCache
{
public:
    /// The cache handed to the runtime; null when none was.
    static std::shared_ptr<ContentBuildCache> Of(const engine::Runtime& runtime);
    /// Hands the cache to the runtime for the rest of its run.
    static void Share(engine::Runtime& runtime, std::shared_ptr<ContentBuildCache> cache);

    /// The T kept under the key, else built now (and kept when the runtime has a cache). The key
    /// must name everything the result depends on.
    template <class T>
    static std::shared_ptr<const T> Get(const engine::Runtime& runtime, const std::string& key,
                                        const std::function<std::shared_ptr<const T>()>& build)
    {
        return std::static_pointer_cast<const T>(
            Get(runtime, key, typeid(T), [&build]() -> std::shared_ptr<const void> { return build(); }));
    }

    /// How many results are kept.
    std::size_t Count() const { return m_built.size(); }

private:
    static std::shared_ptr<const void> Get(const engine::Runtime& runtime, const std::string& key, std::type_index type,
                                           const std::function<std::shared_ptr<const void>()>& build);

    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<const void>> m_built;
};

} // namespace Vantu
