/*
 * Exercises the UI layout helpers against a live runtime, building small rect hierarchies and
 * comparing the resulting positions, sizes and visibility with worked-out numbers. Two layers of
 * fixtures sit on UIFixture: the base one creates rects, and the culling and placeholder ones
 * prepare a scene in their constructors that the tests then alter. Time moves when a test calls
 * Step or RunFrames, so assertions before such a call show what a helper does at once and those
 * after it show what waits for a frame. Destruction also completes in a frame, which is why tests
 * that outlive an object hold a Ref to it or stop using its pointer.
 */
#include <vector>

#include "UIFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/layout/CullTarget.h"
#include "framework/ui/layout/LayoutFlowPanel.h"
#include "framework/ui/layout/SafeAreaAdjust.h"
#include "framework/ui/layout/ScrollViewCulling.h"
#include "framework/ui/layout/VerticalScrollList.h"
#include "framework/ui/views/PrefabPlaceholder.h"
#include "framework/ui/views/UIPrefabPlaceholder.h"

namespace Vantu::test
{
namespace
{

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using Vantu::UI::LayoutFlowPanel;
using Align = LayoutFlowPanel::AlignmentType;

class LayoutHelpersTest : public UIFixture
{
protected:
    // Creates a rect under the parent, or at the root when parent is null. With the default
    // anchors meeting at one point, the size delta equals the rect's size. A caller that stretches
    // the anchors afterwards changes that meaning and has to set the size delta or the offsets
    // again, as the scroll list and safe area tests do.
    RectTransform& MakeRect(const char* name, engine::Transform* parent, Vector2 size, Vector2 pivot = {0.5f, 0.5f})
    {
        RectTransform& rect = RectTransform::Create(Runtime(), name, parent);
        rect.SetPivot(pivot);
        rect.SetSizeDelta(size);
        return rect;
    }
};

// One alignment with its expected outcome. The alignment may lie outside the enumeration, since
// the last case casts 42 to it.
struct FlowCase
{
    Align alignment;
    // When true, the panel's size along the flow axis becomes the sum of its children: 50 + 100 =
    // 150 wide for a row, 30 + 20 = 50 high for a column. The other axis keeps its size.
    bool expandSelf;
    std::vector<float> along; // expected x (rows) or y (columns) of the two children
    // Expected size of the panel after the layout, which differs from 300 x 200 when expandSelf is
    // set.
    Vector2 panelSize;
};

class FlowPanelCases : public LayoutHelpersTest, public ::testing::WithParamInterface<FlowCase>
{};

// A 300 x 200 panel with children of 50 x 30 and 100 x 20.
TEST_P(FlowPanelCases, LinesChildrenUpAlongTheAlignment)
{
    const FlowCase& param = GetParam();
    RectTransform& panelRect = MakeRect("Panel", nullptr, {300.0f, 200.0f});
    auto& panel = panelRect.GetGameObject().AddComponent<LayoutFlowPanel>();
    panel.m_alignment = param.alignment;
    panel.m_expandSelf = param.expandSelf;
    // The children start under another parent, with a scale of 2 and a non-zero z, so that the
    // checks after Add can tell a real reparenting and reset from values that were right already.
    RectTransform& elsewhere = MakeRect("Elsewhere", nullptr, {10.0f, 10.0f});
    std::vector<RectTransform*> children;
    for (Vector2 size : {Vector2{50.0f, 30.0f}, Vector2{100.0f, 20.0f}})
    {
        RectTransform& child = MakeRect("Child", &elsewhere, size);
        child.SetLocalScale({2.0f, 2.0f, 2.0f});
        child.SetAnchoredPosition3D({7.0f, 8.0f, 9.0f});
        panel.Add(child);
        EXPECT_EQ(child.GetParent(), &panelRect);
        EXPECT_EQ(child.GetLocalScale(), Vector3::One());
        EXPECT_FLOAT_EQ(child.GetAnchoredPosition3D().z, 0.0f);
        children.push_back(&child);
    }
    // Add has just set z to 0. Giving the second child a z of 4 afterwards shows that
    // LayoutChildren replaces x and y but keeps the depth.
    children[1]->SetAnchoredPosition3D({7.0f, 8.0f, 4.0f});

    panel.LayoutChildren();

    // Whatever is not one of the three horizontal values is checked as a column, which also covers
    // the out-of-range case.
    const bool row = param.alignment == Align::HorizontalLeft || param.alignment == Align::HorizontalCenter ||
                     param.alignment == Align::HorizontalRight;
    for (std::size_t i = 0; i < children.size(); ++i)
    {
        const Vector3 anchored = children[i]->GetAnchoredPosition3D();
        EXPECT_FLOAT_EQ(row ? anchored.x : anchored.y, param.along[i]) << i;
        // The cross axis has to end at 0, although the second child entered the layout at 7 and 8.
        EXPECT_FLOAT_EQ(row ? anchored.y : anchored.x, 0.0f) << i;
    }
    EXPECT_FLOAT_EQ(children[1]->GetAnchoredPosition3D().z, 4.0f);
    EXPECT_FLOAT_EQ(panelRect.GetRect().width, param.panelSize.x);
    EXPECT_FLOAT_EQ(panelRect.GetRect().height, param.panelSize.y);
}

// The children take up 150 along a row and 50 along a column. Centring starts at (300 - 150) / 2 =
// 75 or (200 - 50) / 2 = 75, and end alignment at 300 - 150 = 150 or 200 - 50 = 150. The second
// child follows by the first one's width of 50 or height of 30, with columns running to negative
// y. In the expanding cases the positions still come from the starting size of 300 x 200, while
// the panel itself ends at the children's total.
INSTANTIATE_TEST_SUITE_P(Alignments, FlowPanelCases,
                         ::testing::Values(FlowCase{Align::HorizontalLeft, false, {0.0f, 50.0f}, {300.0f, 200.0f}},
                                           FlowCase{Align::HorizontalCenter, false, {75.0f, 125.0f}, {300.0f, 200.0f}},
                                           FlowCase{Align::HorizontalRight, false, {150.0f, 200.0f}, {300.0f, 200.0f}},
                                           FlowCase{Align::HorizontalRight, true, {150.0f, 200.0f}, {150.0f, 200.0f}},
                                           FlowCase{Align::VerticalTop, false, {0.0f, -30.0f}, {300.0f, 200.0f}},
                                           FlowCase{Align::VerticalCenter, false, {-75.0f, -105.0f}, {300.0f, 200.0f}},
                                           FlowCase{Align::VerticalBottom, false, {-150.0f, -180.0f}, {300.0f, 200.0f}},
                                           FlowCase{Align::VerticalBottom, true, {-150.0f, -180.0f}, {300.0f, 50.0f}},
                                           // A value outside the enumeration lays out a column from the top.
                                           FlowCase{static_cast<Align>(42), false, {0.0f, -30.0f}, {300.0f, 200.0f}}));

TEST_F(LayoutHelpersTest, FlowPanelRelaysOnAlignmentChangeAndClearsOrDetachesItsChildren)
{
    RectTransform& panelRect = MakeRect("Panel", nullptr, {300.0f, 200.0f});
    auto& panel = panelRect.GetGameObject().AddComponent<LayoutFlowPanel>();
    RectTransform& first = MakeRect("First", nullptr, {50.0f, 30.0f});
    RectTransform& second = MakeRect("Second", nullptr, {100.0f, 20.0f});
    panel.Add(first);
    panel.Add(second);
    EXPECT_EQ(first.GetAnchoredPosition(), Vector2::Zero()) << "Add alone does not lay out";
    second.SetAnchoredPosition({11.0f, 12.0f});

    // VerticalTop is the alignment a new panel starts with, so this call is no change and the
    // hand-set position survives. A layout here would have moved the second child to y = -30.
    panel.SetAlignment(Align::VerticalTop);
    EXPECT_EQ(second.GetAnchoredPosition(), Vector2(11.0f, 12.0f)) << "the same value changes nothing";
    // A real change lays out at once, without a frame: the row starts at 300 - 150 = 150 and the
    // second child follows at 150 + 50 = 200.
    panel.SetAlignment(Align::HorizontalRight);
    EXPECT_EQ(second.GetAnchoredPosition(), Vector2(200.0f, 0.0f));

    // Detached children are out of the panel's reach but stay alive. Had the second one still been
    // listed, the switch to HorizontalLeft would have moved it to x = 50.
    panel.DetachChildren();
    panel.SetAlignment(Align::HorizontalLeft);
    EXPECT_EQ(second.GetAnchoredPosition(), Vector2(200.0f, 0.0f));
    EXPECT_TRUE(panel.GetChildren().empty());

    panel.Add(first);
    panel.Add(second);
    // The Ref turns false once its target is destroyed, so it can be tested after Clear, when the
    // plain reference must no longer be used.
    engine::Ref<RectTransform> firstRef = first;
    Runtime().Destroy(&second.GetGameObject());
    Runtime().Step();
    panel.LayoutChildren(); // a destroyed child is skipped
    EXPECT_EQ(panel.GetChildren(), std::vector<RectTransform*>{&first});
    // Clear empties the list immediately and also destroys the children, unlike DetachChildren.
    // The first child is gone after the following Step.
    panel.Clear();
    EXPECT_TRUE(panel.GetChildren().empty());
    Runtime().Step();
    EXPECT_FALSE(firstRef);
}

TEST_F(LayoutHelpersTest, ScrollListStacksElementsDownwardsAndShowsTheBottom)
{
    RectTransform& view = MakeRect("List", nullptr, {300.0f, 100.0f});
    RectTransform& content = MakeRect("Content", &view, {300.0f, 500.0f}, {0.5f, 1.0f});
    content.SetAnchorMin({0.0f, 1.0f});
    content.SetAnchorMax({1.0f, 1.0f});
    // The anchors now stretch across the view's width, so a size delta of 0 in x means the full
    // 300. The height of 500 is a leftover value that the list has to reset.
    content.SetSizeDelta({0.0f, 500.0f});
    Vantu::UI::VerticalScrollList* list = nullptr;
    {
        // The list receives its content and movement type while the scope is open, and the first
        // check on the content comes after it closes.
        engine::Runtime::BuildScope scope(Runtime());
        list = &view.GetGameObject().AddComponent<Vantu::UI::VerticalScrollList>();
        list->SetContent(&content);
        list->SetMovementType(engine::MovementType::Clamped);
    }
    EXPECT_FLOAT_EQ(content.GetRect().height, 0.0f) << "the content starts empty";

    std::vector<RectTransform*> elements;
    for (float height : {100.0f, 50.0f, 50.0f})
    {
        RectTransform& element = MakeRect("Element", nullptr, {280.0f, height});
        // Anchored to the content's top, so the content growing downwards leaves it in place.
        element.SetAnchorMin({0.5f, 1.0f});
        element.SetAnchorMax({0.5f, 1.0f});
        // The y of 99 and the scale of 2 have to be overwritten by Add, while x = 12 and z = 3
        // have to survive it.
        element.SetLocalPosition({12.0f, 99.0f, 3.0f});
        element.SetLocalScale({2.0f, 2.0f, 1.0f});
        list->Add(element);
        elements.push_back(&element);
    }

    // Elements are placed by their centres below the heights already stacked: 100 / 2 = 50, then
    // 100 + 50 / 2 = 125, then 150 + 50 / 2 = 175, negated because y runs downwards.
    const float expectedY[] = {-50.0f, -125.0f, -175.0f};
    for (std::size_t i = 0; i < elements.size(); ++i)
    {
        EXPECT_EQ(elements[i]->GetParent(), &content);
        EXPECT_EQ(elements[i]->GetLocalPosition(), Vector3(12.0f, expectedY[i], 3.0f)) << i;
        EXPECT_EQ(elements[i]->GetLocalScale(), Vector3::One());
    }
    EXPECT_FLOAT_EQ(list->GetContentHeight(), 200.0f);
    EXPECT_FLOAT_EQ(content.GetRect().height, 200.0f);
    // A normalized position of 0 is the bottom. The content is 200 high in a view of 100, so it
    // has to move up by 200 - 100 = 100.
    EXPECT_NEAR(list->GetVerticalNormalizedPosition(), 0.0f, 1e-5f);
    EXPECT_NEAR(content.GetAnchoredPosition().y, 100.0f, 1e-3f) << "moved up so its bottom meets the view's";
}

TEST_F(LayoutHelpersTest, ScrollListWithoutContentRefusesElementsWithAnError)
{
    RectTransform& view = MakeRect("List", nullptr, {300.0f, 100.0f});
    auto& list = view.GetGameObject().AddComponent<Vantu::UI::VerticalScrollList>();
    RectTransform& element = MakeRect("Element", nullptr, {280.0f, 40.0f});
    list.Add(element);
    // A refused element leaves no trace: it gets no parent and its 40 units are not added to the
    // content height.
    EXPECT_EQ(element.GetParent(), nullptr);
    EXPECT_FLOAT_EQ(list.GetContentHeight(), 0.0f);
    EXPECT_TRUE(m_log.Contains("VerticalScrollList without content", engine::LogType::Error));
}

// A 200 x 100 viewport (pivot top-left, so its local y runs down from 0 at the top) over a tall content.
class CullingTest : public LayoutHelpersTest
{
protected:
    // Builds the scroll view's hierarchy and puts the culling component on its root. Passing false
    // leaves out the ScrollRect, so a derived fixture can add it in the middle of a test.
    explicit CullingTest(bool withScrollView = true)
    {
        RectTransform& root = MakeRect("ScrollView", nullptr, {200.0f, 100.0f});
        m_viewport = &MakeRect("Viewport", &root, {200.0f, 100.0f}, {0.0f, 1.0f});
        m_content = &MakeRect("Content", m_viewport, {200.0f, 1000.0f}, {0.0f, 1.0f});
        // Both anchors sit on the viewport's top-left corner, where the content's pivot is too. At
        // an anchored position of 0, content and viewport coordinates therefore coincide, and
        // scrolling by y adds y to an item's position in the viewport.
        m_content->SetAnchorMin({0.0f, 1.0f});
        m_content->SetAnchorMax({0.0f, 1.0f});
        m_content->SetAnchoredPosition({0.0f, 0.0f});
        m_culling = &root.GetGameObject().AddComponent<Vantu::ScrollViewCulling>();
        if (withScrollView)
        {
            AddScrollView();
        }
    }

