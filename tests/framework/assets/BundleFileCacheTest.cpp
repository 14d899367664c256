/*
 * Checks the cache that lets later runs reuse what an earlier run has read from a bundle file. The
 * tests change a file behind the cache's back while keeping its size and time stamp: if the old
 * content still comes out, it was kept, and if it does not, the file was read. The cache is held
 * by the test through a shared pointer, so it outlives runtimes and bundles, and it serves files
 * below the folder it was made with.
 */
#include <memory>
#include <string>

#include "engine/io/File.h"
#include "framework/assets/AssetBundle.h"
#include "framework/assets/AssetBundleFormat.h"
#include "framework/assets/AssetBundleManager.h"
#include "framework/assets/BundleFileCache.h"
#include "framework/ui/UIFixture.h"

namespace Vantu::test
{
namespace
{

using Vantu::AssetBundle;
using Vantu::BundleFileCache;

class BundleFileCacheTest : public UIFixture
{
protected:
    /// Writes the bundle "art" with one asset.
    static void WriteArt(const std::filesystem::path& path, const std::string& text)
    {
        std::string error;
        ASSERT_TRUE(glimmer::tools::BundleBuilder::WriteBundle(
            path, "art", {{"ball", engine::Bytes(text.begin(), text.end())}}, {}, &error))
            << error;
    }

    /// Damages the stored data of every asset entry in place, keeping the file's size and time stamp,
    /// as if it had not changed.
    static void DamageUnnoticed(const std::filesystem::path& path)
    {
        // Taken before the file is written again, since writing sets a new time stamp.
        const auto written = std::filesystem::last_write_time(path);
        engine::Bytes bytes = engine::File::ReadAllBytes(path).value_or(engine::Bytes{});
        // Zip numbers are little-endian: the bytes 0x34 0x12 give 0x1234. The shift binds tighter
        // than the or.
        auto read16 = [&bytes](std::size_t at) { return std::size_t{bytes[at]} | std::size_t{bytes[at + 1]} << 8u; };
        // Local entry headers: "PK\3\4", the packed size at 18, the name's and the extra field's
        // lengths at 26 and 28, then the name, the extra field and the data.
        for (std::size_t at = 0; at + 30 <= bytes.size() && bytes[at] == 'P' && bytes[at + 1] == 'K' &&
                                 bytes[at + 2] == 3 && bytes[at + 3] == 4;)
        {
            const std::size_t nameLength = read16(26 + at);
            const std::size_t data = at + 30 + nameLength + read16(28 + at);
            // A 32-bit size put together from two halves. It must be filled in the local header,
            // since the walk has no other way to find the next entry.
            const std::size_t packed = read16(at + 18) | read16(at + 20) << 16u;
            const std::string name(bytes.begin() + static_cast<std::ptrdiff_t>(at + 30),
                                   bytes.begin() + static_cast<std::ptrdiff_t>(at + 30 + nameLength));
            // The info entry stays whole, so the bundle still opens and the damage shows when an
            // asset is read. An entry without data has no byte to change.
            if (name != Vantu::AssetBundleFormat::INFO_ENTRY && packed > 0)
            {
                // Flipping all bits of the middle byte is sure to change it and leaves the length
                // alone. With a header at 0, a name of 10 characters, no extra field and 20 packed
                // bytes, the data starts at 40, byte 50 is changed and the next header is at 60.
                bytes[data + packed / 2] ^= 0xFFu;
            }
            at = data + packed;
        }
        ASSERT_TRUE(engine::File::WriteAllBytes(path, bytes));
        // Must come last, after the write, or the cache would notice the change.
        std::filesystem::last_write_time(path, written);
    }

    // Creates a manager in the current run, so a test calls ResetRuntime between two uses. The
    // bundle is released on return, which means the next call has to open it again.
    std::string TextThroughManager()
    {
        auto& manager = Runtime().GetAssets().Create<Vantu::AssetBundleManager>("AssetBundleManager");
        std::unique_ptr<Vantu::LoadedAssetBundle> bundle =
            manager.LoadAssetBundleFromPath(BundlesPath() / "art", nullptr, BundleFileCache::Of(Runtime()));
        return bundle == nullptr ? "<null>" : bundle->assetBundle->LoadText("ball").value_or("<missing>");
    }

    /// Decodes "ball" of a freshly opened copy of the bundle, counting the decoder's calls.
    std::string Decoded(const std::filesystem::path& path, const std::shared_ptr<BundleFileCache>& cache)
    {
        // Opens a new bundle on each call, so a decode that is skipped can only be due to the
        // cache and not to the bundle object.
        std::unique_ptr<AssetBundle> bundle = AssetBundle::LoadFromFile(path, nullptr, cache);
        if (bundle == nullptr)
        {
            return "<null>";
        }
        const AssetBundle::Decoder<std::string> decode = [this](const engine::Bytes& bytes, std::string*) {
            ++m_decodes;
            return std::make_shared<const std::string>(bytes.begin(), bytes.end());
        };
        std::shared_ptr<const std::string> text = bundle->LoadDecoded("ball", decode);
        return text != nullptr ? *text : "<null>";
    }

