/*
 * Checks layout groups, the content fitter and the input field against results worked out by hand.
 * The layout tests build a panel, give it a group and children, and run a frame before reading any
 * rects, because adding children or changing settings doesn't place them at once. Positions are
 * measured from the panel's top-left corner, with y negative going down. One test counts layout
 * passes instead of positions, to show that unchanged input costs no pass and that a change
 * settles. The last one types into a focused field and follows its text, label and end-of-edit
 * events.
 */
#include <functional>

#include "UIFixture.h"
#include "engine/input/InputServer.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"

namespace engine::test
{
namespace
{

using engine::test::UIFixture;

class LayoutTest : public UIFixture
{
protected:
    RectTransform& Panel(Vector2 size)
    {
        RectTransform& panel = RectTransform::Create(m_runtime, "panel", &Root());
        panel.SetSizeDelta(size);
        return panel;
    }

    // The children are appended in the order of the sizes, and a second call adds behind the
    // first, so the order of calls decides the layout order.
    std::vector<RectTransform*> Children(RectTransform& parent, std::initializer_list<Vector2> sizes)
    {
        std::vector<RectTransform*> children;
        for (Vector2 size : sizes)
        {
            RectTransform& child = RectTransform::Create(m_runtime, "child", &parent);
            child.SetSizeDelta(size);
            children.push_back(&child);
        }
        return children;
    }

