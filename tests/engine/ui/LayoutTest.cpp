#include "UiFixture.h"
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

using engine::test::UiFixture;

class LayoutTest : public UiFixture
{
protected:
    RectTransform& Panel(Vector2 size)
    {
        RectTransform& panel = RectTransform::Create(m_runtime, "panel", &Root());
        panel.SetSizeDelta(size);
        return panel;
    }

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
        const Vector3 corner = panel.InverseTransformPoint(child.GetWorldCorners()[1]);
        const Rect rect = panel.GetRect();
        return {corner.x - rect.XMin(), corner.y - rect.YMax()};
    }
};

TEST_F(LayoutTest, HorizontalRowWithPaddingSpacingAndCentring)
{
    RectTransform& panel = Panel({300.0f, 100.0f});
    HorizontalLayoutGroup& group = panel.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group.SetPadding({10.0f, 0.0f, 5.0f, 0.0f});
    group.SetSpacing(20.0f);
    group.SetChildAlignment(TextAnchor::UpperCenter);
    const std::vector<RectTransform*> c = Children(panel, {{50.0f, 40.0f}, {100.0f, 20.0f}});
    Children(panel, {{70.0f, 70.0f}})[0]->GetGameObject().AddComponent<LayoutElement>().SetIgnoreLayout(true);
    m_runtime.Step();
    // Block 170 wide in 290 of padded width: starts 60 in after the left padding.
    EXPECT_EQ(TopLeft(panel, *c[0]), Vector2(70.0f, -5.0f));
    EXPECT_EQ(TopLeft(panel, *c[1]), Vector2(140.0f, -5.0f));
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
    c[1]->GetGameObject().SetActive(false);
    Children(panel, {{10.0f, 40.0f}});
    m_runtime.Step();
    EXPECT_EQ(c[0]->GetRect().Size(), Vector2(200.0f, 30.0f));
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
    EXPECT_EQ(grid.ColumnCount(5), 4); // 4 x 50 + 3 x 10 fits 250
    EXPECT_EQ(TopLeft(panel, *c[3]), Vector2(180.0f, 0.0f));
    EXPECT_EQ(TopLeft(panel, *c[4]), Vector2(0.0f, -45.0f));
    EXPECT_EQ(c[4]->GetRect().Size(), Vector2(50.0f, 40.0f));
    EXPECT_FLOAT_EQ(panel.GetRect().height, 85.0f);
    grid.SetConstraint(GridConstraint::FixedRowCount);
    grid.SetConstraintCount(1);
    EXPECT_EQ(grid.ColumnCount(5), 5);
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
    input.QueueText("ignored");
    InputServer::Tap(m_runtime, {667.0f, 375.0f});
    EXPECT_TRUE(field.IsFocused());
    EXPECT_EQ(field.GetText(), "");
    input.QueueText("ab-c\xC3\xA9"
                    "defg");
    m_runtime.Step();
    EXPECT_EQ(field.GetText(), "abcde");
    EXPECT_EQ(label.GetText(), "abcde");
    EXPECT_FALSE(placeholder.GetGameObject().ActiveSelf());
    InputServer::PressKey(m_runtime, KeyCode::Backspace);
    EXPECT_EQ(field.GetText(), "abcd");
    InputServer::PressKey(m_runtime, KeyCode::Return);
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"abcd"});

    // A press elsewhere ends the edit too.
    InputServer::Tap(m_runtime, {667.0f, 375.0f});
    EXPECT_TRUE(field.IsFocused());
    InputServer::Tap(m_runtime, {10.0f, 10.0f});
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ends.size(), 2u);
}

} // namespace
} // namespace engine::test
