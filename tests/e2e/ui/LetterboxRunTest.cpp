/*
 * Takes a screenshot of level 1 from the game binary in a window that is too wide and in one that
 * is too tall, and checks single pixels at the edges of the expected view. Each shape runs in a
 * scratch folder of its own process, removed afterwards.
 */
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/render/PixelBuffer.h"

namespace
{

namespace fs = std::filesystem;

struct WindowShape
{
    const char* name;
    int width;
    int height;
    /// The letterboxed view in image pixels from the top-left.
    int viewX;
    int viewY;
    int viewWidth;
    int viewHeight;
};

class LetterboxRun : public ::testing::TestWithParam<WindowShape>
{
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() / fmt::format("glimmerpop-e2e-letterbox-{}", ::getpid());
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }
    void TearDown() override { fs::remove_all(m_root); }

    fs::path m_root;
};

TEST_P(LetterboxRun, TheLevelKeepsItsPortraitViewWithBlackBarsAround)
{
    const WindowShape& shape = GetParam();
    const fs::path shot = m_root / "level.png";
    const std::string command = fmt::format(
        "'{}' --headless --level 1 --seconds 3 --size {}x{} --screenshot '{}' --data '{}' --user-data '{}' "
        ">/dev/null 2>&1",
        GLIMMERPOP_BINARY, shape.width, shape.height, shot.string(), GLIMMER_DATA_DIR, (m_root / "user").string());
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::optional<engine::PixelBuffer> image = engine::PixelBuffer::Load(shot.string());
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->width, shape.width);
    ASSERT_EQ(image->height, shape.height);
    // Color channels at 0 with the lowest byte, the alpha, full: opaque black.
    constexpr std::uint32_t BLACK = 0x000000FF;
    // Just outside the view on either side (or above and below) only the bars; just inside, the
    // HUD's bands at the top and the bottom of the view.
    const bool beside = shape.viewX > 0;
    // The last bar pixel before the view and the first one after it: columns 436 and 842 for
    // Landscape, rows 124 and 836 for Narrow.
    const int outsideBefore = beside ? shape.viewX - 1 : shape.viewY - 1;
    const int outsideAfter = beside ? shape.viewX + shape.viewWidth : shape.viewY + shape.viewHeight;
    for (const int at : {outsideBefore, outsideAfter})
    {
        EXPECT_EQ(beside ? image->GetPixel(at, shape.height / 2) : image->GetPixel(shape.width / 2, at), BLACK) << at;
    }
    EXPECT_NE(image->GetPixel(shape.viewX + 2, shape.viewY + 2), BLACK);
    // The view's last pixel is at its size minus 1, so minus 3 is two pixels further in, matching
    // the 2 at the other corner.
    EXPECT_NE(image->GetPixel(shape.viewX + shape.viewWidth - 3, shape.viewY + shape.viewHeight - 3), BLACK);
}

// The view is 9:16. At height 720 that is 405 wide, and the 875 columns left over split into 437
// and 438. At width 400 it is 711 high, and the 249 rows left over split into 125 above and 124
// below.
INSTANTIATE_TEST_SUITE_P(Shapes, LetterboxRun,
                         ::testing::Values(WindowShape{"Landscape", 1280, 720, 437, 0, 405, 720},
                                           WindowShape{"Narrow", 400, 960, 0, 125, 400, 711}),
                         [](const ::testing::TestParamInfo<WindowShape>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
