/*
 * Opens a real 320x200 window, draws three frames of a green box through a camera and reads the
 * result back from the backend. It needs a display and skips itself without one.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderServer.h"
#include "engine/render/SpriteRenderer.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine::test
{
namespace
{

TEST(WindowBackend, OpensDrawsAndReadsBackUnderADisplay)
{
    const char* display = std::getenv("DISPLAY");
    // A DISPLAY that is set but empty counts as no display too.
    if (!display || !*display)
    {
        GTEST_SKIP() << "no display (run under Xvfb to test the window)";
    }
#if defined(__SANITIZE_ADDRESS__)
    // X11 keeps per-display allocations until the process ends; they are the system's, not ours.
    __lsan::ScopedDisabler displayLibraries;
#endif
    Runtime runtime;
    RenderServer& server = runtime.GetServer<RenderServer>();
    DisplaySettings settings;
    settings.window = true;
    settings.width = 320;
    settings.height = 200;
    ASSERT_TRUE(server.OpenDisplay(settings));
    EXPECT_EQ(server.GetScreenWidth(), 320);
    EXPECT_EQ(server.GetScreenHeight(), 200);

    GameObject& cameraObject = runtime.CreateGameObject("Camera");
    // The camera stands back along z, while the sprite stays at its object's default position.
    cameraObject.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    cameraObject.AddComponent<Camera>().SetBackgroundColor(Color::Black());
    SpriteRenderer& sprite = runtime.CreateGameObject("Sprite").AddComponent<SpriteRenderer>();
    sprite.SetSprite(Sprite::CreateShape("box", SpriteShape::Rectangle, {200.0f, 200.0f}));
    sprite.SetColor(Color::Green());
    runtime.RunFrames(3);
    EXPECT_EQ(server.GetFramesDrawn(), 3);

    std::optional<PixelBuffer> pixels = server.GetBackend().ReadPixels();
    // The read-back is optional, so it has to be checked before the pixel is read.
    ASSERT_TRUE(pixels);
    // (160, 100) is the middle of the window. The value is opaque green with red in the highest
    // byte and alpha in the lowest.
    EXPECT_EQ(pixels->GetPixel(160, 100), 0x00FF00FFu);
}

} // namespace
} // namespace engine::test
