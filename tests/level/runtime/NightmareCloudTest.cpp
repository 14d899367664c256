/*
 * Checks how a nightmare cloud turns blob transforms into shader input and pixels. The fixture
 * puts camera and cloud on one object and keeps hold of the cloud's material. A test passes
 * transforms to UpdatePool, renders with Frame, and then reads the count and places back from the
 * material or the colours from the returned image.
 */
#include <vector>

#include "LevelRuntimeFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderServer.h"
#include "engine/render/SdlSurfaceBackend.h"
#include "engine/render/SoftBlobRenderer.h"
#include "level/runtime/NightmareCloud.h"

namespace VurOzaCore::test
{
namespace
{

/// A main camera of half-height 5 on a 200 x 100 surface (20 x 10 units) with a nightmare cloud.
class NightmareCloudTest : public RuntimeFixture
{
protected:
    // The 200 x 100 backend is set before the camera and cloud are made. Half-height 5 gives 10
    // units of height, and the 2:1 surface gives 20 of width, so one unit covers 10 pixels.
    NightmareCloudTest()
    {
        Runtime().GetServer<engine::RenderServer>().SetBackend(engine::SdlSurfaceBackend::Create(200, 100));
        engine::GameObject& cameraObject = Runtime().CreateGameObject("Camera");
        cameraObject.SetTag(engine::Camera::MAIN_TAG);
        cameraObject.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.SetOrthographicSize(5.0f);
        camera.SetBackgroundColor(engine::Color::Black());
        m_cloud = &cameraObject.AddComponent<NightmareCloud>();
        m_material->SetMainColor({1.0f, 0.0f, 0.0f, 1.0f});
        m_cloud->m_material = m_material;
    }

    engine::Transform& Blob(float x, float y)
    {
        engine::Transform& transform = Runtime().CreateGameObject("Blob").GetTransform();
        transform.SetPosition({x, y, 0.0f});
        return transform;
    }

    engine::PixelBuffer Frame()
    {
        // A step of zero seconds renders a frame without moving time on.
        Runtime().Step(0.0f);
        // If the backend has no pixels to give, an empty buffer is returned.
        return Runtime().GetServer<engine::RenderServer>().GetBackend().ReadPixels().value_or(engine::PixelBuffer{});
    }

    // The cloud is given this same material, so what it uploads can be read here.
    std::shared_ptr<engine::Material> m_material = std::make_shared<engine::Material>("Cloud");
    NightmareCloud* m_cloud = nullptr;
};

TEST_F(NightmareCloudTest, BlobsAreUploadedAsViewportPlacesAndDrawnAsSoftCircles)
{
    ASSERT_NE(m_cloud->FullscreenPlane(), nullptr);
    EXPECT_EQ(m_cloud->FullscreenPlane()->GetTransform().GetLossyScale(), (engine::Vector3{20.0f, 10.0f, 1.0f}));
    const engine::PixelBuffer empty = Frame();
    std::vector<engine::Transform*> blobs = {&Blob(2.0f, 1.0f), &Blob(-5.0f, -2.0f)};
    m_cloud->UpdatePool(blobs);
    const engine::PixelBuffer drawn = Frame();
    EXPECT_EQ(m_material->GetInt(engine::SoftBlobRenderer::BLOB_COUNT), 2);
    const std::vector<engine::Vector4>& places = m_material->GetVectorArray(engine::SoftBlobRenderer::BLOB_POSITIONS);
    // The array keeps its full length of 100 whatever the blob count; places past the count stay
    // zero.
    ASSERT_EQ(places.size(), 100u);
    // Places run from 0 to 1 across the view, from the lower left. The view spans x -10 to 10 and
    // y -5 to 5, so (2, 1) becomes (12/20, 6/10) and (-5, -2) becomes (5/20, 3/10).
    EXPECT_NEAR(places[0].x, 0.6f, 1e-4f);
    EXPECT_NEAR(places[0].y, 0.6f, 1e-4f);
    EXPECT_NEAR(places[1].x, 0.25f, 1e-4f);
    EXPECT_NEAR(places[1].y, 0.3f, 1e-4f);
    EXPECT_EQ(places[2], engine::Vector4{});
    // The first blob's centre is pixel (120, 40) from the top: full red there, fading outwards.
    const auto red = [](const engine::PixelBuffer& image, int x, int y) { return image.GetPixel(x, y) >> 24; };
    EXPECT_EQ(red(empty, 120, 40), 0u);
    EXPECT_GT(red(drawn, 120, 40), 0xE0u);
    EXPECT_GT(red(drawn, 120, 40), red(drawn, 124, 40));
    EXPECT_GT(red(drawn, 124, 40), 0u);
    // Pixel (190, 10) lies at world (9, 4), far from both blobs, so the cloud must leave the
    // background black.
    EXPECT_EQ(red(drawn, 190, 10), 0u);
}

// Of 150 blobs only 100 are kept, and the surplus is dropped without failing. After ClearPool a
// frame is run before the material is read, and the count there must be back at 0.
TEST_F(NightmareCloudTest, ThePoolTakesAtMostItsSizeAndClearsToNothing)
{
    std::vector<engine::Transform*> many;
    for (int i = 0; i < 150; ++i)
    {
        many.push_back(&Blob(0.0f, 0.0f));
    }
    m_cloud->UpdatePool(many);
    EXPECT_EQ(m_cloud->CurrentBlobCount(), 100);
    m_cloud->ClearPool();
    Frame();
    EXPECT_EQ(m_material->GetInt(engine::SoftBlobRenderer::BLOB_COUNT), 0);
}

} // namespace
} // namespace VurOzaCore::test