    // Completes the scene with a ScrollRect on the same object as the culling component. It must
    // run before ScrollTo, which dereferences m_scrollView.
    void AddScrollView()
    {
        m_scrollView = &m_culling->GetGameObject().AddComponent<engine::ScrollRect>();
        m_scrollView->SetContent(m_content);
        m_scrollView->SetViewport(m_viewport);
        // Without clamping, elastic pull or inertia, the content stays exactly where ScrollTo puts
        // it while frames run.
        m_scrollView->SetMovementType(engine::MovementType::Unrestricted);
        m_scrollView->SetInertia(false);
    }

    /// Scrolls the content to a y position the way a drag does: the scroll view reports the move.
    void ScrollTo(float y)
    {
        m_content->SetAnchoredPosition({0.0f, y});
        // Writing the normalized position back to itself leaves the content in place but passes
        // through the scroll view, which is what notifies the culling.
        m_scrollView->SetVerticalNormalizedPosition(m_scrollView->GetVerticalNormalizedPosition());
    }

    /// A 50 x 20 item centred at a point of the viewport's space (the content sits at its origin).
    Vantu::CullTarget& Item(Vector2 centre, Vantu::CullTarget::Mode mode = Vantu::CullTarget::Mode::DisableGraphic)
    {
        RectTransform& rect = MakeRect("Item", m_content, {50.0f, 20.0f});
        rect.SetLocalPosition({centre.x, centre.y, 0.0f});
        rect.GetGameObject().AddComponent<engine::Image>();
        auto& target = rect.GetGameObject().AddComponent<Vantu::CullTarget>();
        // The mode is assigned after the component has been added, so tests run a Step or a
        // Refresh before they look at the result.
        target.m_mode = mode;
        return target;
    }

