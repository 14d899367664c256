/*
 * Checks that builds are shared through a cache attached to a runtime, using a counter to tell a
 * real build from a cached answer. GetText sends requests through ContentBuildCache::Get, which
 * runs the builder when nothing usable is stored. One test hands the same cache to two runtimes in
 * turn; the other covers a runtime with no cache and a builder that returns null.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "framework/assets/ContentBuildCache.h"

namespace Vantu::test
{
namespace
{

using Vantu::ContentBuildCache;

/// Builds a counted value per call, so a test sees which gets built.
struct Counting
{
    int builds = 0;
    std::shared_ptr<const std::string> Build(const std::string& text)
    {
        ++builds;
        return std::make_shared<const std::string>(text);
    }
};

std::shared_ptr<const std::string> GetText(const engine::Runtime& runtime, const std::string& key, Counting& counting)
{
    return ContentBuildCache::Get<std::string>(runtime, key, [&] { return counting.Build(key + " built"); });
}

TEST(ContentBuildCacheTest, RuntimesSharingACacheBuildEachKeyOnce)
{
    auto cache = std::make_shared<ContentBuildCache>();
    Counting counting;
    std::shared_ptr<const std::string> first;
    // Each pass destroys its runtime, so the second one can find the value only through the cache
    // held outside the loop.
    for (int run = 0; run < 2; ++run)
    {
        engine::Runtime runtime;
        ContentBuildCache::Share(runtime, cache);
        EXPECT_EQ(ContentBuildCache::Of(runtime), cache);
        const std::shared_ptr<const std::string> disc = GetText(runtime, "Disc", counting);
        first = first ? first : disc;
        EXPECT_EQ(disc, first) << "the second runtime is handed the first one's result";
        EXPECT_EQ(*GetText(runtime, "Ring", counting), "Ring built");
    }
    EXPECT_EQ(counting.builds, 2);
    // "Disc" is already stored as a string, yet asking for it as an int on a cacheless runtime
    // yields 7 and leaves the count at Disc and Ring.
    const std::shared_ptr<const int> number =
        ContentBuildCache::Get<int>(engine::Runtime{}, "Disc", [] { return std::make_shared<const int>(7); });
    EXPECT_EQ(*number, 7);
    EXPECT_EQ(cache->Count(), 2u) << "keys of another type are apart, and a runtime without the cache keeps none";
}

TEST(ContentBuildCacheTest, WithoutACacheEveryCallBuildsAndAFailedBuildIsTriedAgain)
{
    engine::Runtime plain;
    Counting counting;
    EXPECT_EQ(ContentBuildCache::Of(plain), nullptr);
    GetText(plain, "Disc", counting);
    GetText(plain, "Disc", counting);
    EXPECT_EQ(counting.builds, 2);

    engine::Runtime shared;
    ContentBuildCache::Share(shared, std::make_shared<ContentBuildCache>());
    int attempts = 0;
    // A null pointer stands for a failed build, so both calls must reach this builder.
    const auto failing = [&attempts] {
        ++attempts;
        return std::shared_ptr<const std::string>();
    };
    EXPECT_EQ(ContentBuildCache::Get<std::string>(shared, "Broken", failing), nullptr);
    EXPECT_EQ(ContentBuildCache::Get<std::string>(shared, "Broken", failing), nullptr);
    EXPECT_EQ(attempts, 2) << "nothing is kept for a build that failed";
}

} // namespace
} // namespace Vantu::test
