/*
 * Writes one bundle with an asset that compresses well and one that does not, then opens it twice:
 * with the zip library to see how each entry was packed, and with AssetBundle to see that both
 * read back unchanged.
 */
#include <cstdint>
#include <map>
#include <string>

#include <zip.h>

#include "framework/assets/AssetBundle.h"
#include "framework/assets/AssetBundleFormat.h"
#include "framework/ui/UIFixture.h"

namespace Vantu::test
{
namespace
{

class BundleBuilderTest : public UIFixture
{};

/// Bytes that deflate cannot shrink: a fixed linear congruential sequence, as noise in a sound.
engine::Bytes Noise(std::size_t size)
{
    engine::Bytes bytes(size);
    std::uint32_t state = 12345u;
    for (std::uint8_t& byte : bytes)
    {
        // The unsigned arithmetic wraps at 32 bits, and the fixed start value gives the same bytes
        // in every run.
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a sequence repeat after short
        // periods, which deflate could exploit.
        byte = static_cast<std::uint8_t>(state >> 24u);
    }
    return bytes;
}

TEST_F(BundleBuilderTest, EntriesThatDeflateLittleAreStoredAndBothReadBack)
{
    const std::string text(4000, 'b');
    const std::map<std::string, engine::Bytes> assets = {{"noise", Noise(4000)},
                                                         {"text", engine::Bytes(text.begin(), text.end())}};
    const std::filesystem::path file = BundlesPath() / "mixed";
    std::string error;
    ASSERT_TRUE(glimmer::tools::BundleBuilder::WriteBundle(file, "mixed", assets, {}, &error)) << error;

    int zipError = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, &zipError);
    ASSERT_NE(archive, nullptr);
    const auto method = [archive](const std::string& asset) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        const std::string entry = std::string(Vantu::AssetBundleFormat::ASSET_FOLDER) + asset;
        // An entry that is not found gives -1, which matches neither packing method, so the
        // comparison fails instead of using an unfilled stat.
        return zip_stat(archive, entry.c_str(), 0, &stat) == 0 ? static_cast<int>(stat.comp_method) : -1;
    };
    EXPECT_EQ(method("noise"), ZIP_CM_STORE);
    EXPECT_EQ(method("text"), ZIP_CM_DEFLATE);
    // Closes the archive without writing anything to the file.
    zip_discard(archive);

    std::unique_ptr<AssetBundle> bundle = AssetBundle::LoadFromFile(file, &error);
    ASSERT_NE(bundle, nullptr) << error;
    EXPECT_EQ(bundle->LoadAsset("noise"), assets.at("noise"));
    EXPECT_EQ(bundle->LoadText("text"), text);
}

} // namespace
} // namespace Vantu::test