    // Reads the Image's enabled flag, so it suits DisableGraphic targets. Tests of DisableObject
    // look at the object's active state instead. The target must carry an Image, as those made by
    // Item do.
    static bool Shown(const Vantu::CullTarget& target) { return target.GetComponent<engine::Image>()->IsEnabled(); }

    RectTransform* m_viewport = nullptr;
    RectTransform* m_content = nullptr;
    engine::ScrollRect* m_scrollView = nullptr;
    Vantu::ScrollViewCulling* m_culling = nullptr;
};

TEST_F(CullingTest, ItemsTouchingTheViewportEdgeAreVisibleAndOnePixelFurtherAreCulled)
{
    struct Case
    {
        Vector2 centre;
        bool visible;
    };
    // An item reaches 25 to the sides and 10 up and down from its centre, and the viewport spans x
    // from 0 to 200 and y from 0 to -100. A centre at x = 225 puts the left edge at 200, which
    // still touches, while 226 puts it at 201, which does not. Likewise y = -110 puts the top edge
    // at -100 and -111 puts it at -101.
    const Case cases[] = {
        {{100.0f, -50.0f}, true},   {{-25.0f, -50.0f}, true},  // right edge on the viewport's left edge: x + width = 0
        {{-26.0f, -50.0f}, false},  {{225.0f, -50.0f}, true},  // left edge on the right edge: x = 1
        {{226.0f, -50.0f}, false},  {{100.0f, 10.0f}, true},   // bottom edge on the top edge
        {{100.0f, 11.0f}, false},   {{100.0f, -110.0f}, true}, // top edge on the bottom edge
        {{100.0f, -111.0f}, false},
    };
    std::vector<Vantu::CullTarget*> targets;
    for (const Case& item : cases)
    {
        targets.push_back(&Item(item.centre));
    }
    Runtime().Step();

    EXPECT_EQ(m_culling->GetScrollView(), m_scrollView);
    for (std::size_t i = 0; i < targets.size(); ++i)
    {
        EXPECT_EQ(targets[i]->IsInView(), cases[i].visible) << i;
        EXPECT_EQ(Shown(*targets[i]), cases[i].visible) << i;
    }
}

TEST_F(CullingTest, ScrollingReCullsOnceInTheNextLateUpdateAndBringsHiddenObjectsBack)
{
    // One target of each mode: this one lies below the viewport and has its whole object
    // deactivated, the other starts in view and loses just its graphic.
    Vantu::CullTarget& below = Item({100.0f, -300.0f}, Vantu::CullTarget::Mode::DisableObject);
    Vantu::CullTarget& top = Item({100.0f, -50.0f});
    Runtime().Step();
    ASSERT_FALSE(below.GetGameObject().ActiveSelf());
    ASSERT_TRUE(Shown(top));

    // Moves the lower item from -300 to -40, inside the viewport, and the upper one from -50 to
    // 210, where its bottom edge at 200 is well above the top.
    ScrollTo(260.0f);
    EXPECT_FALSE(below.GetGameObject().ActiveSelf()) << "nothing happens before the late update";
    Runtime().RunFrames(2);
    EXPECT_TRUE(below.GetGameObject().ActiveSelf()) << "a deactivated target stays registered";
    EXPECT_FALSE(Shown(top));
}

// The culling scene without a ScrollRect, for the case where the culling component exists first.
class LateScrollViewTest : public CullingTest
{
protected:
    LateScrollViewTest() : CullingTest(false) {}
};

TEST_F(LateScrollViewTest, RefreshFindsAScrollViewAddedLaterAndFollowsItsScrolling)
{
    Vantu::CullTarget& far = Item({100.0f, -500.0f});
    Runtime().Step();
    EXPECT_EQ(m_culling->GetScrollView(), nullptr);
    EXPECT_TRUE(Shown(far)) << "nothing is culled without a scroll view";

    AddScrollView();
    // Refresh looks the scroll view up again and culls straight away, as no frame runs before the
    // checks below.
    m_culling->Refresh();
    EXPECT_EQ(m_culling->GetScrollView(), m_scrollView);
    EXPECT_FALSE(Shown(far));

    // Brings the item from -500 to -40. That it reappears shows that Refresh also hooked the
    // culling up to the new scroll view's movement.
    ScrollTo(460.0f);
    Runtime().RunFrames(2);
    EXPECT_TRUE(Shown(far));
}

TEST_F(CullingTest, DestroyedTargetsLeaveAndTargetsWithoutOwnerAreLeftAlone)
{
    Vantu::CullTarget& item = Item({100.0f, -500.0f});
    Runtime().Step();
    ASSERT_FALSE(Shown(item));
    Runtime().Destroy(&item.GetGameObject());
    Runtime().Step();
    m_culling->CheckCulling(); // must not reach the deleted target

    // This target has no parent and so no culling component above it. Its position is far outside
    // the viewport, so an enabled image shows that the check did nothing rather than that the item
    // was in view.
    RectTransform& loose = MakeRect("Loose", nullptr, {50.0f, 20.0f});
    loose.SetLocalPosition({5000.0f, 5000.0f, 0.0f});
    loose.GetGameObject().AddComponent<engine::Image>();
    auto& orphan = loose.GetGameObject().AddComponent<Vantu::CullTarget>();
    Runtime().Step();
    orphan.CheckCulling();
    EXPECT_TRUE(loose.GetGameObject().GetComponent<engine::Image>()->IsEnabled());
}

TEST_F(LayoutHelpersTest, SafeAreaAdjustFillsItsAnchorsFromTheFirstFrameAndAfterEveryResize)
{
    RectTransform& parent = MakeRect("Screen", nullptr, {400.0f, 300.0f});
    RectTransform& area = MakeRect("SafeArea", &parent, {0.0f, 0.0f});
    area.SetAnchorMin({0.0f, 0.0f});
    area.SetAnchorMax({1.0f, 1.0f});
    area.SetOffsetMin({10.0f, 20.0f});
    area.SetOffsetMax({-5.0f, -5.0f});
    area.GetGameObject().AddComponent<Vantu::UI::SafeAreaAdjust>();
    // The anchors span the parent, so the width is 400 less the insets of 10 and 5. Adding the
    // component has not touched the offsets yet.
    EXPECT_FLOAT_EQ(area.GetRect().width, 385.0f) << "nothing before the first frame";

    Runtime().Step();
    EXPECT_EQ(area.GetOffsetMin(), Vector2::Zero());
    EXPECT_EQ(area.GetOffsetMax(), Vector2::Zero());
    EXPECT_FLOAT_EQ(area.GetRect().width, 400.0f);

    // The size delta is back at zero as soon as the setter returns, with no Step in between: the
    // component reacts to the resize itself, not in a later frame.
    area.SetSizeDelta({-40.0f, -30.0f});
    EXPECT_EQ(area.GetSizeDelta(), Vector2::Zero());
    EXPECT_FLOAT_EQ(area.GetRect().height, 300.0f);
}

// Prepares a parent with three children, the middle one being the slot to replace, and a template
// named Widget to put there.
class PlaceholderTest : public LayoutHelpersTest
{
protected:
    PlaceholderTest()
    {
        // The root's name, its size and the Inner child all differ from the slot, so a test can
        // tell what came from the template and what was carried over from the placeholder.
        Runtime().GetTemplates().Register(
            {"Widget", [](engine::Runtime& runtime, engine::Transform* parent) -> engine::GameObject& {
                 RectTransform& rect = RectTransform::Create(runtime, "WidgetRoot", parent);
                 rect.SetSizeDelta({80.0f, 40.0f});
                 runtime.CreateGameObject("Inner", &rect);
                 return rect.GetGameObject();
             }});
        m_parent = &MakeRect("Parent", nullptr, {400.0f, 300.0f});
        // The siblings on both sides fix the slot at index 1, so an instance appended at the end
        // would be noticed.
        MakeRect("Before", m_parent, {10.0f, 10.0f});
        m_placeholder = &MakeRect("Slot", m_parent, {10.0f, 10.0f});
        MakeRect("After", m_parent, {10.0f, 10.0f});
        m_placeholder->SetLocalPosition({30.0f, -20.0f, 1.0f});
        m_placeholder->SetLocalScale({1.5f, 1.5f, 1.0f});
        m_placeholder->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
        // The anchors, offsets and pivot are set after the local position and can shift it, so the
        // tests compare the instance with the placeholder rather than with the literals above.
        m_placeholder->SetAnchorMin({0.1f, 0.2f});
        m_placeholder->SetAnchorMax({0.9f, 0.8f});
        m_placeholder->SetOffsetMin({4.0f, 5.0f});
        m_placeholder->SetOffsetMax({-6.0f, -7.0f});
        m_placeholder->SetPivot({0.0f, 1.0f});
    }

