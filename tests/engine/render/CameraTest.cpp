/*
 * Checks how an orthographic camera maps between world, viewport and screen, and how the render
 * server's letterbox limits where it draws. The fixture installs a backend that reports a fixed
 * screen size, so the expected numbers follow from plain arithmetic. The server's view rectangle
 * comes first, the camera's own rectangle is a fraction of it, and the resulting pixels set the
 * aspect and so the visible width. The choice of main camera is tested last.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderServer.h"

namespace engine::test
{
namespace
{

// The orthographic size is half the visible height, so 5 shows 10 units; the 2:1 screen makes that
// 20 units wide.
class CameraTest : public testing::Test
{
protected:
    CameraTest()
    {
        m_runtime.GetServer<RenderServer>().SetBackend(std::make_unique<NullRenderBackend>(800, 400));
        GameObject& object = m_runtime.CreateGameObject("Camera");
        object.GetTransform().SetPosition({10.0f, 20.0f, -10.0f});
        m_camera = &object.AddComponent<Camera>();
        m_camera->SetOrthographicSize(5.0f);
    }

    Runtime m_runtime;
    // Points to a component that belongs to the runtime's object, so it is valid as long as
    // m_runtime and that object live.
    Camera* m_camera = nullptr;
};

TEST_F(CameraTest, AspectFollowsTheScreen)
{
    EXPECT_FLOAT_EQ(m_camera->GetAspect(), 2.0f);
    EXPECT_EQ(m_camera->GetPixelRect(), Rect(0.0f, 0.0f, 800.0f, 400.0f));
    const Rect world = m_camera->GetWorldRect();
    // The rectangle is named by its lower left corner: 10 - 20 / 2 = 0 and 20 - 10 / 2 = 15.
    EXPECT_NEAR(world.x, 0.0f, 1e-4f);
    EXPECT_NEAR(world.y, 15.0f, 1e-4f);
    EXPECT_NEAR(world.width, 20.0f, 1e-4f);
    EXPECT_NEAR(world.height, 10.0f, 1e-4f);
}

// One point in three spaces. Viewport runs from 0 to 1 and screen is in pixels, both from the
// lower left, and z is the distance in front of the camera. World (15, 17.5, 0) is 15 of 20 units
// across and 2.5 of 10 up, so (0.75, 0.25) or (600, 100), at depth 0 - (-10) = 10.
struct ConversionCase
{
    Vector3 world;
    Vector3 viewport;
    Vector3 screen;
};

class CameraConversions : public CameraTest, public testing::WithParamInterface<ConversionCase>
{};

// Runs the conversions both ways, so an error in one direction cannot hide behind a matching error
// in its inverse.
TEST_P(CameraConversions, WorldViewportAndScreenAgree)
{
    const ConversionCase& c = GetParam();
    auto expectNear = [](Vector3 actual, Vector3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f);
        EXPECT_NEAR(actual.y, expected.y, 1e-3f);
        EXPECT_NEAR(actual.z, expected.z, 1e-3f);
    };
    expectNear(m_camera->WorldToViewportPoint(c.world), c.viewport);
    expectNear(m_camera->WorldToScreenPoint(c.world), c.screen);
    expectNear(m_camera->ViewportToWorldPoint(c.viewport), c.world);
    expectNear(m_camera->ScreenToWorldPoint(c.screen), c.world);
    expectNear(m_camera->ScreenToViewportPoint(c.screen), c.viewport);
    // The matrix has to give the same pixels as the point call. Without perspective no divide is
    // needed, so the 3x4 product is enough.
    expectNear(m_camera->WorldToScreenMatrix().MultiplyPoint3x4(c.world), c.screen);
}

// The camera sits at (10, 20, -10) and sees 20 x 10 world units on an 800 x 400 screen.
INSTANTIATE_TEST_SUITE_P(
    Points, CameraConversions,
    testing::Values(ConversionCase{{10.0f, 20.0f, 0.0f}, {0.5f, 0.5f, 10.0f}, {400.0f, 200.0f, 10.0f}},
                    ConversionCase{{0.0f, 15.0f, -10.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
                    ConversionCase{{20.0f, 25.0f, 5.0f}, {1.0f, 1.0f, 15.0f}, {800.0f, 400.0f, 15.0f}},
                    ConversionCase{{15.0f, 17.5f, 0.0f}, {0.75f, 0.25f, 10.0f}, {600.0f, 100.0f, 10.0f}}));

TEST_F(CameraTest, ViewportRectAndRotation)
{
    m_camera->SetRect(Rect(0.5f, 0.0f, 0.5f, 1.0f));
    EXPECT_FLOAT_EQ(m_camera->GetAspect(), 1.0f);
    // The right half covers pixels 400 to 800, so its centre is at 600 and its 400 x 400 pixels
    // have an aspect of 1.
    EXPECT_NEAR(m_camera->WorldToScreenPoint({10.0f, 20.0f, 0.0f}).x, 600.0f, 1e-3f);

    // Back to the full screen first, so the rotation is measured about pixel (400, 200).
    m_camera->SetRect(Rect(0.0f, 0.0f, 1.0f, 1.0f));
    m_camera->GetTransform().SetRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));
    // The camera turned a quarter counter-clockwise sees the world turned clockwise: +x points down.
    const Vector3 screen = m_camera->WorldToScreenPoint({12.5f, 20.0f, 0.0f});
    // The point is 2.5 units to the right at 40 pixels a unit. Turned to point down, that is 100
    // pixels below the centre.
    EXPECT_NEAR(screen.x, 400.0f, 1e-2f);
    EXPECT_NEAR(screen.y, 100.0f, 1e-2f);
}

struct LetterboxCase
{
    const char* name;
    int width;
    int height;
    // The size whose aspect the view keeps; zero means no letterbox.
    Vector2 reference;
    Rect view;
};

class Letterbox : public CameraTest, public testing::WithParamInterface<LetterboxCase>
{};

TEST_P(Letterbox, TheViewIsTheLargestCentredRectOfTheReferenceAndCamerasDrawInIt)
{
    const LetterboxCase& c = GetParam();
    RenderServer& server = m_runtime.GetServer<RenderServer>();
    server.SetBackend(std::make_unique<NullRenderBackend>(c.width, c.height));
    server.SetLetterbox(c.reference);
    EXPECT_EQ(server.GetViewRect(), c.view);
    // The camera takes the upper half, so the check also fails if its rectangle is applied to the
    // whole screen.
    m_camera->SetRect(Rect(0.0f, 0.5f, 1.0f, 0.5f));
    // Halves are exact and not rounded to pixels: a view 711 high gives 355.5.
    EXPECT_EQ(m_camera->GetPixelRect(),
              Rect(c.view.x, c.view.y + c.view.height / 2.0f, c.view.width, c.view.height / 2.0f));
}

// In landscape 400 * 750 / 1334 = 224.9 rounds to 225, and the bar of 287.5 becomes 287. The
// narrow screen gives 400 * 1334 / 750 = 711.5, kept as 711, with a bar of 311. At 540 x 960 the
// ideal height is 960.5, less than a pixel off, so no bar is cut.
INSTANTIATE_TEST_SUITE_P(
    Screens, Letterbox,
    testing::Values(
        LetterboxCase{"NoneSet", 800, 400, {0.0f, 0.0f}, Rect(0.0f, 0.0f, 800.0f, 400.0f)},
        LetterboxCase{"LandscapeGetsBarsBeside", 800, 400, {750.0f, 1334.0f}, Rect(287.0f, 0.0f, 225.0f, 400.0f)},
        LetterboxCase{"NarrowGetsBarsAboveAndBelow", 400, 1334, {750.0f, 1334.0f}, Rect(0.0f, 311.0f, 400.0f, 711.0f)},
        LetterboxCase{
            "WithinAPixelOfTheAspectKeepsEveryPixel", 540, 960, {750.0f, 1334.0f}, Rect(0.0f, 0.0f, 540.0f, 960.0f)},
        LetterboxCase{"TheReferenceItself", 750, 1334, {750.0f, 1334.0f}, Rect(0.0f, 0.0f, 750.0f, 1334.0f)}),
    [](const testing::TestParamInfo<LetterboxCase>& param) { return std::string(param.param.name); });

// An untagged camera serves as a fallback. A tagged one takes over as soon as it exists and gives
// way again when its object is inactive.
TEST_F(CameraTest, MainCameraPrefersTheTag)
{
    EXPECT_EQ(Camera::GetMain(m_runtime), m_camera);
    GameObject& other = m_runtime.CreateGameObject("Tagged");
    other.SetTag(Camera::MAIN_TAG);
    Camera& tagged = other.AddComponent<Camera>();
    EXPECT_EQ(Camera::GetMain(m_runtime), &tagged);
    other.SetActive(false);
    EXPECT_EQ(Camera::GetMain(m_runtime), m_camera);
}

} // namespace
} // namespace engine::test
