/*
 * Checks on rendered pixels that balls stay out of the bands above and below the board, and that
 * the board's camera follows the screen's size. The fixture lets a level fill with balls on an
 * off-screen surface. Each image test draws a frame, hides what the board camera sees and compares
 * or samples what is left. The parameterised test then swaps the surface during play and compares
 * the camera's rectangle with the region worked out from the view.
 */
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/RenderServer.h"
#include "engine/render/SdlSurfaceBackend.h"
#include "level/runtime/LevelCamera.h"
#include "level/runtime/ScreenRegions.h"
#include "support/TestFilePath.h"

namespace VurOzaCore::test
{
namespace
{

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
constexpr float PIXELS_PER_UI_UNIT = HEIGHT / ScreenRegions::REFERENCE_HEIGHT;
// The bands in image rows from the top, a pixel inside their edges.
constexpr int TOP_BAND_END = static_cast<int>(ScreenRegions::TOP_BAND_HEIGHT * PIXELS_PER_UI_UNIT) - 1;
// Both limits give up a row at the band's edge, because the cast to int cuts off a fraction and
// the edge may fall inside a row.
constexpr int BOTTOM_BAND_START = HEIGHT - static_cast<int>(ScreenRegions::BOTTOM_BAND_HEIGHT * PIXELS_PER_UI_UNIT) + 1;

/// Level 1 on a full board drawn off-screen on the 9:16 screen.
class ScreenRegionsTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        // The surface is swapped before the level runs, so the layout and the balls settle at the
        // size that the row constants assume.
        Runtime().GetServer<engine::RenderServer>().SetBackend(engine::SdlSurfaceBackend::Create(WIDTH, HEIGHT));
        // Four seconds give the spawner time to fill the board; the first test asserts that more
        // than 25 balls are live.
        Runtime().RunFor(4.0f, FRAME);
    }

    // The image goes through a file: the screenshot is saved and read back. A failed load gives a
    // default PixelBuffer, which the caller can tell by its width.
    engine::PixelBuffer Draw(const std::string& name)
    {
        const std::string path = support::TestFilePath(name);
        EXPECT_TRUE(Runtime().GetServer<engine::RenderServer>().SaveScreenshot(path));
        return engine::PixelBuffer::Load(path).value_or(engine::PixelBuffer{});
    }

    engine::Camera& BoardCamera() { return *Level()->GetLevelCamera()->cam; }

    /// Pixels of rows [from, to) that differ between the images.
    static int Differing(const engine::PixelBuffer& a, const engine::PixelBuffer& b, int from, int to)
    {
        int count = 0;
        for (int y = from; y < to; ++y)
        {
            for (int x = 0; x < WIDTH; ++x)
            {
                // The comparison is a bool and adds 0 or 1, so a pixel counts once however far its
                // colours are apart.
                count += a.GetPixel(x, y) != b.GetPixel(x, y);
            }
        }
        return count;
    }
};

TEST_F(ScreenRegionsTest, NoBallIsDrawnInTheTopOrTheBottomBand)
{
    ASSERT_GT(LiveCount(), 25);
    // This picture has to be taken before the mask is cleared. No frame is run between the two
    // drawings, so the balls have not moved and a differing pixel comes from what the camera
    // draws.
    const engine::PixelBuffer board = Draw("regions_board.png");
    // The same frame with the board's camera drawing nothing but its background.
    BoardCamera().SetCullingMask(0);
    const engine::PixelBuffer empty = Draw("regions_empty.png");
    ASSERT_EQ(board.width, WIDTH);
    EXPECT_EQ(Differing(board, empty, 0, TOP_BAND_END), 0);
    EXPECT_EQ(Differing(board, empty, BOTTOM_BAND_START, HEIGHT), 0);
    // This guards the two zero checks above: if the mask changed nothing, or no ball were drawn,
    // they would pass without proving anything. The offset of 2 steps over each band's edge into
    // the board.
    EXPECT_GT(Differing(board, empty, TOP_BAND_END + 2, BOTTOM_BAND_START - 2), 20000);
}

TEST_F(ScreenRegionsTest, EachRegionHasItsOwnBackground)
{
    BoardCamera().SetCullingMask(0);
    const engine::PixelBuffer empty = Draw("regions_background.png");
    // The samples lie near the left edge in rows 2, 480 and 957. Row 957 is as far from the last
    // row, 959, as row 2 is from the first.
    const std::uint32_t top = empty.GetPixel(2, 2);
    const std::uint32_t board = empty.GetPixel(2, HEIGHT / 2);
    const std::uint32_t bottom = empty.GetPixel(2, HEIGHT - 3);
    EXPECT_NE(top, board);
    EXPECT_NE(bottom, board);
    EXPECT_NE(top, bottom);
}

struct ScreenSize
{
    const char* name;
    int width;
    int height;
};

class ResizedScreen : public ScreenRegionsTest, public ::testing::WithParamInterface<ScreenSize>
{};

TEST_P(ResizedScreen, KeepsTheWholePlayAreaInTheBoardRegion)
{
    // The fixture has already run the level at 540 by 960, so this is a change of size in the
    // middle of play and not a first start.
    Runtime().GetServer<engine::RenderServer>().SetBackend(
        engine::SdlSurfaceBackend::Create(GetParam().width, GetParam().height));
    Runtime().RunFrames(3, FRAME);
    const engine::Rect view = Runtime().GetServer<engine::RenderServer>().GetViewRect();
    const engine::Rect region = ScreenRegions::BoardViewport();
    // The region is given in fractions of the view, so it is scaled by the view's size and then
    // moved by the view's corner. A view that does not start at zero is covered too.
    EXPECT_EQ(BoardCamera().GetPixelRect(),
              engine::Rect(view.x + region.x * view.width, view.y + region.y * view.height, region.width * view.width,
                           region.height * view.height));
    // The reference play area (3.375 x 6 units around the camera) is seen whole: the walls stay in view.
    const engine::Rect world = BoardCamera().GetWorldRect();
    // 3.375 by 6 is the 9:16 shape. Other shapes may show more than that but not less; the small
    // tolerance absorbs float rounding.
    EXPECT_GE(world.width, 3.375f - 1e-3f);
    EXPECT_GE(world.height, 6.0f - 1e-3f);
}

// The sizes lie on both sides of 9:16 (0.5625) and on it: 1280/720 is about 1.78, 300/960 is about
// 0.31 and 540/960 is exact.
INSTANTIATE_TEST_SUITE_P(Sizes, ResizedScreen,
                         ::testing::Values(ScreenSize{"Landscape", 1280, 720}, ScreenSize{"Narrow", 300, 960},
                                           ScreenSize{"Portrait", 540, 960}),
                         [](const ::testing::TestParamInfo<ScreenSize>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
} // namespace VurOzaCore::test