    // Adds a placeholder component of type T to the slot and returns whatever then sits at index
    // 1. The prefab has to be assigned while the scope is open, because the swap is expected to be
    // finished once it closes. With a null prefab the returned rect is the slot itself.
    template <typename T>
    RectTransform& Replace(const engine::Template* prefab)
    {
        {
            engine::Runtime::BuildScope scope(Runtime());
            m_placeholder->GetGameObject().AddComponent<T>().m_prefab = prefab;
        }
        return static_cast<RectTransform&>(m_parent->GetChild(1));
    }

    RectTransform* m_parent = nullptr;
    RectTransform* m_placeholder = nullptr;
};

TEST_F(PlaceholderTest, PlaceholderIsReplacedInPlaceByAnInstance)
{
    // Tracks the destruction of the slot. The raw m_placeholder can be read until the Step below,
    // so the comparisons with it have to come first.
    engine::Ref<RectTransform> placeholder = *m_placeholder;
    RectTransform& instance = Replace<Vantu::UI::PrefabPlaceholder>(Runtime().GetTemplates().Find("Widget"));
    // The instance takes over the slot's name in place of WidgetRoot, and the Inner child proves
    // that it was built from the template.
    EXPECT_EQ(instance.GetGameObject().GetName(), "Slot");
    EXPECT_NE(instance.Find("Inner"), nullptr);
    EXPECT_EQ(instance.GetLocalPosition(), m_placeholder->GetLocalPosition());
    EXPECT_EQ(instance.GetLocalScale(), m_placeholder->GetLocalScale());
    EXPECT_NEAR(instance.GetLocalEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(instance.GetAnchorMin(), Vector2(0.5f, 0.5f)) << "a plain placeholder leaves the rect alone";

    Runtime().Step();
    EXPECT_FALSE(placeholder);
    ASSERT_EQ(m_parent->ChildCount(), 3);
    EXPECT_EQ(&m_parent->GetChild(1), &instance);
}

TEST_F(PlaceholderTest, UIPlaceholderAlsoCopiesAnchorsOffsetsAndPivot)
{
    // The old rect still exists here because no frame runs in this test, so the source can be
    // compared directly.
    const RectTransform& source = *m_placeholder;
    RectTransform& instance = Replace<Vantu::UI::UIPrefabPlaceholder>(Runtime().GetTemplates().Find("Widget"));
    EXPECT_EQ(instance.GetAnchorMin(), source.GetAnchorMin());
    EXPECT_EQ(instance.GetAnchorMax(), source.GetAnchorMax());
    EXPECT_EQ(instance.GetPivot(), source.GetPivot());
    // The pivot comes last and moves the rect around the kept anchored position.
    EXPECT_EQ(instance.GetSizeDelta(), source.GetSizeDelta());
}

TEST_F(PlaceholderTest, PlaceholderWithoutPrefabStaysWithAnError)
{
    Replace<Vantu::UI::PrefabPlaceholder>(nullptr);
    Runtime().Step();
    // Nothing was inserted and nothing destroyed: the count stays at three and the slot keeps its
    // index even after a frame.
    ASSERT_EQ(m_parent->ChildCount(), 3);
    EXPECT_EQ(&m_parent->GetChild(1), m_placeholder);
    EXPECT_TRUE(m_log.Contains("Placeholder without a prefab: Slot", engine::LogType::Error));
}

} // namespace
} // namespace Vantu::test
