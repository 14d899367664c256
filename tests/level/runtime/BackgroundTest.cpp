/*
 * Checks how a level's background is sized, placed and moved. The fixture builds a camera, a level
 * camera and a sky by hand, from which each object derives the level's extent in Init. Position
 * settings, depth, speed and density therefore have to be set before Init or OnLevelLoaded where
 * those use them. Layers then follow the camera in LateUpdate and drift by a phase that the sky's
 * clock advances. Most tests call these steps directly, so their numbers do not depend on frame
 * times.
 */
#include <vector>

#include "LevelRuntimeFixture.h"
#include "engine/render/Camera.h"
#include "level/runtime/BackgroundObject.h"
#include "level/runtime/BackgroundParallaxLayer.h"
#include "level/runtime/BackgroundSky.h"
#include "level/runtime/LevelCamera.h"

namespace VurOzaCore::test
{
namespace
{
using OffsetType = ParallaxPositionData::OffsetType;

/// A main camera of half-height 5 at x 0 whose level camera's last waypoint is at depth -40, and a
/// sky 6 wide: a level extent 50 high from y 5 down to -45.
class BackgroundTest : public RuntimeFixture
{
protected:
    BackgroundTest()
    {
        engine::GameObject& cameraObject = Runtime().CreateGameObject("Camera");
        // The tag is what makes this the main camera.
        cameraObject.SetTag(engine::Camera::MAIN_TAG);
        m_camera = &cameraObject.AddComponent<engine::Camera>();
        m_levelCamera = &cameraObject.AddComponent<LevelCamera>();
        m_camera->SetOrthographicSize(5.0f); // after the level camera's own fit
        // The extent's top is the camera's y plus the half-height, 0 + 5 = 5; its bottom is the
        // last waypoint's depth less the half-height, -40 - 5 = -45.
        m_levelCamera->SetWaypoints({{-10.0f, -13.0f}, {-40.0f, -43.0f}});
        m_sky = &Runtime().CreateGameObject("Sky").AddComponent<BackgroundSky>();
        m_sky->SkyWidth = 6.0f;
    }

    // Hangs the object under the sky unless a parent is given, since an object without a sky above
    // it gets no extent.
    template <class T>
    T& Add(const char* name, engine::Transform* parent = nullptr)
    {
        return Runtime().CreateGameObject(name, parent ? parent : &m_sky->GetTransform()).AddComponent<T>();
    }