    /// The child's top-left corner relative to the panel's top-left corner.
    static Vector2 TopLeft(const RectTransform& panel, const RectTransform& child)
    {
        // Going through world space and back into the panel's own space cancels the canvas scale,
        // so results are in the panel's units.
        const Vector3 corner = panel.InverseTransformPoint(child.GetWorldCorners()[1]);
        const Rect rect = panel.GetRect();
        // Local coordinates start at the pivot, so the panel's left and top edges are subtracted.
        // With y growing upwards, a child 5 below the top gives -5.
        return {corner.x - rect.XMin(), corner.y - rect.YMax()};
    }
};

TEST_F(LayoutTest, HorizontalRowWithPaddingSpacingAndCentring)
{
    RectTransform& panel = Panel({300.0f, 100.0f});
    HorizontalLayoutGroup& group = panel.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    // In the order left, right, top, bottom: 10 on the left and 5 at the top.
    group.SetPadding({10.0f, 0.0f, 5.0f, 0.0f});
    group.SetSpacing(20.0f);
    group.SetChildAlignment(TextAnchor::UpperCenter);
    const std::vector<RectTransform*> c = Children(panel, {{50.0f, 40.0f}, {100.0f, 20.0f}});
    // Ignored by the group: had it counted, its 70 by 70 would change both the centring and the
    // preferred size.
    Children(panel, {{70.0f, 70.0f}})[0]->GetGameObject().AddComponent<LayoutElement>().SetIgnoreLayout(true);
    m_runtime.Step();
    // Block 170 wide in 290 of padded width: starts 60 in after the left padding.
    EXPECT_EQ(TopLeft(panel, *c[0]), Vector2(70.0f, -5.0f));
    // The first child's start, its width and the spacing: 70 + 50 + 20 = 140.
    EXPECT_EQ(TopLeft(panel, *c[1]), Vector2(140.0f, -5.0f));
    // Width 10 + 50 + 20 + 100 = 180; height is the top padding plus the tallest child, 5 + 40 =
    // 45.
    EXPECT_EQ(group.GetPreferredSize(), Vector2(180.0f, 45.0f));
}

TEST_F(LayoutTest, VerticalColumnControlsAndExpandsChildren)
{
    RectTransform& panel = Panel({200.0f, 300.0f});
    VerticalLayoutGroup& group = panel.GetGameObject().AddComponent<VerticalLayoutGroup>();
    group.SetChildControlSize(true);
    group.SetChildForceExpand(true);
    const std::vector<RectTransform*> c = Children(panel, {{10.0f, 10.0f}, {10.0f, 10.0f}});
    c[0]->GetGameObject().AddComponent<LayoutElement>().SetPreferredHeight(30.0f);
    c[1]->GetGameObject().AddComponent<LayoutElement>().SetPreferredHeight(50.0f);
    // If it still counted, its preferred height of 50 would push the third child down to -80.
    c[1]->GetGameObject().SetActive(false);
    Children(panel, {{10.0f, 40.0f}});
    m_runtime.Step();
    // The width grows to the panel's 200, but the height stays at the preferred 30 although the
    // panel is 300 high.
    EXPECT_EQ(c[0]->GetRect().Size(), Vector2(200.0f, 30.0f));
    // The index includes the inactive child, so the third one is at 2. The cast holds because
    // Children creates RectTransforms.
    const RectTransform& third = static_cast<RectTransform&>(panel.GetChild(2));
    EXPECT_EQ(TopLeft(panel, third), Vector2(0.0f, -30.0f)); // the inactive child takes no room
}

TEST_F(LayoutTest, GridFillsRowsAndFitsItsContent)
{
    RectTransform& panel = Panel({250.0f, 10.0f});
    GridLayoutGroup& grid = panel.GetGameObject().AddComponent<GridLayoutGroup>();
    grid.SetCellSize({50.0f, 40.0f});
    grid.SetSpacing({10.0f, 5.0f});
    ContentSizeFitter& fitter = panel.GetGameObject().AddComponent<ContentSizeFitter>();
    fitter.SetVerticalFit(FitMode::PreferredSize);
    const std::vector<RectTransform*> c =
        Children(panel, {{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}});
    m_runtime.Step();
    // That row needs 230; a fifth column would need 290 and no longer fit.
    EXPECT_EQ(grid.ColumnCount(5), 4); // 4 x 50 + 3 x 10 fits 250
    // Three cells and three gaps lie before it: 3 x (50 + 10) = 180. The next one wraps to the
    // second row, 40 + 5 = 45 down.
    EXPECT_EQ(TopLeft(panel, *c[3]), Vector2(180.0f, 0.0f));
    EXPECT_EQ(TopLeft(panel, *c[4]), Vector2(0.0f, -45.0f));
    EXPECT_EQ(c[4]->GetRect().Size(), Vector2(50.0f, 40.0f));
    // The fitter replaces the initial height of 10 with two rows and one gap: 2 x 40 + 5 = 85.
    EXPECT_FLOAT_EQ(panel.GetRect().height, 85.0f);
    grid.SetConstraint(GridConstraint::FixedRowCount);
    grid.SetConstraintCount(1);
    // One row has to hold all five cells, even if they are wider than the panel. The answer
    // follows from the settings without another step.
    EXPECT_EQ(grid.ColumnCount(5), 5);
}

/// Counts the layout passes that reach it.
class PassCounter : public Component, public ILayoutController
{
public:
    // Sits on the same object as the group under test, so a pass over that object calls it too. It
    // moves no rect and so can't cause further passes.
    void SetLayout() override { ++passes; }
    int passes = 0;
};

TEST_F(LayoutTest, LaysOutAgainOnlyAfterAnInputChanged)
{
    RectTransform& panel = Panel({300.0f, 100.0f});
    panel.GetGameObject().AddComponent<HorizontalLayoutGroup>().SetChildControlSize(true);
    PassCounter& counter = panel.GetGameObject().AddComponent<PassCounter>();
    const std::vector<RectTransform*> c = Children(panel, {{50.0f, 40.0f}, {60.0f, 40.0f}, {70.0f, 40.0f}});
    Text& label = c[0]->GetGameObject().AddComponent<Text>();
    label.SetText("one");
    // Its parent has no layout group, so neither its position nor its size is an input to the
    // panel's layout.
    RectTransform& grandchild = RectTransform::Create(m_runtime, "grandchild", c[1]);
    RectTransform& elsewhere = RectTransform::Create(m_runtime, "elsewhere", &Root());
    // Filled by "new child" and used by "destroyed child", so those two must stay in this order.
    RectTransform* spare = nullptr;
    struct Change
    {
        const char* name;
        std::function<void()> apply;
        // Whether a layout pass is expected; entries that should cost none say false.
        bool relayout = true;
    };
    const std::vector<Change> changes = {
        {"nothing", [] {}, false},
        {"same text", [&] { label.SetText("one"); }, false},
        // Rects that drive no layout cost none.
        {"moved grandchild",
         [&] {
             grandchild.SetAnchoredPosition({7.0f, 7.0f});
         },
         false},
        {"resized grandchild",
         [&] {
             grandchild.SetSizeDelta({3.0f, 3.0f});
         },
         false},
        {"moved rect elsewhere",
         [&] {
             elsewhere.SetAnchoredPosition({9.0f, 9.0f});
         },
         false},
        {"text", [&] { label.SetText("one two three"); }},
        {"moved child",
         [&] {
             c[1]->SetAnchoredPosition({5.0f, 5.0f});
         }},
        {"child size",
         [&] {
             c[2]->SetSizeDelta({10.0f, 40.0f});
         }},
        {"deactivated child", [&] { c[2]->GetGameObject().SetActive(false); }},
        {"sibling order", [&] { c[1]->SetAsFirstSibling(); }},
        {"new layout element", [&] { c[1]->GetGameObject().AddComponent<LayoutElement>().SetPreferredWidth(90.0f); }},
        {"disabled label", [&] { label.SetEnabled(false); }},
        {"new child", [&] { spare = &RectTransform::Create(m_runtime, "spare", &panel); }},
        {"destroyed child", [&] { m_runtime.DestroyImmediate(&spare->GetGameObject()); }},
        {"group setting", [&] { panel.GetGameObject().GetComponent<HorizontalLayoutGroup>()->SetSpacing(4.0f); }},
        {"canvas scale", [&] { m_canvas.GetGameObject().AddComponent<CanvasScaler>().SetScaleFactor(2.0f); }},
    };
    m_runtime.RunFrames(3);
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.name);
        // Taken anew for each change, so passes caused by earlier ones don't count.
        const int before = counter.passes;
        change.apply();
        m_runtime.RunFrames(4);
        // A change gives a pass, and more while passes move rects, until one moves none.
        const int settled = counter.passes;
        // Checks both directions: a missing pass after a real change fails, and so does a pass
        // after a change that should cost nothing.
        EXPECT_EQ(settled > before, change.relayout);
        m_runtime.RunFrames(4);
        // Shows that the layout comes to rest. If the rects a pass writes kept counting as new
        // input, the number would go on rising here.
        EXPECT_EQ(counter.passes, settled);
    }
}

