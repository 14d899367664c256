/*
 * Captures one moment of level 1 twice, first with the cameras as the game left them and then with
 * the level's own camera alone enabled, and counts the pixels that differ. No frame is stepped
 * between the two captures, so movement in the level cannot explain a difference.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/RenderServer.h"
#include "engine/render/SdlSurfaceBackend.h"
#include "flow/FlowFixture.h"
#include "level/runtime/LevelCamera.h"
#include "support/TestFilePath.h"

namespace VurOzaCore::test
{
namespace
{

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

/// Level 1 through the level flow of the whole game, drawn off-screen on the 9:16 screen.
class LevelFrameTest : public FlowFixture
{
protected:
    engine::PixelBuffer Draw(const std::string& name)
    {
        const std::string path = support::TestFilePath(name);
        // The picture makes a round trip through a file; if it cannot be read back, a default
        // buffer is returned and the caller's size check has to catch it.
        EXPECT_TRUE(m_runtime->GetServer<engine::RenderServer>().SaveScreenshot(path));
        return engine::PixelBuffer::Load(path).value_or(engine::PixelBuffer{});
    }
};

TEST_F(LevelFrameTest, OnlyTheLevelCameraDrawsTheBoardSoNothingCoversItsCentre)
{
    m_runtime->GetServer<engine::RenderServer>().SetBackend(engine::SdlSurfaceBackend::Create(WIDTH, HEIGHT));
    VurOzaLevel* level = Load(LoadCoreLevel::Create(1, "", LevelType::Saga));
    ASSERT_NE(level, nullptr);
    Frames(240);
    const engine::PixelBuffer all = Draw("frame_all_cameras.png");
    engine::Camera* board = level->GetLevelCamera()->cam.Get();
    ASSERT_NE(board, nullptr);
    for (engine::Camera* camera : m_runtime->GetServer<engine::RenderServer>().GetCameras())
    {
        camera->SetEnabled(camera == board);
    }
    const engine::PixelBuffer alone = Draw("frame_level_camera.png");
    // Stops here on a wrong width, before the loop reads pixels up to 540 by 960.
    ASSERT_EQ(all.width, WIDTH);
    int differing = 0;
    for (int y = 0; y < HEIGHT; ++y)
    {
        for (int x = 0; x < WIDTH; ++x)
        {
            differing += all.GetPixel(x, y) != alone.GetPixel(x, y);
        }
    }
    EXPECT_EQ(differing, 0);
}

} // namespace
} // namespace VurOzaCore::test
