/*
 * Opens the UI test scene on a render backend and judges it by the list of visible popups, by
 * pixels read back from a saved screenshot and by a tap on a button. A test hands its backend to
 * Open first, because Open loads the scene and runs the frames that the later checks look at.
 * Points are measured from the bottom-left corner for both reading and tapping, so a place checked
 * for colour can be tapped with the same numbers.
 */
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "content/ui/UIContent.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputServer.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/RenderServer.h"
#include "engine/render/SdlSurfaceBackend.h"
#include "engine/render/SdlWindowBackend.h"
#include "framework/kernel/Debug.h"
#include "framework/ui/popups/Popup.h"
#include "framework/ui/popups/PopupHost.h"
#include "screens/popups/ButtonCallbackPopup.h"
#include "support/TestFilePath.h"

namespace
{

using Vantu::UI::PopupHost;

// The portrait reference: the UI draws at scale 1.
constexpr int WIDTH = 750;
constexpr int HEIGHT = 1334;
constexpr int CX = WIDTH / 2;
constexpr int CY = HEIGHT / 2;

struct Rgb
{
    int r, g, b;
};

// The pixel at (x, y) counted from the bottom-left, as the UI places things.
Rgb PixelAt(const engine::PixelBuffer& image, int x, int y)
{
    // Rows are stored from the top down at four bytes a pixel: y = 0 in an image 1334 high is row
    // 1333. The point must lie inside the image.
    const std::size_t at = (static_cast<std::size_t>(image.height - 1 - y) * image.width + x) * 4;
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
}

bool Near(Rgb pixel, Rgb expected)
{
    return std::abs(pixel.r - expected.r) <= 3 && std::abs(pixel.g - expected.g) <= 3 &&
           std::abs(pixel.b - expected.b) <= 3;
}

// How many pixels of the box around (x, y) are near white: glyphs of the white labels.
int WhitePixels(const engine::PixelBuffer& image, int x, int y, int halfWidth, int halfHeight)
{
    int count = 0;
    for (int py = y - halfHeight; py <= y + halfHeight; ++py)
    {
        for (int px = x - halfWidth; px <= x + halfWidth; ++px)
        {
            // Both edges of the box count, so half sizes 60 and 20 cover 121 x 41 pixels; a match
            // adds 1.
            count += Near(PixelAt(image, px, py), {255, 255, 255});
        }
    }
    return count;
}

class UISceneTest : public ::testing::Test
{
protected:
    UISceneTest()
    {
        engine::RuntimeOptions options;
        options.dataPath = GLIMMER_DATA_DIR;
        options.persistentDataPath = support::TestFilePath("glimmer_e2e_ui");
        m_runtime = std::make_unique<engine::Runtime>(options);
        RegisterUIContent(*m_runtime);
    }

    void Open(std::unique_ptr<engine::RenderBackend> backend)
    {
        // The backend is in place before the scene loads. A failed ASSERT_TRUE below leaves only
        // this helper, and the calling test goes on.
        m_runtime->GetServer<engine::RenderServer>().SetBackend(std::move(backend));
        ASSERT_TRUE(m_runtime->GetSceneManager().LoadScene(UI_TEST_SCENE));
        m_runtime->RunFrames(3);
    }

    engine::PixelBuffer Screenshot(const std::string& name)
    {
        const std::string path = (std::filesystem::temp_directory_path() / name).string();
        EXPECT_TRUE(m_runtime->GetServer<engine::RenderServer>().SaveScreenshot(path));
        std::optional<engine::PixelBuffer> image = engine::PixelBuffer::Load(path);
        EXPECT_TRUE(image.has_value());
        // A failed save or load fails the test but still returns a buffer, so the test asserts the
        // width before its first pixel read.
        return image.value_or(engine::PixelBuffer{});
    }

    std::unique_ptr<engine::Runtime> m_runtime;
};

TEST_F(UISceneTest, TheTopPopupShowsLocalisedOverTheOtherAndItsButtonClosesIt)
{
    Open(engine::SdlSurfaceBackend::Create(WIDTH, HEIGHT));
    ASSERT_EQ(PopupHost::VisiblePopupCount(), 2);

    engine::PixelBuffer image = Screenshot("glimmer_uitest_two.png");
    ASSERT_EQ(image.width, WIDTH);
    const Rgb topPanel{41, 92, 184};
    EXPECT_TRUE(Near(PixelAt(image, CX - 300, CY + 60), topPanel));
    EXPECT_TRUE(Near(PixelAt(image, CX + 300, CY - 170), topPanel));
    // Outside the panels only the shade over the black background.
    EXPECT_TRUE(Near(PixelAt(image, 40, 40), {0, 0, 0}));
    EXPECT_GT(WhitePixels(image, CX, CY + 120, 250, 25), 150); // "Popup on top"
    EXPECT_GT(WhitePixels(image, CX, CY - 120, 60, 20), 20);   // "OK"
    // No white around (75, 547), so a picture that is white all over cannot pass the two counts
    // above.
    EXPECT_EQ(WhitePixels(image, CX - 300, CY - 120, 10, 30), 0);

    // (375, 547) is the centre of the box where the "OK" glyphs were counted.
    engine::InputServer::Tap(*m_runtime, {static_cast<float>(CX), static_cast<float>(CY) - 120.0f});
    m_runtime->RunFrames(2);
    std::vector<Vantu::UI::Popup*> visible = PopupHost::Instance()->VisiblePopups();
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(*visible.back()->GetContent<std::string>("title"), "UITest/BaseTitle");

    image = Screenshot("glimmer_uitest_one.png");
    // The point of the first panel check, (75, 727), now shows the other popup: red is 140 instead
    // of 41, far beyond the tolerance of 3.
    EXPECT_TRUE(Near(PixelAt(image, CX - 300, CY + 60), {140, 64, 153}));
}

TEST_F(UISceneTest, TheWindowBackendOpensWhenADisplayIsThere)
{
    const char* display = std::getenv("DISPLAY");
    // A variable set to nothing counts as no display too; null is tested before the first
    // character is read.
    if (display == nullptr || *display == '\0')
    {
        GTEST_SKIP() << "no display";
    }
    std::unique_ptr<engine::SdlWindowBackend> window = engine::SdlWindowBackend::Create("glimmerpop test", 360, 640);
    ASSERT_NE(window, nullptr);
    Open(std::move(window));
    EXPECT_EQ(PopupHost::VisiblePopupCount(), 2);
    EXPECT_GT(m_runtime->GetServer<engine::RenderServer>().GetFramesDrawn(), 0);
}

} // namespace