TEST_F(LayoutTest, InputFieldTakesTypedTextUntilReturn)
{
    Image& box = MakeImage("field", Root(), {0.0f, 0.0f}, {300.0f, 60.0f});
    InputField& field = box.GetGameObject().AddComponent<InputField>();
    RectTransform& labelRect = RectTransform::Create(m_runtime, "label", &box.GetTransform());
    Text& label = labelRect.GetGameObject().AddComponent<Text>();
    RectTransform& placeholderRect = RectTransform::Create(m_runtime, "placeholder", &box.GetTransform());
    Text& placeholder = placeholderRect.GetGameObject().AddComponent<Text>();
    field.SetTextComponent(&label);
    field.SetPlaceholder(&placeholder);
    field.SetCharacterLimit(5);
    field.SetContentType(ContentType::Alphanumeric);
    std::vector<std::string> ends;
    field.OnEndEdit().AddListener([&ends](const std::string& text) { ends.push_back(text); });

    InputServer& input = m_runtime.GetServer<InputServer>();
    // Arrives before the field has focus and is lost, as the empty text after the tap shows; it
    // isn't kept for later.
    input.QueueText("ignored");
    InputServer::Tap(m_runtime, {667.0f, 375.0f});
    EXPECT_TRUE(field.IsFocused());
    EXPECT_EQ(field.GetText(), "");
    // The literal is split because the letters d, e and f are hex digits and would be read as part
    // of the escape before them. The hyphen and the non-ASCII bytes are filtered out before the
    // limit of 5 applies: "abcdefg" is cut to "abcde". Cutting first would leave fewer letters.
    input.QueueText("ab-c\xC3\xA9"
                    "defg");
    m_runtime.Step();
    EXPECT_EQ(field.GetText(), "abcde");
    EXPECT_EQ(label.GetText(), "abcde");
    // The placeholder's whole object is switched off while the field has text.
    EXPECT_FALSE(placeholder.GetGameObject().ActiveSelf());
    InputServer::PressKey(m_runtime, KeyCode::Backspace);
    EXPECT_EQ(field.GetText(), "abcd");
    InputServer::PressKey(m_runtime, KeyCode::Return);
    EXPECT_FALSE(field.IsFocused());
    // One entry in total: typing and Backspace don't end an edit, Return does.
    EXPECT_EQ(ends, std::vector<std::string>{"abcd"});

    // A press elsewhere ends the edit too.
    InputServer::Tap(m_runtime, {667.0f, 375.0f});
    EXPECT_TRUE(field.IsFocused());
    // The field covers x 517 to 817 and y 345 to 405, so this point is well outside it.
    InputServer::Tap(m_runtime, {10.0f, 10.0f});
    EXPECT_FALSE(field.IsFocused());
    // The second edit changed no text, yet its end is reported as well.
    EXPECT_EQ(ends.size(), 2u);
}

} // namespace
} // namespace engine::test