    engine::Camera* m_camera = nullptr;
    LevelCamera* m_levelCamera = nullptr;
    BackgroundSky* m_sky = nullptr;
};

TEST_F(BackgroundTest, ObjectsArePlacedAgainstTheLevelsExtentWithTheTopOffsetAppliedOnce)
{
    struct Case
    {
        const char* name;
        ParallaxPositionData position;
        // The extent's upper edge, held in the rect's y; the height counts downwards from it.
        float top;
        float height;
        float y;
        // Auto size stretches the object to the extent's height; otherwise the scale stays 1.
        float yScale;
    };
    // Auto size puts the object in the middle: 5 - 50 / 2 = -20. A top offset of 10 % is 5 units,
    // so the top drops to 0, and only with auto size does the height shrink too, to 45, with the
    // middle at -22.5. A bottom offset places the object up from the lower edge, -45 + 1 = -44 or
    // -45 + 5 = -40, and leaves the extent alone.
    const Case cases[] = {
        {"no offsets", {}, 5.0f, 50.0f, 5.0f, 1.0f},
        {"auto size", {.AutoSize = true}, 5.0f, 50.0f, -20.0f, 50.0f},
        {"top 2", {.TopSizeOffset = 2.0f}, 3.0f, 50.0f, 3.0f, 1.0f},
        {"top 10 % auto size",
         {.AutoSize = true, .TopSizeOffsetType = OffsetType::Percentage, .TopSizeOffset = 0.1f},
         0.0f,
         45.0f,
         -22.5f,
         45.0f},
        {"top 10 %", {.TopSizeOffsetType = OffsetType::Percentage, .TopSizeOffset = 0.1f}, 0.0f, 50.0f, 0.0f, 1.0f},
        {"bottom 1", {.BottomSizeOffset = 1.0f}, 5.0f, 50.0f, -44.0f, 1.0f},
        {"bottom 10 %",
         {.BottomSizeOffsetType = OffsetType::Percentage, .BottomSizeOffset = 0.1f},
         5.0f,
         50.0f,
         -40.0f,
         1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto& object = Add<BackgroundObject>(c.name);
        object.Position = c.position;
        object.Init(m_camera, m_levelCamera);
        // The sky's width of 6 is centred on x 0, so the left edge is at -3.
        EXPECT_FLOAT_EQ(object.LevelSize().x, -3.0f);
        EXPECT_FLOAT_EQ(object.LevelSize().width, 6.0f);
        EXPECT_FLOAT_EQ(object.LevelSize().y, c.top);
        EXPECT_FLOAT_EQ(object.LevelSize().height, c.height);
        EXPECT_FLOAT_EQ(object.GetTransform().GetLocalPosition().y, c.y);
        EXPECT_FLOAT_EQ(object.GetTransform().GetLocalScale().y, c.yScale);
    }
}

TEST_F(BackgroundTest, WithoutASkyOrALevelCameraTheExtentStaysAsItWas)
{
    auto& orphan = Runtime().CreateGameObject("Orphan").AddComponent<BackgroundObject>();
    // A recognisable value, to show that a calculation which finds no sky returns an empty rect
    // without overwriting the stored one.
    orphan.SetLevelSize(engine::Rect(1.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_EQ(orphan.CalculateLevelSize(), engine::Rect());
    EXPECT_EQ(orphan.LevelSize(), engine::Rect(1.0f, 2.0f, 3.0f, 4.0f));
}

TEST_F(BackgroundTest, LayersFollowTheCameraByTheirDepth)
{
    struct Case
    {
        float depth;
        float y;
    };
    // The layer's y is the camera's y times the depth: -10 x 0.5 = -5. From the second case on the
    // camera is already at -10 when Init runs, so the result depends on where the camera is, not
    // on how far it has moved since.
    for (const Case& c : {Case{0.0f, 0.0f}, Case{0.5f, -5.0f}, Case{1.0f, -10.0f}})
    {
        SCOPED_TRACE(c.depth);
        auto& layer = Add<BackgroundParallaxLayer>("Layer");
        layer.m_depth = c.depth;
        layer.Init(m_camera, m_levelCamera);
        m_camera->GetTransform().SetPosition({0.0f, -10.0f, -10.0f});
        layer.LateUpdate();
        EXPECT_FLOAT_EQ(layer.GetTransform().GetPosition().y, c.y);
        EXPECT_EQ(layer.ObjectSpawnArea(), layer.LevelSize());
    }
}

TEST_F(BackgroundTest, TheDriftPhaseWrapsAndAFullDepthLayerDoesNotDrift)
{
    auto& layer = Add<BackgroundParallaxLayer>("Layer");
    layer.m_speed = 1.0f;
    layer.Init(m_camera, m_levelCamera);
    engine::Transform& child = Runtime().CreateGameObject("Cloud", &layer.GetTransform()).GetTransform();
    child.SetPosition({1.0f, -7.0f, 0.0f});
    // Setting the phase must not move the child by itself: its final x of 1.18 holds only the 0.03
    // step added afterwards.
    layer.SetDriftPhase(1.98f);
    layer.LateUpdate();
    layer.AdvanceTime(0.03f);
    // The phase wraps at 2: 1.98 + 0.03 = 2.01 becomes 0.01, and 0.02 back from there becomes
    // 1.99.
    EXPECT_NEAR(layer.DriftPhase(), 0.01f, 1e-5f);
    layer.LateUpdate();
    // 0.03 of a phase unit moves the child 0.03 of the extent's width (6).
    EXPECT_NEAR(child.GetPosition().x, 1.18f, 1e-4f);
    EXPECT_FLOAT_EQ(child.GetPosition().y, -7.0f);
    layer.AdvanceTime(-0.02f);
    EXPECT_NEAR(layer.DriftPhase(), 1.99f, 1e-5f);

    // Drift is scaled by 1 - depth, so at depth 1 time adds nothing to the phase.
    layer.m_depth = 1.0f;
    const float phase = layer.DriftPhase();
    layer.AdvanceTime(0.5f);
    EXPECT_FLOAT_EQ(layer.DriftPhase(), phase);
}

TEST_F(BackgroundTest, ARandomLayerScattersADensitysWorthOfChildrenInsideTheExtent)
{
    const engine::Template& cloud = Runtime().GetTemplates().Register(
        {"Test/Cloud", [](engine::Runtime& rt, engine::Transform* parent) -> engine::GameObject& {
             return rt.CreateGameObject("Cloud", parent);
         }});
    struct Case
    {
        float density;
        int children;
    };
    // The extent is 6 x 50 = 300 square units: a density d gives 300 d / 48 children, 1 to 50.
    for (const Case& c : {Case{0.064f, 1}, Case{12.464f, 50}, Case{1.0f, 6}})
    {
        SCOPED_TRACE(c.density);
        auto& layer = Add<BackgroundParallaxLayer>("Layer");
        layer.m_randomPosition = true;
        layer.m_objectDensity = c.density;
        layer.m_objectTemplate = &cloud;
        // These two children count towards the total: the first case has to drop one of them, the
        // others only add what is lacking.
        Runtime().Instantiate(cloud, &layer.GetTransform());
        Runtime().Instantiate(cloud, &layer.GetTransform());
        layer.Init(m_camera, m_levelCamera);
        ASSERT_EQ(layer.GetTransform().ChildCount(), c.children);
        for (int i = 0; i < layer.GetTransform().ChildCount(); ++i)
        {
            const engine::Vector3 p = layer.GetTransform().GetChild(i).GetPosition();
            EXPECT_TRUE(p.x >= -3.0f && p.x <= 3.0f && p.y >= -45.0f && p.y <= 5.0f) << p.x << ", " << p.y;
        }
    }
}

TEST_F(BackgroundTest, TheSkyClockAdvancesItsLayersAndTheLoadedLevelPlacesItsTree)
{
    // Half speed turns the 0.2 s step below into 0.1 of sky time.
    m_sky->m_speed = 0.5f;
    auto& layer = Add<BackgroundParallaxLayer>("Layer");
    layer.m_speed = 1.0f;
    layer.m_depth = 0.5f;
    // Nested under the layer, not directly under the sky, so its scale of 50 shows that loading
    // reaches the whole tree.
    auto& object = Add<BackgroundObject>("Object", &layer.GetTransform());
    object.Position.AutoSize = true;
    m_sky->OnLevelLoaded();
    EXPECT_FLOAT_EQ(object.GetTransform().GetLocalScale().y, 50.0f);
    Runtime().Step(0.2f);
    // Sky time 0.1; the layer's phase 0.1 × 1 × (1 - 0.5).
    EXPECT_NEAR(m_sky->SkyTime(), 0.1f, 1e-5f);
    EXPECT_NEAR(layer.DriftPhase(), 0.05f, 1e-5f);
}

} // namespace
} // namespace VurOzaCore::test
