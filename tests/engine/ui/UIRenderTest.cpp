/*
 * Draws UI into a 200 x 100 off-screen surface and compares single pixels to check draw order,
 * fading, clipping, text and partial fills. The fixture's constructor installs the surface and a
 * camera with a black background, then Steps once. Each test builds its objects and calls Shot,
 * which saves a screenshot to a file and loads it back. Images are placed from the canvas centre,
 * so their pixel ranges follow from position and size.
 */
#include <filesystem>

#include "UIFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlSurfaceBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "support/TestFilePath.h"

namespace engine::test
{
namespace
{

// Pixels are packed with red in the highest byte and alpha in the lowest.
constexpr std::uint32_t RED = 0xFF0000FF;
constexpr std::uint32_t BLUE = 0x0000FFFF;

/// A 200 x 100 off-screen screen with a world camera and the fixture's canvas over it.
class UIRender : public engine::test::UIFixture
{
protected:
    UIRender()
    {
        m_runtime.GetServer<RenderServer>().SetBackend(SdlSurfaceBackend::Create(200, 100));
        GameObject& cameraObject = m_runtime.CreateGameObject("Camera");
        cameraObject.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        cameraObject.AddComponent<Camera>().SetBackgroundColor(Color::Black());
        // The base fixture made the canvas before this backend was installed. The Step lets it
        // take the new screen size, which puts its centre at (100, 50).
        m_runtime.Step();
    }

    // A failed save is recorded without stopping the test, and an image that cannot be loaded
    // comes back as an empty buffer.
    PixelBuffer Shot()
    {
        const std::string path = support::TestFilePath("ui.png");
        EXPECT_TRUE(m_runtime.GetServer<RenderServer>().SaveScreenshot(path));
        std::optional<PixelBuffer> image = PixelBuffer::Load(path);
        return image ? *image : PixelBuffer{};
    }
};

// Rows count from the top of the image; the canvas centre is pixel (100, 50).

TEST_F(UIRender, UIDrawsOverTheWorldLaterSiblingsOnTop)
{
    SpriteRenderer& world = m_runtime.CreateGameObject("World").AddComponent<SpriteRenderer>();
    world.SetSprite(Sprite::CreateShape("world", SpriteShape::Rectangle, {2000.0f, 2000.0f}));
    // Far above the canvas's order of 0, which shows that sorting orders do not lift world sprites
    // over the overlay.
    world.SetSortingOrder(1000);
    world.SetColor(Color::Green());
    MakeImage("red", Root(), {0.0f, 0.0f}, {60.0f, 40.0f}).SetColor(Color::Red());
    MakeImage("blue", Root(), {30.0f, 0.0f}, {60.0f, 40.0f}).SetColor(Color::Blue());
    const PixelBuffer image = Shot();
    // Red covers x 70 to 130 and blue 100 to 160. Pixel 80 is in red alone, 110 is in the overlap
    // where the later sibling wins, and (5, 5) lies outside both.
    EXPECT_EQ(image.GetPixel(80, 50), RED);
    EXPECT_EQ(image.GetPixel(110, 50), BLUE);
    EXPECT_EQ(image.GetPixel(5, 5), 0x00FF00FFu);
}

TEST_F(UIRender, GroupAlphaMultipliesAndMasksClip)
{
    Image& panel = MakeImage("panel", Root(), {0.0f, 0.0f}, {100.0f, 60.0f});
    panel.SetColor(Color::Red());
    panel.GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Image& masked = MakeImage("masked", Root(), {0.0f, 0.0f}, {20.0f, 20.0f});
    // The masking image is itself fully transparent but must still clip its child, so the blue
    // seen at the centre comes from the child.
    masked.SetColor(Color::Blue().WithAlpha(0.0f));
    masked.GetGameObject().AddComponent<RectMask2D>();
    MakeImage("inside", masked.GetTransform(), {0.0f, 0.0f}, {100.0f, 100.0f}).SetColor(Color::Blue());
    const PixelBuffer image = Shot();
    EXPECT_EQ(image.GetPixel(100, 50), BLUE);                            // inside the mask
    // The child is cut from 100 to 20 pixels wide, x 90 to 110, so x 70 shows the panel alone.
    // Half of 255 over black is about 128.
    EXPECT_NEAR(static_cast<int>(image.GetPixel(70, 50) >> 24), 128, 2); // half-faded red, clipped blue
    EXPECT_EQ(image.GetPixel(70, 50) & 0x00FFFF00u, 0u);
}

TEST_F(UIRender, TextLabelDrawsGlyphsInItsRect)
{
    RectTransform& rect = RectTransform::Create(m_runtime, "label", &Root());
    rect.SetSizeDelta({200.0f, 100.0f});
    RichText& text = rect.GetGameObject().AddComponent<RichText>();
    text.SetFontSize(40);
    text.SetAlignment(TextAnchor::MiddleCenter);
    text.SetText("<color=#FF0000>HI</color>");
    const PixelBuffer image = Shot();
    int red = 0;
    // The bounds start reversed, so the first red pixel found sets both.
    int left = image.width;
    int right = 0;
    for (int y = 0; y < image.height; ++y)
    {
        for (int x = 0; x < image.width; ++x)
        {
            // An exact match leaves out edge pixels that are blended with the background.
            if (image.GetPixel(x, y) == RED)
            {
                ++red;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    EXPECT_GT(red, 50);
    EXPECT_NEAR((left + right) / 2, 100, 4); // centred
    EXPECT_EQ(text.GetShownText(), "HI");
    EXPECT_GT(text.GetPreferredWidth(), 30.0f);
}

TEST_F(UIRender, FilledImageShowsItsShare)
{
    Image& bar = MakeImage("bar", Root(), {0.0f, 0.0f}, {100.0f, 20.0f});
    bar.SetColor(Color::Red());
    bar.SetType(ImageType::Filled);
    bar.SetFillAmount(0.25f);
    const PixelBuffer image = Shot();
    // The bar spans x 50 to 150 and a quarter of it ends at 75, filled from the left. Pixel 90 is
    // inside the bar's rect but shows the black background.
    EXPECT_EQ(image.GetPixel(60, 50), RED);
    EXPECT_EQ(image.GetPixel(90, 50), 0x000000FFu);
}

} // namespace
} // namespace engine::test