    int m_decodes = 0;
};

TEST_F(BundleFileCacheTest, ALaterRuntimeReadsWhatAnEarlierOneCheckedUntilTheFileChanges)
{
    const std::filesystem::path art = BundlesPath() / "art";
    WriteArt(art, R"({"v":1})");
    // The folder given here limits what is kept: the bundles below it are cached, copies in the
    // user folder are not.
    auto cache = std::make_shared<BundleFileCache>(DataPath());
    BundleFileCache::Share(Runtime(), cache);
    EXPECT_EQ(TextThroughManager(), R"({"v":1})");
    ResetRuntime();

    DamageUnnoticed(art);
    // Each new runtime has to be given the cache again, before the manager opens a bundle. The
    // cache object itself carries the content over.
    BundleFileCache::Share(Runtime(), cache);
    EXPECT_EQ(TextThroughManager(), R"({"v":1})") << "kept, not read again";
    ResetRuntime();
    // No Share before this call, so the damaged asset is read from disk and fails. This proves
    // that the damage is real and the success above came from the cache.
    EXPECT_EQ(TextThroughManager(), "<missing>") << "a runtime without the cache reads the file";
    ResetRuntime();

    // The content is still the damaged one. One second more on the time stamp is enough to make
    // the cache read it, and so fail.
    std::filesystem::last_write_time(art, std::filesystem::last_write_time(art) + std::chrono::seconds(1));
    BundleFileCache::Share(Runtime(), cache);
    EXPECT_EQ(TextThroughManager(), "<missing>") << "a new time stamp drops what was kept";
}

TEST_F(BundleFileCacheTest, DecodesAnAssetOncePerCacheAndOnlyBelowItsFolder)
{
    const std::filesystem::path shipped = BundlesPath() / "art";
    const std::filesystem::path downloaded = UserPath() / "art";
    WriteArt(shipped, R"({"v":1})");
    WriteArt(downloaded, R"({"v":1})");
    auto cache = std::make_shared<BundleFileCache>(DataPath());
    struct Case
    {
        const char* what;
        std::filesystem::path path;
        std::shared_ptr<BundleFileCache> cache;
        int decodes;
    };
    // Another spelling of the same file finds what the first one kept.
    const std::filesystem::path spelledAgain = BundlesPath() / "." / "none" / ".." / "art";
    // The order matters: the first case fills the cache with 1 decode in 3 loads, and the second
    // finds that result and needs 0. Without a cache, or outside its folder, each of the 3 loads
    // decodes.
    for (const Case& c :
         {Case{"shipped, cached", shipped, cache, 1}, Case{"another spelling", spelledAgain, cache, 0},
          Case{"shipped, no cache", shipped, nullptr, 3}, Case{"outside the folder", downloaded, cache, 3}})
    {
        SCOPED_TRACE(c.what);
        m_decodes = 0;
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(Decoded(c.path, c.cache), R"({"v":1})");
        }
        EXPECT_EQ(m_decodes, c.decodes);
    }
}

TEST_F(BundleFileCacheTest, AKeptBundleOpensTheFileOnlyForAnAssetNotKept)
{
    const std::filesystem::path art = BundlesPath() / "art";
    std::string error;
    ASSERT_TRUE(glimmer::tools::BundleBuilder::WriteBundle(
        art, "art", {{"ball", engine::Bytes{'b'}}, {"cup", engine::Bytes{'c'}}}, {"shared"}, &error))
        << error;
    auto cache = std::make_shared<BundleFileCache>(DataPath());
    // Reads ball and not cup, so the cache holds just one of the two assets. The bundle itself is
    // gone after this line.
    ASSERT_EQ(AssetBundle::LoadFromFile(art, nullptr, cache)->LoadText("ball"), "b");

    // Zeros of the same size and time stamp: no zip at all any more.
    const auto written = std::filesystem::last_write_time(art);
    // Keeps the length of the file, since a new size could be noticed just like a new time stamp.
    ASSERT_TRUE(engine::File::WriteAllBytes(art, engine::Bytes(std::filesystem::file_size(art), 0)));
    std::filesystem::last_write_time(art, written);
    std::unique_ptr<AssetBundle> bundle = AssetBundle::LoadFromFile(art, nullptr, cache);
    // Opening succeeds on a file of zeros, because name, dependencies and ball are all answered
    // from the cache.
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->GetName(), "art");
    EXPECT_EQ(bundle->GetDependencies(), std::vector<std::string>{"shared"});
    EXPECT_EQ(bundle->LoadText("ball"), "b");
    // The missing asset is the first thing that needs the file, so the zip error appears here and
    // not at the opening.
    EXPECT_FALSE(bundle->LoadText("cup", &error));
    EXPECT_TRUE(error.starts_with("bundle 'art', asset 'cup': cannot open the zip")) << error;
    EXPECT_EQ(AssetBundle::LoadFromFile(art), nullptr) << "without the cache";
}

TEST_F(BundleFileCacheTest, AnUnloadedBundleServesNothingKept)
{
    const std::filesystem::path art = BundlesPath() / "art";
    WriteArt(art, R"({"v":1})");
    auto cache = std::make_shared<BundleFileCache>(DataPath());
    std::unique_ptr<AssetBundle> bundle = AssetBundle::LoadFromFile(art, nullptr, cache);
    ASSERT_NE(bundle, nullptr);
    // Puts ball in the cache first, so the refusal after Unload cannot be explained by an asset
    // that was not kept.
    ASSERT_TRUE(bundle->LoadText("ball"));
    bundle->Unload(true);
    std::string error;
    EXPECT_FALSE(bundle->LoadText("ball", &error));
    EXPECT_EQ(error, "bundle 'art' is unloaded");
    // Unload closes this one bundle object. What the cache keeps for the file is not touched.
    EXPECT_EQ(Decoded(art, cache), R"({"v":1})") << "a copy opened again still finds it";
}

} // namespace
} // namespace Vantu::test
