/*
 * Writes a small sprite atlas to JSON text, reads it back and checks that damaged versions are
 * refused with an error. Three helpers build the shared example: the pixels, the sprite entries
 * and the parsed document, which the refusal cases alter one field at a time. The last test passes
 * such an atlas through the manager, where a sprite request reaches a listener that answers with
 * an atlas or null.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/io/Base64.h"
#include "engine/render/SpriteAtlasManager.h"

namespace engine::test
{
namespace
{

/// A 4 x 2 texture: the left half red, the right half blue, the top-right pixel clear.
PixelBuffer TwoColours()
{
    PixelBuffer pixels = PixelBuffer::Filled(4, 2, 255, 0, 0, 255);
    for (int y = 0; y < 2; ++y)
    {
        for (int x = 2; x < 4; ++x)
        {
            // Four bytes a pixel, rows of four pixels: (3, 0) starts at byte 12.
            const std::size_t i = (static_cast<std::size_t>(y) * 4 + x) * 4;
            pixels.rgba[i] = 0;
            pixels.rgba[i + 2] = 255;
            // Only alpha is cleared. The pixel keeps its blue, so the round trip can show that
            // hidden colour survives.
            pixels.rgba[i + 3] = y == 0 && x == 3 ? 0 : 255;
        }
    }
    return pixels;
}

// Each entry gives name, rectangle, pivot and border. The blue border takes 1 + 1 pixels of a
// width of 2, the most that still fits.
std::vector<SpriteAtlasEntry> TwoSprites()
{
    return {{"Red", Rect(0.0f, 0.0f, 2.0f, 2.0f), {0.5f, 0.5f}, {}},
            {"Blue", Rect(2.0f, 0.0f, 2.0f, 2.0f), {0.0f, 1.0f}, {1.0f, 0.0f, 1.0f, 0.0f}}};
}

nlohmann::json ValidDocument()
{
    return nlohmann::json::parse(*SpriteAtlas::Write("UI_Test", TwoColours(), TwoSprites()));
}

TEST(SpriteAtlas, AWrittenAtlasReadsBackWithItsSpritesAndPixels)
{
    // A density of 50 is passed so that the value read back cannot be mistaken for a default.
    std::optional<std::string> text = SpriteAtlas::Write("UI_Test", TwoColours(), TwoSprites(), 50.0f);
    ASSERT_TRUE(text);
    std::string error;
    std::shared_ptr<SpriteAtlas> atlas = SpriteAtlas::Read(*text, &error);
    ASSERT_NE(atlas, nullptr) << error;

    EXPECT_EQ(atlas->GetName(), "UI_Test");
    ASSERT_EQ(atlas->GetSpriteCount(), 2);
    EXPECT_EQ(atlas->GetSprites()[0]->GetName(), "Red");
    std::shared_ptr<Sprite> blue = atlas->GetSprite("Blue");
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->GetTexture(), atlas->GetTexture()) << "one texture for every sprite";
    EXPECT_EQ(blue->GetRect().x, 2.0f);
    EXPECT_EQ(blue->GetPivot().y, 1.0f);
    EXPECT_EQ(blue->GetBorder().x, 1.0f);
    EXPECT_EQ(blue->GetPixelsPerUnit(), 50.0f);
    EXPECT_EQ(atlas->GetSprite("Blu"), nullptr) << "names match exactly";
    // Rows are stored top to bottom; the engine counts y up.
    EXPECT_EQ(atlas->GetTexture()->GetPixels().GetPixel(0, 1), 0xFF0000FFu);
    // Blue with alpha 0: the colour under a transparent pixel is neither cleared nor multiplied by
    // its alpha.
    EXPECT_EQ(atlas->GetTexture()->GetPixels().GetPixel(3, 0), 0x0000FF00u);

    atlas->Unload();
    EXPECT_EQ(atlas->GetSpriteCount(), 0);
    EXPECT_EQ(atlas->GetTexture(), nullptr);
}

// Decoding must fail by returning nothing, with a message, for arbitrary bytes and for no bytes at
// all.
TEST(SpriteAtlas, BytesThatAreNoImageDoNotDecode)
{
    std::string error;
    const std::vector<std::uint8_t> noImage{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    EXPECT_FALSE(PixelBuffer::Decode(noImage, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(PixelBuffer::Decode({}, &error));
    EXPECT_FALSE(PixelBuffer{}.EncodePng()) << "an empty buffer encodes to nothing";
}

TEST(SpriteAtlas, MalformedAtlasesAreRefused)
{
    std::optional<std::vector<std::uint8_t>> png = TwoColours().EncodePng();
    ASSERT_TRUE(png);
    std::vector<std::uint8_t> huge = *png;
    // In a PNG the width follows 8 bytes of signature and 8 of chunk length and type, highest byte
    // first. Changing that byte turns 4 into 0x7F000004.
    huge[16] = 0x7F; // the header's width: two billion pixels

    struct Case
    {
        const char* what;
        std::function<void(nlohmann::json&)> change;
    };
    const Case cases[] = {
        {"another format", [](nlohmann::json& d) { d["format"] = 2; }},
        {"no name", [](nlohmann::json& d) { d.erase("name"); }},
        {"no density", [](nlohmann::json& d) { d["pixelsPerUnit"] = 0; }},
        {"texture not base64", [](nlohmann::json& d) { d["texture"] = "%%%"; }},
        {"texture no PNG",
         [](nlohmann::json& d) { d["texture"] = Base64::Encode(AsBytes("GIF89a........................")); }},
        {"texture declared too large", [&](nlohmann::json& d) { d["texture"] = Base64::Encode(huge); }},
        {"sprite outside",
         [](nlohmann::json& d) {
             // The rectangle starts at 3 and is 2 wide, so it ends at 5 in a texture 4 pixels
             // wide.
             d["sprites"][1]["rect"] = {3, 0, 2, 2};
         }},
        {"sprite of no size",
         [](nlohmann::json& d) {
             d["sprites"][0]["rect"] = {0, 0, 0, 2};
         }},
        {"sprite rect short",
         [](nlohmann::json& d) {
             d["sprites"][0]["rect"] = {0, 0, 2};
         }},
        {"sprite repeated", [](nlohmann::json& d) { d["sprites"][1]["name"] = "Red"; }},
        {"sprite unnamed", [](nlohmann::json& d) { d["sprites"][1]["name"] = ""; }},
        {"border wider than sprite",
         [](nlohmann::json& d) {
             // Left 2 plus right 1 makes 3, more than the sprite's width of 2.
             d["sprites"][1]["border"] = {2, 0, 1, 0};
         }},
        {"border negative",
         [](nlohmann::json& d) {
             d["sprites"][1]["border"] = {-1, 0, 0, 0};
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh document for each case keeps the changes from adding up, so a refusal comes from
        // the one field altered.
        nlohmann::json document = ValidDocument();
        c.change(document);
        std::string error;
        EXPECT_EQ(SpriteAtlas::Read(document.dump(), &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
    // The error argument may be left out.
    EXPECT_EQ(SpriteAtlas::Read("not json"), nullptr);
    // Guards the table above: if the base document were refused as well, those cases would pass
    // for the wrong reason.
    EXPECT_NE(SpriteAtlas::Read(ValidDocument().dump()), nullptr) << "the unchanged document reads";
}

TEST(SpriteAtlasManager, RequestsReachTheListenersAndSpritesAreHandedOverWhenTheyExist)
{
    Runtime runtime;
    SpriteAtlasManager& manager = runtime.GetServer<SpriteAtlasManager>();
    std::vector<std::string> sprites;
    const auto collect = [&](std::shared_ptr<Sprite> sprite) { sprites.push_back(sprite->GetName()); };
    // The request is dropped rather than queued. The listener added later never receives it, and
    // "Red" is missing from the final list.
    manager.RequestSprite("UI_Test", "Red", collect);
    EXPECT_TRUE(sprites.empty()) << "no listener: the request goes unanswered";

    std::vector<std::string> tags;
    std::shared_ptr<SpriteAtlas> atlas = SpriteAtlas::Read(ValidDocument().dump());
    const int id =
        manager.AddAtlasRequestedListener([&](const std::string& tag, SpriteAtlasManager::AtlasCallback done) {
            tags.push_back(tag);
            // Answers at once, within the request, so results can be checked right after each
            // call.
            done(tag == "UI_Test" ? atlas : nullptr);
        });
    manager.RequestSprite("UI_Test", "Blue", collect);
    manager.RequestSprite("UI_Test", "Green", collect);
    manager.RequestSprite("UI_Other", "Blue", collect);
    // The same tag appears twice because each sprite request asks the listener again, even after
    // an atlas was supplied.
    EXPECT_EQ(tags, (std::vector<std::string>{"UI_Test", "UI_Test", "UI_Other"}));
    // "Green" is not in the atlas and "UI_Other" is answered with null. In both cases the callback
    // is not called.
    EXPECT_EQ(sprites, (std::vector<std::string>{"Blue"})) << "a missing sprite or atlas is not handed over";

    // The id returned on adding is the handle for removal. The tag count then stays at 3 after
    // another request.
    manager.RemoveAtlasRequestedListener(id);
    manager.RequestSprite("UI_Test", "Blue", collect);
    EXPECT_EQ(tags.size(), 3u);
}

} // namespace
} // namespace engine::test
