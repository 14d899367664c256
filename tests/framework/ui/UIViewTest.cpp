/*
 * Checks how values in a content table reach the tag components below a UIView. Each test first
 * builds widgets under one root object, then adds the view to that root and hands it a table whose
 * keys match the tags. The results are read from the engine components (text, image colour, active
 * flag, rect width) and back from the view itself.
 */
#include "UIFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/views/ContentTags.h"
#include "framework/ui/views/UIView.h"

namespace Vantu::test
{
namespace
{

using namespace Vantu::UI;

// The root is created while the fixture is being constructed, so the runtime already exists when a
// test body starts. This m_root is a RectTransform and hides the folder path of the same name in
// the base class.
class UIViewTest : public UIFixture
{
protected:
    template <typename Tag>
    Tag& Widget(const char* tag, engine::Transform* parent = nullptr)
    {
        // Without a parent the widget hangs below the root, where the view will look for it.
        engine::RectTransform& rect =
            engine::RectTransform::Create(Runtime(), tag, parent != nullptr ? parent : m_root);
        rect.SetSizeDelta({200.0f, 50.0f});
        if constexpr (std::is_same_v<Tag, LabelTag>)
        {
            rect.GetGameObject().AddComponent<engine::Text>();
        }
        engine::Image& image = rect.GetGameObject().AddComponent<engine::Image>();
        // The half transparent start gives tags that multiply with the initial value something
        // other than 1 to work on.
        image.SetColor({1.0f, 1.0f, 1.0f, 0.5f});
        Tag& component = rect.GetGameObject().AddComponent<Tag>();
        component.SetTag(tag);
        return component;
    }
    // Adds a new view on each call, so a test keeps the reference it gets.
    UIView& View() { return m_root->GetGameObject().AddComponent<UIView>(); }

    engine::RectTransform* m_root = &engine::RectTransform::Create(Runtime(), "View");
};

TEST_F(UIViewTest, EntriesReachEveryTagOfTheirKeyAndStayReadable)
{
    LabelTag& first = Widget<LabelTag>("label");
    LabelTag& second = Widget<LabelTag>("label");
    LabelTag& nothing = Widget<LabelTag>("nothing");
    auto& hidden = Widget<VisibilityTag>("hidden");
    hidden.m_isInverted = true;
    auto& alpha = Widget<AlphaTag>("alpha");
    alpha.m_multiplyWithInitialValue = true;
    auto& bar = Widget<ProgressBarTag>("bar");
    auto& under = Widget<ProgressBarTag>("under");
    UIView& view = View();

    // Progress is limited to 0 to 1 of the 200 unit width: 1.5 gives 200 and -0.2 gives 0. The
    // alpha of 0.5 times the initial 0.5 gives 0.25, and the inverted tag hides its object on
    // true.
    view.SetContent(Hashtable{{"label", 3},
                              {"nothing", std::any()},
                              {"hidden", true},
                              {"alpha", 0.5f},
                              {"bar", 1.5f},
                              {"under", -0.2f},
                              {"extra", std::string("kept")}});
    EXPECT_EQ(first.GetComponent<engine::Text>()->GetText(), "3");
    EXPECT_EQ(second.GetComponent<engine::Text>()->GetText(), "3");
    EXPECT_EQ(nothing.GetComponent<engine::Text>()->GetText(), "null");
    EXPECT_FALSE(hidden.GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(alpha.GetComponent<engine::Image>()->GetColor().a, 0.25f);
    EXPECT_FLOAT_EQ(static_cast<engine::RectTransform&>(bar.GetTransform()).GetRect().width, 200.0f);
    EXPECT_FLOAT_EQ(static_cast<engine::RectTransform&>(under.GetTransform()).GetRect().width, 0.0f);
    EXPECT_EQ(*view.GetContent<std::string>("extra"), "kept");

    view.SetTagContent("hidden", false);
    EXPECT_TRUE(hidden.GetGameObject().ActiveSelf());
}

TEST_F(UIViewTest, AValueOfTheWrongTypeIsACastFailureAndANullTableClearsTheContent)
{
    Widget<AlphaTag>("alpha");
    UIView& view = View();
    // The value is an int where a float is wanted, and std::any_cast does not convert between
    // them.
    EXPECT_THROW(view.SetContent(Hashtable{{"alpha", 1}}), std::bad_any_cast);
    // The same exception here shows that the table was kept although applying it threw.
    EXPECT_THROW(view.GetContentValue<float>("alpha", 0.0f), std::bad_any_cast);

    int calls = 0;
    view.AddContent("done", UIView::Action([&calls] { ++calls; }));
    view.RunCallback("done");
    view.RunCallback("missing");
    EXPECT_EQ(calls, 1);

    // An absent key yields the caller's fallback from GetContentValue and a null pointer from
    // GetContent.
    view.SetContent(std::nullopt);
    EXPECT_EQ(view.GetContentValue<int>("x", 7), 7);
    EXPECT_EQ(view.GetContent<std::string>("alpha"), nullptr);
}

} // namespace
} // namespace Vantu::test
