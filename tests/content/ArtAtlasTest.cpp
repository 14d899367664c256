/*
 * Tests the painted art at two levels. The first tests build the atlas and read its pixels, to see
 * that the named pieces are really drawn and that looks which must be told apart differ in their
 * bright marks. The ArtSpritesTest fixture then plays the provider of the atlas: it collects the
 * requests, and Deliver answers them later, so a test can look at renderers and images both before
 * and after the art arrives. The built atlas is shared by all tests here.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/art/UIAtlasPainter.h"
#include "content/atlas/ArtNames.h"
#include "content/atlas/ArtSprites.h"
#include "content/atlas/UIAtlas.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteAtlasManager.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace
{

// Builds the atlas on the first call and keeps the result for later ones. A failed build or read
// gives null, which is kept as well, so the pixel tests assert on it before going on.
std::shared_ptr<engine::SpriteAtlas> BuiltAtlas()
{
    static const std::shared_ptr<engine::SpriteAtlas> atlas = [] {
        const std::optional<std::string> text = UIAtlas::Build();
        return text ? engine::SpriteAtlas::Read(*text) : nullptr;
    }();
    return atlas;
}

/// The sprite's pixels, rows top to bottom.
std::vector<std::uint32_t> PixelsOf(const engine::SpriteAtlas& atlas, const std::string& name)
{
    // The name must be in the atlas, as the sprite is used without a null check.
    const std::shared_ptr<engine::Sprite> sprite = atlas.GetSprite(name);
    const engine::PixelBuffer& texture = atlas.GetTexture()->GetPixels();
    const engine::Rect rect = sprite->GetRect();
    // The rect counts y from the bottom while pixel rows count from the top. In a texture 100
    // high, a rect with y 10 and height 20 starts at row 100 - 30 = 70.
    const int top = texture.height - static_cast<int>(rect.y + rect.height);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < static_cast<int>(rect.height); ++y)
    {
        for (int x = 0; x < static_cast<int>(rect.width); ++x)
        {
            pixels.push_back(texture.GetPixel(static_cast<int>(rect.x) + x, top + y));
        }
    }
    return pixels;
}

/// Pixels that are bright (the marks are drawn in near-white) in one sprite and not in the other.
int BrightDifference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    // Pixels hold red in the highest byte and alpha in the lowest. Taking the smallest of the
    // three colours means a strong hue does not count as bright: 0xFF0000FF has the minimum 0.
    const auto bright = [](std::uint32_t p) {
        const int r = static_cast<int>(p >> 24), g = static_cast<int>((p >> 16) & 0xFF),
                  bl = static_cast<int>((p >> 8) & 0xFF);
        return std::min({r, g, bl}) > 200 && (p & 0xFF) > 200;
    };
    int differing = 0;
    // Pixels are paired by their place in the two lists, up to the end of the shorter one.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    {
        differing += bright(a[i]) != bright(b[i]);
    }
    return differing;
}

TEST(ArtAtlasTest, EveryNamedPieceIsDrawnIntoTheAtlas)
{
    const std::shared_ptr<engine::SpriteAtlas> atlas = BuiltAtlas();
    ASSERT_NE(atlas, nullptr);
    std::vector<std::string> names = {
        ArtNames::CHAIN,          ArtNames::HIGHLIGHT, ArtNames::FINGER, ArtNames::PAINT_JAR, ArtNames::EGG,
        ArtNames::TRAP,           ArtNames::ROCK,      ArtNames::GLASS,  ArtNames::COIN,      ArtNames::HEART,
        ArtNames::STAR,           ArtNames::CHEST,     ArtNames::LOCK,   ArtNames::KEY,       ArtNames::RIBBON,
        ArtNames::BUTTON_PRESSED, ArtNames::CONFETTI};
    names.insert(names.end(), ArtNames::BOOSTERS.begin(), ArtNames::BOOSTERS.end());
    names.insert(names.end(), ArtNames::POWER_UPS.begin(), ArtNames::POWER_UPS.end());
    // The ball names are made from the colour's index, so a colour added to the count is covered
    // here without a new entry.
    for (int colour = 0; colour < ArtNames::BALL_COLOURS; ++colour)
    {
        names.push_back(ArtNames::Ball(colour));
        names.push_back(ArtNames::MagicBall(colour));
    }
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        // Has to stop the test on a missing sprite, since PixelsOf would use the null pointer.
        ASSERT_NE(atlas->GetSprite(name), nullptr);
        int opaque = 0;
        for (std::uint32_t pixel : PixelsOf(*atlas, name))
        {
            // The low byte is alpha, so this counts pixels that are more than half opaque,
            // whatever their colour.
            opaque += (pixel & 0xFF) > 128;
        }
        EXPECT_GT(opaque, 100) << "drawn, not an empty rect";
    }
}

TEST(ArtAtlasTest, LooksThatMustReadApartDifferInTheirShapeNotOnlyInColour)
{
    const std::shared_ptr<engine::SpriteAtlas> atlas = BuiltAtlas();
    ASSERT_NE(atlas, nullptr);
    struct Group
    {
        const char* what;
        std::vector<std::string> names;
    };
    // The ball marks must stay the first group: their names are left empty here and filled through
    // groups[0] below.
    std::vector<Group> groups = {
        {"ball marks", {}},
        {"booster marks", {ArtNames::BOOSTERS.begin(), ArtNames::BOOSTERS.end()}},
        {"button states", {*UIAtlas::RoundedBoxFor(20.0f), ArtNames::BUTTON_PRESSED}},
        {"egg and finger", {ArtNames::EGG, ArtNames::FINGER}},
        {"jar and ball", {ArtNames::PAINT_JAR, ArtNames::Ball(5)}},
    };
    for (int colour = 0; colour < ArtNames::BALL_COLOURS; ++colour)
    {
        groups[0].names.push_back(ArtNames::Ball(colour));
    }
    for (const Group& group : groups)
    {
        SCOPED_TRACE(group.what);
        for (std::size_t a = 0; a < group.names.size(); ++a)
        {
            // Starting at a + 1 compares each pair once and no piece with itself.
            for (std::size_t b = a + 1; b < group.names.size(); ++b)
            {
                SCOPED_TRACE(group.names[a] + " / " + group.names[b]);
                // Two balls with the same mark in different strong colours would score about 0, so
                // passing 40 takes a difference in the drawn mark itself.
                EXPECT_GT(BrightDifference(PixelsOf(*atlas, group.names[a]), PixelsOf(*atlas, group.names[b])), 40);
            }
        }
    }
}

class ArtSpritesTest : public testing::Test
{
protected:
    /// Answers the atlas requests with the built atlas once Deliver is called.
    void ListenForRequests()
    {
        m_runtime.GetServer<engine::SpriteAtlasManager>().AddAtlasRequestedListener(
            [this](const std::string& tag, engine::SpriteAtlasManager::AtlasCallback callback) {
                // Counted before the tag is looked at, so a request for another atlas would show
                // up in the count too.
                ++m_requests;
                if (tag == UIAtlas::TAG)
                {
                    // The callback is kept instead of answered, which gives tests the time in
                    // which the art is still awaited.
                    m_pending.push_back(std::move(callback));
                }
            });
    }
    void Deliver()
    {
        // The member is emptied before the callbacks run, so a request made from inside one of
        // them goes into a fresh list and not into the one being walked.
        for (auto& callback : std::exchange(m_pending, {}))
        {
            callback(BuiltAtlas());
        }
    }
    engine::SpriteRenderer& Renderer(float worldWidth)
    {
        auto& renderer = m_runtime.CreateGameObject("Ball").AddComponent<engine::SpriteRenderer>();
        // At 100 pixels per unit a world width of 0.5 makes a shape 50 pixels wide, which
        // WorldWidth turns back into 50 / 100 = 0.5.
        renderer.SetSprite(engine::Sprite::CreateShape("Shape", engine::SpriteShape::Circle,
                                                       {worldWidth * 100.0f, worldWidth * 100.0f}, 100.0f));
        return renderer;
    }
    static float WorldWidth(const engine::SpriteRenderer& renderer)
    {
        return renderer.GetSprite()->GetSize().x / renderer.GetSprite()->GetPixelsPerUnit();
    }

    engine::Runtime m_runtime;
    std::vector<engine::SpriteAtlasManager::AtlasCallback> m_pending;
    int m_requests = 0;
};

TEST_F(ArtSpritesTest, RenderersAndImagesGetTheArtWhenTheAtlasArrivesAtTheSizeTheyHad)
{
    ListenForRequests();
    ArtSprites& art = ArtSprites::Of(m_runtime);
    engine::SpriteRenderer& early = Renderer(0.5f);
    art.Show(early, ArtNames::Ball(2));
    engine::RectTransform& rect = engine::RectTransform::Create(m_runtime, "Icon", nullptr);
    auto& image = rect.GetGameObject().AddComponent<engine::Image>();
    // Starts out disabled, so that the check after the delivery shows that the arriving art
    // switches the image on.
    image.SetEnabled(false);
    art.Show(image, ArtNames::COIN);
    EXPECT_EQ(early.GetSprite()->GetTexture(), nullptr) << "the shape until the atlas is there";
    EXPECT_EQ(art.Find(ArtNames::COIN), nullptr);

    Deliver();
    ASSERT_NE(early.GetSprite()->GetTexture(), nullptr);
    // The art must be scaled to the width the shape had, whatever the size of its rect in the
    // atlas.
    EXPECT_FLOAT_EQ(WorldWidth(early), 0.5f);
    EXPECT_EQ(image.GetSprite()->GetName(), ArtNames::COIN);
    EXPECT_TRUE(image.IsEnabled());

    // Later ones get it at once, at their own width or the one asked for; one request for the run.
    engine::SpriteRenderer& late = Renderer(1.0f);
    art.Show(late, ArtNames::ROCK);
    engine::SpriteRenderer& sized = Renderer(1.0f);
    // The width given here wins over the renderer's own width of 1.0.
    art.Show(sized, ArtNames::BOOSTERS[1], 0.25f);
    EXPECT_FLOAT_EQ(WorldWidth(late), 1.0f);
    EXPECT_FLOAT_EQ(WorldWidth(sized), 0.25f);
    // Four Show calls, two before and two after the delivery, share one request.
    EXPECT_EQ(m_requests, 1);
    EXPECT_NE(art.Find(ArtNames::COIN), nullptr);
}

TEST_F(ArtSpritesTest, WithoutTheAtlasEverythingKeepsItsShapeAndTheWaitingListStaysBounded)
{
    ArtSprites& art = ArtSprites::Of(m_runtime);
    for (int i = 0; i < 500; ++i)
    {
        engine::SpriteRenderer& renderer = Renderer(0.5f);
        art.Show(renderer, ArtNames::Ball(i % ArtNames::BALL_COLOURS));
        EXPECT_EQ(renderer.GetSprite()->GetName(), "Shape");
        // The object goes away while its art is still awaited, so the delivery further down must
        // not touch the renderers destroyed here.
        m_runtime.DestroyImmediate(&renderer.GetGameObject());
    }
    // Nobody has listened until now, so the Show calls above are not counted; the next Show has to
    // ask again for the count to reach 1.
    ListenForRequests();
    engine::SpriteRenderer& last = Renderer(0.5f);
    art.Show(last, "NoSuchArt");
    Deliver();
    EXPECT_EQ(m_requests, 1) << "asked again once someone listens";
    EXPECT_EQ(last.GetSprite()->GetName(), "Shape") << "an unknown name keeps the shape";
}

} // namespace
