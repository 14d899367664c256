/*
 * Renders small scenes into a 200 x 100 software surface and checks single pixels or pixel counts.
 * The fixture owns a runtime with a camera whose scale makes ten pixels a unit, so expected
 * columns and rows follow from world positions. Its tests add sprites, text, lines, trails or
 * meshes and then call Draw, which returns the picture by way of a PNG. The tests outside the
 * fixture cover mesh normals, the text rasteriser used directly, and what happens with no backend
 * set.
 */
#include <algorithm>
#include <array>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderServer.h"
#include "engine/render/SdlSurfaceBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "support/TestFilePath.h"

namespace engine::test
{
namespace
{

// Pixels are packed with red in the highest byte, then green, blue and alpha. Shifting by 24
// therefore reads red, and shifting by 8 with a mask reads blue.
constexpr std::uint32_t RED = 0xFF0000FF;
constexpr std::uint32_t BLUE = 0x0000FFFF;
constexpr std::uint32_t BLACK = 0x000000FF;

// Shared scene for the pixel tests. World x maps to column 100 + 10x and world y to row 50 - 10y,
// which the expected coordinates below rely on.
class OffscreenRender : public testing::Test
{
protected:
    OffscreenRender()
    {
        RenderServer& server = m_runtime.GetServer<RenderServer>();
        // The width and height fix the 2:1 view, so the camera's half height of 5 units gives a
        // half width of 10.
        server.SetBackend(SdlSurfaceBackend::Create(200, 100));
        GameObject& cameraObject = m_runtime.CreateGameObject("Camera");
        cameraObject.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        Camera& camera = cameraObject.AddComponent<Camera>();
        camera.SetOrthographicSize(5.0f); // 20 x 10 units: 10 pixels a unit
        camera.SetBackgroundColor(Color::Black());
    }

    // The shape covers 40 x 40 pixels around its position. At x = 2 it spans columns 100 to 140.
    SpriteRenderer& AddSprite(SpriteShape shape, Vector3 position, Color color, int order)
    {
        GameObject& object = m_runtime.CreateGameObject("Sprite");
        object.GetTransform().SetPosition(position);
        SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>();
        renderer.SetSprite(Sprite::CreateShape("shape", shape, {400.0f, 400.0f})); // 4 units
        renderer.SetColor(color);
        renderer.SetSortingOrder(order);
        return renderer;
    }

    // Renders the scene as it stands, without stepping the runtime, so changes made just before
    // the call show up and no simulated time passes. Saving and loading again also puts the PNG
    // round trip under test.
    PixelBuffer Draw()
    {
        RenderServer& server = m_runtime.GetServer<RenderServer>();
        const std::string path = support::TestFilePath("offscreen.png");
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. A failed load is reported and an empty buffer goes back to the caller.
        EXPECT_TRUE(server.SaveScreenshot(path));
        std::optional<PixelBuffer> saved = PixelBuffer::Load(path);
        EXPECT_TRUE(saved.has_value());
        return saved ? *saved : PixelBuffer{};
    }

    // The label's object stays at the origin, so its text is expected around column 100, row 50.
    TextRenderer& AddText(std::string text, float size, Color color, int order)
    {
        TextRenderer& label = m_runtime.CreateGameObject("Label").AddComponent<TextRenderer>();
        label.SetText(std::move(text));
        label.SetSize(size);
        label.SetColor(color);
        label.SetSortingOrder(order);
        return label;
    }

