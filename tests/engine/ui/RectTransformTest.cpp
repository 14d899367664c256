/*
 * Checks where rects placed by anchors, pivot and size delta end up on screen, and how they
 * respond when the screen or a parent changes size. Most tests build a rect under the fixture's
 * 1334 x 750 root canvas, then read GetRect, which is relative to the pivot, or GetWorldCorners,
 * where index 0 is the bottom left and index 2 the top right. A screen change is made by swapping
 * the render backend, and the tests Step the runtime before they read the new layout. Two tables
 * of cases cover the placement and the scale-factor arithmetic.
 */
#include "UIFixture.h"

namespace engine::test
{
namespace
{

using engine::test::UIFixture;

class RectTransformTest : public UIFixture
{
protected:
    // Sets all five layout values, so no case depends on the defaults of a fresh RectTransform.
    RectTransform& Make(const char* name, Transform& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                        Vector2 sizeDelta, Vector2 anchored)
    {
        RectTransform& rect = RectTransform::Create(m_runtime, name, &parent);
        rect.SetAnchorMin(anchorMin);
        rect.SetAnchorMax(anchorMax);
        rect.SetPivot(pivot);
        rect.SetSizeDelta(sizeDelta);
        rect.SetAnchoredPosition(anchored);
        return rect;
    }
};

TEST_F(RectTransformTest, RootCanvasCoversTheScreenInPixels)
{
    auto& root = static_cast<RectTransform&>(Root());
    // The rect is measured from the pivot: -667 is half of 1334 and -375 half of 750. The world
    // corners below start at the screen's bottom left instead.
    EXPECT_EQ(root.GetRect(), Rect(-667.0f, -375.0f, 1334.0f, 750.0f));
    const auto corners = root.GetWorldCorners();
    EXPECT_EQ(corners[0], Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(corners[2], Vector3(1334.0f, 750.0f, 0.0f));
}

TEST_F(RectTransformTest, RootCanvasFollowsTheScreenAndTakesBackAMovedRect)
{
    auto& root = static_cast<RectTransform&>(Root());
    m_runtime.RunFrames(2);
    m_runtime.GetServer<RenderServer>().SetBackend(std::make_unique<NullRenderBackend>(800, 600));
    m_runtime.Step();
    EXPECT_EQ(root.GetWorldCorners()[2], Vector3(800.0f, 600.0f, 0.0f));
    // The canvas owns its own transform, so this move and scale must be undone by the next Step.
    // If the scale stayed, the rect would be 2400 pixels wide instead of 800.
    root.SetPosition({5.0f, 5.0f, 0.0f});
    root.SetLocalScale({3.0f, 3.0f, 3.0f});
    m_runtime.Step();
    EXPECT_EQ(root.GetWorldCorners()[0], Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(root.GetWorldCorners()[2], Vector3(800.0f, 600.0f, 0.0f));
}

struct PlacementCase
{
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 pivot;
    Vector2 sizeDelta;
    Vector2 anchored;
    Rect expectedScreen; // world corners 0 and 2 as a rect
};

class RectPlacement : public RectTransformTest, public testing::WithParamInterface<PlacementCase>
{};

TEST_P(RectPlacement, WorldCornersFollowAnchorsPivotAndSize)
{
    const PlacementCase& c = GetParam();
    RectTransform& rect = Make("r", Root(), c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta, c.anchored);
    const auto corners = rect.GetWorldCorners();
    // Two opposite corners are enough to fix an unrotated rect, so corners 1 and 3 are not
    // compared.
    EXPECT_NEAR(corners[0].x, c.expectedScreen.XMin(), 1e-3f);
    EXPECT_NEAR(corners[0].y, c.expectedScreen.YMin(), 1e-3f);
    EXPECT_NEAR(corners[2].x, c.expectedScreen.XMax(), 1e-3f);
    EXPECT_NEAR(corners[2].y, c.expectedScreen.YMax(), 1e-3f);
    EXPECT_EQ(rect.GetAnchoredPosition(), c.anchored);
}

// A rect's size is the anchor span plus the size delta, and its pivot sits at the anchor point
// plus the anchored position. In the top-left case the anchor is (0, 750) and the pivot lands on
// (10, 730); with pivot y at 1 the rect hangs down from there, from 630 to 730. In the stretched
// case the width is 1334 - 20 = 1314.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectPlacement,
    testing::Values(
        // centred 100 x 50
        PlacementCase{{0.5f, 0.5f},
                      {0.5f, 0.5f},
                      {0.5f, 0.5f},
                      {100.0f, 50.0f},
                      {0.0f, 0.0f},
                      Rect(617.0f, 350.0f, 100.0f, 50.0f)},
        // top-left anchor, top-left pivot, 10 in and 20 down
        PlacementCase{{0.0f, 1.0f},
                      {0.0f, 1.0f},
                      {0.0f, 1.0f},
                      {200.0f, 100.0f},
                      {10.0f, -20.0f},
                      Rect(10.0f, 630.0f, 200.0f, 100.0f)},
        // stretched over the whole screen with a 10-pixel inset
        PlacementCase{{0.0f, 0.0f},
                      {1.0f, 1.0f},
                      {0.5f, 0.5f},
                      {-20.0f, -20.0f},
                      {0.0f, 0.0f},
                      Rect(10.0f, 10.0f, 1314.0f, 730.0f)},
        // a bottom bar: stretched horizontally, 80 high, bottom pivot
        PlacementCase{
            {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 80.0f}, {0.0f, 5.0f}, Rect(0.0f, 5.0f, 1334.0f, 80.0f)}));

TEST_F(RectTransformTest, OffsetsAndSizeWithCurrentAnchors)
{
    RectTransform& rect = Make("r", Root(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    rect.SetOffsetMin({10.0f, 20.0f});
    rect.SetOffsetMax({-30.0f, -40.0f});
    // Offsets run from the anchored corners to the rect's corners, so both inset the full screen:
    // 1334 - 10 - 30 = 1294 and 750 - 20 - 40 = 690.
    EXPECT_EQ(rect.GetRect().Size(), Vector2(1294.0f, 690.0f));
    EXPECT_EQ(rect.GetOffsetMin(), Vector2(10.0f, 20.0f));
    EXPECT_EQ(rect.GetOffsetMax(), Vector2(-30.0f, -40.0f));
    rect.SetSizeWithCurrentAnchors(RectAxis::Vertical, 100.0f);
    EXPECT_FLOAT_EQ(rect.GetRect().height, 100.0f);
    // The vertical anchors stay 750 apart, so a height of 100 needs a size delta of 100 - 750 =
    // -650.
    EXPECT_FLOAT_EQ(rect.GetSizeDelta().y, -650.0f);
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsResize)
{
    RectTransform& panel =
        Make("panel", Root(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400.0f, 200.0f}, {0.0f, 0.0f});
    RectTransform& corner =
        Make("corner", panel, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {50.0f, 50.0f}, {-5.0f, -5.0f});
    RectTransform& fill = Make("fill", panel, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // The children are placed before this resize, so the values below must come from the new size
    // and not from their creation.
    panel.SetSizeDelta({600.0f, 300.0f});
    EXPECT_EQ(corner.GetAnchoredPosition(), Vector2(-5.0f, -5.0f));
    // The panel is centred on x 667 and now reaches 300 to each side. The corner child is pinned
    // by its own top right, 5 inside that edge, at x 962.
    EXPECT_NEAR(corner.GetWorldCorners()[2].x, 667.0f + 300.0f - 5.0f, 1e-3f);
    EXPECT_EQ(fill.GetRect().Size(), Vector2(600.0f, 300.0f));
}

class DimensionsListener : public Component, public IRectTransformListener
{
public:
    void OnRectTransformDimensionsChange() override { ++changes; }
    int changes = 0;
};

TEST_F(RectTransformTest, ListenersHearSizeChangesOnly)
{
    RectTransform& panel = Make("panel", Root(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // Added after Make, so the size changes made while the panel was set up are not counted.
    DimensionsListener& listener = panel.GetGameObject().AddComponent<DimensionsListener>();
    panel.SetAnchoredPosition({5.0f, 5.0f});
    EXPECT_EQ(listener.changes, 0);
    // The panel is stretched over the root, so the new screen size reaches it through its anchors.
    // Width and height both change, yet one notice is expected.
    m_runtime.GetServer<RenderServer>().SetBackend(std::make_unique<NullRenderBackend>(1000, 500));
    m_runtime.Step();
    EXPECT_EQ(listener.changes, 1);
    EXPECT_EQ(panel.GetRect().Size(), Vector2(1000.0f, 500.0f));
}

// A match of 0 follows the screen's width and 1 its height; values between blend the two.
struct ScalerCase
{
    Vector2 screen;
    float match;
    float expected;
};

class ScalerFactor : public testing::TestWithParam<ScalerCase>
{};

TEST_P(ScalerFactor, BlendsWidthAndHeightMatches)
{
    // The scaler is asked directly about a screen size, so it needs no canvas and no render
    // backend.
    Runtime runtime;
    CanvasScaler& scaler = runtime.CreateGameObject("Scaler").AddComponent<CanvasScaler>();
    scaler.SetMatchWidthOrHeight(GetParam().match);
    EXPECT_NEAR(scaler.ComputeScaleFactor(GetParam().screen), GetParam().expected, 1e-4f);
}

// The expected values are ratios to a 750 x 1334 reference, such as 540 / 750 = 0.72. On a 1500 x
// 1334 screen the width ratio is 2 and the height ratio 1; a match of 0.5 gives the geometric
// mean, the square root of 2, and not the average of 1.5.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScalerFactor,
    testing::Values(ScalerCase{{750.0f, 1334.0f}, 0.0f, 1.0f}, ScalerCase{{540.0f, 960.0f}, 0.0f, 0.72f},
                    ScalerCase{{1500.0f, 2668.0f}, 0.5f, 2.0f}, ScalerCase{{1500.0f, 1334.0f}, 0.0f, 2.0f},
                    ScalerCase{{1500.0f, 1334.0f}, 1.0f, 1.0f}, ScalerCase{{1500.0f, 1334.0f}, 0.5f, 1.4142136f}));

TEST_F(RectTransformTest, ScalerMakesTheCanvasTheReferenceSize)
{
    m_canvas.GetGameObject().AddComponent<CanvasScaler>();
    m_runtime.GetServer<RenderServer>().SetBackend(std::make_unique<NullRenderBackend>(1500, 2668));
    m_runtime.Step();
    auto& root = static_cast<RectTransform&>(Root());
    // Both 1500 / 750 and 2668 / 1334 are 2, so the result does not depend on the match setting.
    // The root's rect is then in canvas units while its world corners stay in pixels.
    EXPECT_FLOAT_EQ(m_canvas.GetScaleFactor(), 2.0f);
    EXPECT_EQ(root.GetRect().Size(), Vector2(750.0f, 1334.0f));
    EXPECT_EQ(root.GetWorldCorners()[2], Vector3(1500.0f, 2668.0f, 0.0f));
}

} // namespace
} // namespace engine::test