    Runtime m_runtime;
};

/// Where the glyphs of a red label landed (mostly red, no green): how many pixels, and their columns' span.
struct RedInk
{
    explicit RedInk(const PixelBuffer& image)
    {
        for (int y = 0; y < image.height; ++y)
        {
            for (int x = 0; x < image.width; ++x)
            {
                const std::uint32_t p = image.GetPixel(x, y);
                // Red above half drops the faint edge pixels. Zero green rules out white and
                // yellow, while blue and black already fail the red test.
                if ((p >> 24) > 128 && (p & 0x00FF0000u) == 0)
                {
                    ++pixels;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
    }
    int pixels = 0;
    // Starting beyond the image on the right, with the other bound at -1, lets the first matching
    // pixel set both. If nothing matches, left stays greater than right.
    int left = 1 << 20;
    int right = -1;
};

TEST_F(OffscreenRender, SpritesByOrderSavedAsPng)
{
    AddSprite(SpriteShape::Rectangle, {0.0f, 0.0f, 0.0f}, Color::Red(), 0);
    AddSprite(SpriteShape::Circle, {2.0f, 0.0f, 0.0f}, Color::Blue(), 1);
    const PixelBuffer image = Draw();
    // Stops the test on a wrong size, since the coordinates below hold for 200 x 100 alone.
    ASSERT_EQ(image.width, 200);
    ASSERT_EQ(image.height, 100);
    // Rows count from the top: world y = 0 is row 50, x = 0 is column 100.
    EXPECT_EQ(image.GetPixel(85, 50), RED);   // inside the square only
    EXPECT_EQ(image.GetPixel(120, 50), BLUE); // the circle's centre, drawn over the square
    // The circle is centred on (120, 50) with a radius of 20 pixels. This pixel lies about 19 away
    // on both axes, roughly 27 in all, so the square shows.
    EXPECT_EQ(image.GetPixel(100, 31), RED);  // inside the circle's box but outside the circle
    EXPECT_EQ(image.GetPixel(10, 10), BLACK); // background
}

TEST_F(OffscreenRender, ALetterboxLeavesBlackBarsBesideTheView)
{
    // A portrait reference of 1:2 on the 200 x 100 screen: the view is the middle 50 columns.
    m_runtime.GetServer<RenderServer>().SetLetterbox({1.0f, 2.0f});
    // The view needs a colour of its own, as the default black background would look the same as
    // the bars.
    Camera::GetMain(m_runtime)->SetBackgroundColor(Color::Red());
    const PixelBuffer image = Draw();
    // A height of 100 at 1:2 gives a width of 50, leaving (200 - 50) / 2 = 75 columns on each
    // side. The view is columns 75 to 124, and the samples sit on both sides of each edge.
    for (const auto& [x, colour] : {std::pair{10, BLACK}, std::pair{74, BLACK}, std::pair{75, RED}, std::pair{124, RED},
                                    std::pair{125, BLACK}, std::pair{190, BLACK}})
    {
        EXPECT_EQ(image.GetPixel(x, 50), colour) << x;
    }
}

TEST_F(OffscreenRender, ReorderingChangesWhatIsOnTop)
{
    AddSprite(SpriteShape::Rectangle, {0.0f, 0.0f, 0.0f}, Color::Red(), 5);
    AddSprite(SpriteShape::Circle, {2.0f, 0.0f, 0.0f}, Color::Blue(), 1);
    // Column 110 lies in both shapes: the square ends at 120 and the circle begins at 100. Red on
    // top shows that the sorting order wins over the order of creation.
    EXPECT_EQ(Draw().GetPixel(110, 50), RED);
}

TEST_F(OffscreenRender, AlphaBlendsOverTheBackground)
{
    AddSprite(SpriteShape::Rectangle, {0.0f, 0.0f, 0.0f}, Color(1.0f, 1.0f, 1.0f, 0.5f), 0);
    const std::uint32_t pixel = Draw().GetPixel(100, 50);
    // White at half alpha over black gives 0.5 x 255 = 127.5 in the red channel, and the tolerance
    // allows for rounding.
    EXPECT_NEAR(static_cast<int>(pixel >> 24), 128, 2);
}

TEST_F(OffscreenRender, TexturedSpriteAndLine)
{
    // Left half green, right half yellow.
    PixelBuffer art = PixelBuffer::Filled(8, 4, 0, 255, 0, 255);
    for (int y = 0; y < 4; ++y)
    {
        for (int x = 4; x < 8; ++x)
        {
            // Four bytes make a pixel and the first is red. Raising it turns green (0, 255, 0)
            // into yellow (255, 255, 0).
            art.rgba[static_cast<std::size_t>(y * 8 + x) * 4] = 255;
        }
    }
    auto texture = std::make_shared<Texture2D>("art", art);
    // Point filtering keeps the texels unmixed, so the two halves can be compared exactly.
    texture->SetFilterMode(FilterMode::Point);
    SpriteRenderer& renderer = AddSprite(SpriteShape::Rectangle, {0.0f, 0.0f, 0.0f}, Color::White(), 0);
    renderer.SetSprite(Sprite::Create("art", texture, Rect(0.0f, 0.0f, 8.0f, 4.0f), {0.5f, 0.5f}, 2.0f)); // 4 x 2 units

    GameObject& lineObject = m_runtime.CreateGameObject("Line");
    LineRenderer& line = lineObject.AddComponent<LineRenderer>();
    // World y = 4 is row 10, and a width of 0.6 units makes the line about 6 pixels thick, so the
    // sample at row 10 is in its middle.
    line.SetPositions({{-9.0f, 4.0f, 0.0f}, {9.0f, 4.0f, 0.0f}});
    line.SetWidth(0.6f, 0.6f);
    line.SetColors(Color::Blue(), Color::Blue());

    const PixelBuffer image = Draw();
    EXPECT_EQ(image.GetPixel(90, 50), 0x00FF00FFu);
    EXPECT_EQ(image.GetPixel(110, 50), 0xFFFF00FFu);
    EXPECT_EQ(image.GetPixel(100, 10), BLUE);
}

TEST_F(OffscreenRender, MeshTextureCoordinatesPickTheTexels)
{
    // Quadrants of 4 x 4 texels, y up: red bottom left, green bottom right, blue top left, yellow top right.
    auto texture = std::make_shared<Texture2D>("quadrants", PixelBuffer::Filled(8, 8, 0, 0, 0, 255));
    for (int y = 0; y < 8; ++y)
    {
        for (int x = 0; x < 8; ++x)
        {
            const std::array<Color, 4> quadrants{Color::Red(), Color::Green(), Color::Blue(), Color(1, 1, 0, 1)};
            // The index is the column half plus twice the row half: texel (5, 2) gives 1 + 0,
            // green, and (2, 6) gives 0 + 2, blue.
            texture->SetPixel(x, y, quadrants[static_cast<std::size_t>((x / 4) + 2 * (y / 4))]);
        }
    }
    texture->Apply();
    texture->SetFilterMode(FilterMode::Point);
    // A strip of two quads, top and bottom vertices alternating, 8 x 4 units about the centre.
    auto mesh = std::make_shared<Mesh>("Strip");
    // Even indices are the top vertices and odd ones the bottom. Vertices 2 and 3 are shared by
    // both quads.
    mesh->vertices = {{-4, 2, 0}, {-4, -2, 0}, {0, 2, 0}, {0, -2, 0}, {4, 2, 0}, {4, -2, 0}};
    // V is 1 on the top edge, matching the y-up texel rows, and u reaches 0.5 at the shared edge,
    // so each quad shows one half of the texture.
    mesh->uv = {{0, 1}, {0, 0}, {0.5f, 1}, {0.5f, 0}, {1, 1}, {1, 0}};
    mesh->triangles = {1, 3, 2, 1, 2, 0, 3, 5, 4, 3, 4, 2};
    MeshRenderer& renderer = m_runtime.CreateGameObject("Mesh").AddComponent<MeshRenderer>();
    renderer.SetMesh(mesh);
    auto material = std::make_shared<Material>("Textured");
    material->SetTexture("_MainTex", texture);
    renderer.SetMaterial(material);

    const PixelBuffer image = Draw();
    // Pixel (80, 60) is world (-2, -1), which maps to texture coordinates (0.25, 0.25) and so to
    // the red quadrant. The mesh covers columns 60 to 140 and rows 30 to 70, which leaves column
    // 30 black.
    EXPECT_EQ(image.GetPixel(80, 60), RED);
    EXPECT_EQ(image.GetPixel(120, 60), 0x00FF00FFu);
    EXPECT_EQ(image.GetPixel(80, 40), BLUE);
    EXPECT_EQ(image.GetPixel(120, 40), 0xFFFF00FFu);
    EXPECT_EQ(image.GetPixel(30, 50), BLACK);

    // Without texture coordinates or a texture the mesh is its tint.
    mesh->uv.clear();
    material->SetTexture("_MainTex", nullptr);
    material->SetMainColor(Color::Blue());
    // The same pixel was yellow before, so blue can come only from the tint. The mesh and material
    // are edited in place, without being set on the renderer again.
    EXPECT_EQ(Draw().GetPixel(120, 40), BLUE);
}

TEST(MeshNormals, RecalculatedPerVertexFromTheTrianglesThatUseIt)
{
    Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}};
    // The first triangle lies in the xy plane and its winding gives a normal along +z. The second
    // names vertex 9 of a mesh with four, so it must be ignored rather than read out of range.
    mesh.triangles = {0, 1, 2, 0, 9, 1};
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.normals.size(), 4u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(mesh.normals[static_cast<std::size_t>(i)].z, 1.0f, 1e-5f) << i;
    }
    // No triangle uses this vertex, so there is no direction to normalise and it stays zero.
    EXPECT_EQ(mesh.normals[3], Vector3());
    mesh.Clear();
    EXPECT_TRUE(mesh.uv.empty() && mesh.normals.empty());
}

TEST_F(OffscreenRender, TrailGradientChangesAtRunTime)
{
    GameObject& object = m_runtime.CreateGameObject("Trail");
    TrailRenderer& trail = object.AddComponent<TrailRenderer>();
    trail.SetWidth(0.6f, 0.6f);
    // The object moves one unit a step, more than this distance, so each step can lay a point.
    trail.SetMinVertexDistance(0.5f);
    // Evenly spaced points from x = -8 (oldest) to x = 8 (the object), so gradient time falls with x.
    for (int i = -8; i <= 8; ++i)
    {
        object.GetTransform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        m_runtime.Step(0.02f);
    }
    Gradient halves;
    halves.SetMode(GradientMode::Fixed);
    // The single alpha key holds over the whole length, leaving the trail opaque.
    halves.SetKeys({{Color::Red(), 0.0f}, {Color::Blue(), 0.5f}}, {{1.0f, 0.0f}});
    // The points are already laid. The new gradient must colour them at the next draw instead of
    // applying to later points alone.
    trail.SetColorGradient(halves);
    PixelBuffer image = Draw();
    EXPECT_EQ(image.GetPixel(140, 50), RED); // x = 4, the newer half
    EXPECT_EQ(image.GetPixel(60, 50), BLUE); // x = -4, the older half

    Gradient fading;
    fading.SetKeys({{Color::Blue(), 0.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    trail.SetColorGradient(fading);
    image = Draw();
    // The object's own point doubles the newest one: 17 segments, x = 4 at t = 5/17, x = -4 at 13/17.
    EXPECT_NEAR(static_cast<int>((image.GetPixel(140, 50) >> 8) & 0xFF), 181, 8);
    EXPECT_NEAR(static_cast<int>((image.GetPixel(60, 50) >> 8) & 0xFF), 61, 8);
}

TEST_F(OffscreenRender, WorldTextDrawsCentredInItsColourSizeAndOrder)
{
    TextRenderer& label = AddText("HI", 3.0f, Color::Red(), 1);
    const RedInk small(Draw());
    ASSERT_GT(small.pixels, 30) << "needs fonts-dejavu-core";
    EXPECT_NEAR((small.left + small.right) / 2, 100, 3); // centred on the object at x = 0

    label.SetSize(6.0f);
    const RedInk large(Draw());
    // Twice the size should give twice the ink width. The tolerance absorbs edge pixels that cross
    // the half-red threshold after scaling.
    EXPECT_NEAR(large.right - large.left, 2 * (small.right - small.left), 4);

    // A square in front by sorting order hides it; behind, it does not.
    SpriteRenderer& cover = AddSprite(SpriteShape::Rectangle, {0.0f, 0.0f, 0.0f}, Color::Blue(), 2);
    // The scale makes the square 12 x 8 units, or 120 x 80 pixels, enough to hide the enlarged
    // text completely.
    cover.GetTransform().SetLocalScale({3.0f, 2.0f, 1.0f});
    EXPECT_EQ(RedInk(Draw()).pixels, 0);
    cover.SetSortingOrder(0);
    // The glyph edges now blend over blue instead of black. Neither has any red or green, so the
    // same pixels pass the RedInk test and the counts can be compared exactly.
    EXPECT_EQ(RedInk(Draw()).pixels, large.pixels);
}

// The picture depends on the text alone, while colour and size are applied when it is drawn. The
// test tells pictures apart by comparing sprite pointers.
TEST_F(OffscreenRender, WorldTextRasterisesOncePerTextChange)
{
    TextRenderer& label = AddText("03", 2.0f, Color::White(), 0);
    EXPECT_EQ(label.GetRasterizedSprite(), nullptr); // nothing drawn yet
    Draw();
    // Holding a shared pointer keeps the first sprite alive, so a later one cannot reuse its
    // address and pass for the same picture.
    const std::shared_ptr<Sprite> first = label.GetRasterizedSprite();
    ASSERT_NE(first, nullptr);
    Draw();
    // Setting equal text must not count as a change.
    label.SetText("03");
    label.SetColor(Color::Red());
    label.SetSize(3.0f);
    Draw();
    EXPECT_EQ(label.GetRasterizedSprite(), first); // same text: drawn from the same picture

    label.SetText("02");
    EXPECT_EQ(label.GetRasterizedSprite(), first); // not before the next draw
    Draw();
    const std::shared_ptr<Sprite> second = label.GetRasterizedSprite();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    Draw();
    EXPECT_EQ(label.GetRasterizedSprite(), second);

    // Empty text has nothing to show, so the next draw drops the old picture.
    label.SetText("");
    Draw();
    EXPECT_EQ(label.GetRasterizedSprite(), nullptr);
}

// No backend is set here, so stepping must neither create a picture nor lose a change of text.
TEST(WorldText, HeadlessKeepsTheTextWithoutRasterising)
{
    Runtime runtime;
    TextRenderer& label = runtime.CreateGameObject("Label").AddComponent<TextRenderer>();
    label.SetText("05");
    for (int frame = 0; frame < 3; ++frame)
    {
        runtime.Step(0.02f);
    }
    label.SetText("04");
    runtime.Step(0.02f);
    EXPECT_EQ(label.GetText(), "04");
    EXPECT_EQ(label.GetRasterizedSprite(), nullptr);
}

TEST(TextRasterizer, DrawsGlyphsInTheirColourAndMeasures)
{
    // The given path does not exist, so the font has to be found elsewhere. The assertion stops
    // the test on machines without one.
    std::shared_ptr<Font> font = Font::LoadDefault("/nonexistent");
    ASSERT_TRUE(font) << "needs fonts-dejavu-core";
    const std::vector<TextRun> runs =
        TextMarkup::Parse("Hi <color=#FF0000>there</color>", TextStyle{Color::White(), 20});
    const Vector2 size = TextRasterizer::Measure(*font, runs, {});
    EXPECT_GT(size.x, 40.0f);
    EXPECT_GE(size.y, 20.0f);

    const PixelBuffer image = TextRasterizer::Render(*font, runs, {});
    // Render must produce the width that Measure promised, because layout code can rely on the
    // measurement alone.
    ASSERT_EQ(image.width, static_cast<int>(size.x));
    int white = 0;
    int red = 0;
    for (int y = 0; y < image.height; ++y)
    {
        for (int x = 0; x < image.width; ++x)
        {
            const std::uint32_t p = image.GetPixel(x, y);
            // Each comparison adds 0 or 1. Only exact colours count, which leaves out the softened
            // glyph edges.
            white += p == 0xFFFFFFFFu;
            red += p == 0xFF0000FFu;
        }
    }
    EXPECT_GT(white, 10);
    EXPECT_GT(red, 10);

    // Wrapping at a narrow width makes more lines.
    TextLayoutSettings narrow;
    // At 60 % of its natural width the text no longer fits on one line, so the height must grow
    // well beyond a single line's.
    narrow.maxWidth = size.x * 0.6f;
    EXPECT_GT(TextRasterizer::Measure(*font, runs, narrow).y, size.y * 1.5f);
}

TEST(TextRasterizer, AnOutlineGrowsTheImageAndRingsTheGlyphsInItsColour)
{
    std::shared_ptr<Font> font = Font::LoadDefault("/nonexistent");
    ASSERT_TRUE(font) << "needs fonts-dejavu-core";
    const std::vector<TextRun> runs = TextMarkup::Parse("Go 12", TextStyle{Color::White(), 24});
    // The image without an outline is the reference size for the cases below.
    const PixelBuffer plain = TextRasterizer::Render(*font, runs, {});
    struct Case
    {
        int outline;
        bool ringed;
    };
    for (const Case& c : {Case{0, false}, Case{2, true}, Case{-3, false}})
    {
        SCOPED_TRACE(c.outline);
        TextLayoutSettings settings;
        settings.outline = c.outline;
        settings.outlineColor = Color(0.0f, 0.0f, 1.0f, 1.0f);
        const PixelBuffer image = TextRasterizer::Render(*font, runs, settings);
        // The outline adds its width on both sides: 2 makes the image 4 pixels wider and taller. A
        // negative width counts as none, so -3 adds nothing.
        const int grow = std::max(c.outline, 0) * 2;
        EXPECT_EQ(image.width, plain.width + grow);
        EXPECT_EQ(image.height, plain.height + grow);
        int white = 0;
        int blue = 0;
        for (int y = 0; y < image.height; ++y)
        {
            for (int x = 0; x < image.width; ++x)
            {
                white += image.GetPixel(x, y) == 0xFFFFFFFFu;
                blue += image.GetPixel(x, y) == BLUE;
            }
        }
        EXPECT_GT(white, 10) << "the glyphs stay on top";
        EXPECT_EQ(blue > 10, c.ringed);
    }
}

// Constructing a font from a missing file raises no error here. The failure shows up as an empty
// image from Render.
TEST(TextRasterizer, MissingFontFileFailsSoft)
{
    Font font("broken", "/nonexistent/font.ttf");
    const std::vector<TextRun> runs = TextMarkup::Parse("text", TextStyle{});
    EXPECT_TRUE(TextRasterizer::Render(font, runs, {}).IsEmpty());
}

TEST(Screenshot, RefusedWithoutADrawingBackend)
{
    Runtime runtime;
    EXPECT_FALSE(runtime.GetServer<RenderServer>().SaveScreenshot(support::TestFilePath("none.png")));
}

} // namespace
} // namespace engine::test
