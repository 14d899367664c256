/*
 * Exercises small UI components on a headless runtime: sorting, camera assignment, tabs, touch
 * areas, a button mark, sprite animation and rotation. Tests build objects through a shared
 * helper, set the public fields of a component, and then step the runtime or call the component
 * directly. Where a component reads its fields as it starts, the setup sits in a BuildScope so
 * that the fields are filled in time. Loops over cases either make new objects or reset the
 * runtime, which keeps one case from affecting the next.
 */
#include <memory>
#include <optional>
#include <vector>

#include "UIFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/animation/ImageAnimation.h"
#include "framework/ui/animation/UIAnimUtils.h"
#include "framework/ui/animation/UIRotator.h"
#include "framework/ui/layout/Sorting.h"
#include "framework/ui/layout/SortingOrderOffset.h"
#include "framework/ui/layout/UICameraToCanvasSetter.h"
#include "framework/ui/views/ButtonWithBlip.h"
#include "framework/ui/views/Tab.h"
#include "framework/ui/views/TabSystem.h"
#include "framework/ui/views/TouchBlocker.h"

namespace Vantu::test
{
namespace
{

using engine::RectTransform;
using engine::Vector2;

class WidgetHelpersTest : public UIFixture
{
protected:
    // With no parent given, the object becomes a root of its own. Names may repeat, as callers
    // hold on to the returned reference and do not search by name.
    engine::GameObject& Object(const char* name, engine::Transform* parent = nullptr)
    {
        return RectTransform::Create(Runtime(), name, parent).GetGameObject();
    }
};

TEST_F(WidgetHelpersTest, SortingPutsTheRendererOnItsLayerAndOrderBeforeTheFirstFrame)
{
    engine::GameObject& object = Object("Sprite");
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    auto& sorting = object.AddComponent<Vantu::UI::Sorting>();
    // The fields are set after the component was added, so the values can reach the renderer no
    // earlier than the following Step.
    sorting.m_layer = "UI";
    sorting.m_order = 5;
    Runtime().Step();
    EXPECT_EQ(renderer.GetSortingLayerName(), "UI");
    EXPECT_EQ(renderer.GetSortingOrder(), 5);

    Object("Bare").AddComponent<Vantu::UI::Sorting>();
    Runtime().Step();
    EXPECT_TRUE(m_log.Contains("Sorting without a renderer on Bare", engine::LogType::Warning));
}

// With a target the result is the target's order plus the offset, 10 + 3 = 13, and the object's
// own 4 plays no part. Without one it is 4 + 3 = 7.
TEST_F(WidgetHelpersTest, SortingOrderOffsetAddsToTheTargetOrElseToItsOwnOrder)
{
    struct Case
    {
        bool withTarget;
        int expected;
    };
    for (const Case& test : {Case{true, 13}, Case{false, 7}})
    {
        engine::GameObject& target = Object("Target");
        target.AddComponent<engine::SpriteRenderer>().SetSortingOrder(10);
        engine::GameObject& object = Object("Offset");
        auto& renderer = object.AddComponent<engine::SpriteRenderer>();
        renderer.SetSortingOrder(4);
        {
            // The inner block closes the scope before the check. No Step runs in between, so the
            // new order must be in place as soon as the scope ends.
            engine::Runtime::BuildScope scope(Runtime());
            auto& offset = object.AddComponent<Vantu::SortingOrderOffset>();
            offset.Offset = 3;
            if (test.withTarget)
            {
                offset.OffsetFromTarget = target.GetComponent<engine::SpriteRenderer>();
            }
        }
        EXPECT_EQ(renderer.GetSortingOrder(), test.expected) << test.withTarget;
    }
    Object("NoRenderer").AddComponent<Vantu::SortingOrderOffset>().Offset = 3; // nothing to change
}

TEST_F(WidgetHelpersTest, CameraSetterPrefersTheTaggedUICameraOverTheMainOne)
{
    struct Case
    {
        bool tagged;
        bool setPlaneDistance;
    };
    for (const Case& test : {Case{true, true}, Case{false, false}})
    {
        // A fresh runtime drops the cameras of the previous case. Otherwise the tagged camera of
        // the first case would still be there in the second, which expects the main one.
        // References into the old runtime must not be used after this.
        ResetRuntime();
        engine::GameObject& mainObject = Runtime().CreateGameObject("Main");
        mainObject.SetTag(engine::Camera::MAIN_TAG);
        auto& mainCamera = mainObject.AddComponent<engine::Camera>();
        engine::Camera* uiCamera = nullptr;
        if (test.tagged)
        {
            engine::GameObject& uiObject = Runtime().CreateGameObject("UICamera");
            uiObject.SetTag(Vantu::UI::UICameraToCanvasSetter::UI_CAMERA_TAG);
            uiCamera = &uiObject.AddComponent<engine::Camera>();
        }
        engine::GameObject& canvasObject = Object("Canvas");
        auto& canvas = canvasObject.AddComponent<engine::Canvas>();
        auto& setter = canvasObject.AddComponent<Vantu::UI::UICameraToCanvasSetter>();
        setter.setPlaneDistance = test.setPlaneDistance;
        setter.distance = 7;
        Runtime().Step();
        // In the tagged case both cameras exist, so this checks the preference and not just the
        // lookup.
        EXPECT_EQ(canvas.GetWorldCamera(), test.tagged ? uiCamera : &mainCamera);
        // With the switch off, the 7 in distance is ignored and the canvas keeps its plane
        // distance of 100.
        EXPECT_FLOAT_EQ(canvas.GetPlaneDistance(), test.setPlaneDistance ? 7.0f : 100.0f);
    }
}

// Three tabs on a bar, each with an image and a page.
class TabTest : public WidgetHelpersTest
{
protected:
    TabTest()
    {
        // The scope covers the whole constructor, so the tab list is complete before the system
        // starts and picks its first tab. If it started on AddComponent, it would see an empty
        // list.
        engine::Runtime::BuildScope scope(Runtime());
        engine::GameObject& bar = Object("TabBar");
        m_system = &bar.AddComponent<TamselMeta::TabSystem>();
        for (int i = 0; i < 3; ++i)
        {
            engine::GameObject& tabObject = Object("Tab", &bar.GetTransform());
            // The background sits on a child: the tab finds it there.
            Object("Background", &tabObject.GetTransform()).AddComponent<engine::Image>();
            auto& tab = tabObject.AddComponent<TamselMeta::Tab>();
            engine::GameObject& page = Object("Page");
            // The system's list, m_tabs and m_pages are filled together, so one index means the
            // same tab in each of them.
            m_system->tabs.push_back({tab, page});
            m_tabs.push_back(&tab);
            m_pages.push_back(&page);
        }
    }

    // Checks the whole state and not just the chosen tab: one page is active with a white
    // background, while the other pages are off and their backgrounds are half grey.
    void ExpectSelected(std::size_t selected)
    {
        EXPECT_EQ(m_system->currentTab.Get(), m_tabs[selected]);
        for (std::size_t i = 0; i < m_tabs.size(); ++i)
        {
            EXPECT_EQ(m_pages[i]->ActiveSelf(), i == selected) << i;
            const engine::Color expected =
                i == selected ? engine::Color::White() : engine::Color{0.5f, 0.5f, 0.5f, 1.0f};
            EXPECT_EQ(m_tabs[i]->Background()->GetColor(), expected) << i;
        }
    }

    // Sends the pointer events straight to the tab, without a raycast. The optional exit comes
    // between press and release and still carries the press position.
    void Tap(TamselMeta::Tab& tab, Vector2 down, Vector2 up, bool exitBetween = false)
    {
        engine::PointerEventData event;
        event.position = down;
        tab.OnPointerDown(event);
        if (exitBetween)
        {
            tab.OnPointerExit(event);
        }
        event.position = up;
        tab.OnPointerUp(event);
    }

    TamselMeta::TabSystem* m_system = nullptr;
    std::vector<TamselMeta::Tab*> m_tabs;
    std::vector<engine::GameObject*> m_pages;
};

// The press distance is 32, with the limit itself included. A move of 33 is refused and one of 32
// selects. The diagonal move of (20, 20) is about 28.3 long and would be near enough, but leaving
// the tab before the release cancels it.
TEST_F(TabTest, FirstTabIsSelectedAtCreationAndATapWithinThePressDistanceSelects)
{
    ExpectSelected(0);
    Runtime().Step();

    Tap(*m_tabs[1], {100.0f, 100.0f}, {133.0f, 100.0f});
    ExpectSelected(0);
    Tap(*m_tabs[1], {100.0f, 100.0f}, {120.0f, 120.0f}, true);
    ExpectSelected(0);
    Tap(*m_tabs[1], {100.0f, 100.0f}, {132.0f, 100.0f});
    ExpectSelected(1);

    // Selecting the current tab again changes nothing, even after the pages were touched.
    m_pages[2]->SetActive(true);
    // Page 2 was switched on by hand. A full reselection would switch it off again, so its staying
    // on proves that the call returned early.
    m_system->TabSelected(*m_tabs[1]);
    EXPECT_TRUE(m_pages[2]->ActiveSelf());

    // Valid indexes are 0 to 2 here. One past the end and a negative one are both ignored and
    // leave the current tab in place.
    m_system->SelectTabByIndex(3);
    m_system->SelectTabByIndex(-1);
    EXPECT_EQ(m_system->currentTab.Get(), m_tabs[1]);
    m_system->SelectTabByIndex(2);
    ExpectSelected(2);
}

TEST_F(WidgetHelpersTest, EmptyTabSystemAndTabWithoutSystemDoNothing)
{
    engine::GameObject& bar = Object("TabBar");
    auto& system = bar.AddComponent<TamselMeta::TabSystem>();
    EXPECT_FALSE(system.currentTab);
    auto& loose = Object("Loose").AddComponent<TamselMeta::Tab>();
    Runtime().Step();
    // The loose tab has no system to report to, so a complete press and release must pass without
    // effect.
    engine::PointerEventData event;
    loose.OnPointerDown(event);
    loose.OnPointerUp(event);
    // No child carries an image, so the lookup gives null.
    EXPECT_EQ(loose.Background(), nullptr);
}

// The rect is centred on its position: 100 by 50 around (200, 100) covers x from 150 to 250 and y
// from 75 to 125. The corner (150, 75) counts as inside, while x = 149 and y = 126 are just
// outside.
TEST_F(WidgetHelpersTest, TouchBlockerIsHitInsideItsRectOnly)
{
    RectTransform& rect = RectTransform::Create(Runtime(), "Blocker");
    rect.SetSizeDelta({100.0f, 50.0f});
    rect.SetLocalPosition({200.0f, 100.0f, 0.0f});
    auto& blocker = rect.GetGameObject().AddComponent<TouchBlocker>();
    EXPECT_TRUE(blocker.Raycast({200.0f, 100.0f}));
    EXPECT_TRUE(blocker.Raycast({150.0f, 75.0f}));
    EXPECT_FALSE(blocker.Raycast({149.0f, 100.0f}));
    EXPECT_FALSE(blocker.Raycast({200.0f, 126.0f}));
}

TEST_F(WidgetHelpersTest, ButtonBlipFollowsSetBlipVisible)
{
    engine::GameObject& buttonObject = Object("Button");
    auto& button = buttonObject.AddComponent<ButtonWithBlip>();
    button.SetBlipVisible(true); // no blip configured: nothing
    engine::GameObject& blip = Object("Blip", &buttonObject.GetTransform());
    // The blip's whole game object is switched on and off, which is why the checks read ActiveSelf
    // and not a property of the image.
    button.m_blip = blip.AddComponent<engine::Image>();
    button.SetBlipVisible(false);
    EXPECT_FALSE(blip.ActiveSelf());
    button.SetBlipVisible(true);
    EXPECT_TRUE(blip.ActiveSelf());
}

// Keeps the image of the latest animation at hand. The pointer is replaced on each call of
// Animation and dies with the runtime, so it must be read before the next reset.
class ImageAnimationTest : public WidgetHelpersTest
{
protected:
    /// Four sprites 10, 20, 30 and 40 pixels wide.
    Vantu::ImageAnimation& Animation(float speed, int spriteCount = 4)
    {
        // Speed and sprites have to be set before the animation starts. The scope lasts until the
        // return, so the caller gets an animation that is already set up.
        engine::Runtime::BuildScope scope(Runtime());
        engine::GameObject& object = Object("Animated");
        m_image = &object.AddComponent<engine::Image>();
        auto& animation = object.AddComponent<Vantu::ImageAnimation>();
        animation.speed = speed;
        for (int i = 0; i < spriteCount; ++i)
        {
            animation.m_sprites.push_back(engine::Sprite::CreateShape("Frame", engine::SpriteShape::Rectangle,
                                                                      {10.0f * static_cast<float>(i + 1), 10.0f}));
        }
        return animation;
    }

    engine::Image* m_image = nullptr;
};

TEST_F(ImageAnimationTest, EachOfFourSpritesShowsForAQuarterOfTheCycle)
{
    struct Case
    {
        float speed;
        int steps; // of 1/16 s
        int frame;
    };
    const Case cases[] = {{1.0f, 0, 0},  {1.0f, 3, 0}, {1.0f, 4, 1}, {1.0f, 8, 2},  {1.0f, 15, 3},
                          {1.0f, 16, 0}, {2.0f, 2, 1}, {2.0f, 6, 3}, {-1.0f, 1, 3}, {0.0f, 30, 0}};
    for (const Case& test : cases)
    {
        ResetRuntime();
        Vantu::ImageAnimation& animation = Animation(test.speed);
        // A step of 1/16 s is exact in binary, so the sums land on the quarter borders without
        // rounding error.
        Runtime().RunFrames(test.steps, 0.0625f);
        EXPECT_EQ(animation.GetCurrentFrame(), test.frame) << test.speed << " " << test.steps;
        EXPECT_EQ(m_image->GetSprite(), animation.m_sprites[static_cast<std::size_t>(test.frame)]);
        if (test.frame != 0)
        {
            // A change of sprite must also resize the rect to the new sprite, for example to 20 by
            // 10 for frame 1.
            EXPECT_EQ(m_image->GetRectTransform()->GetSizeDelta(), m_image->GetSprite()->GetSize());
        }
    }
}

// An empty sprite list must neither advance the frame nor index into the list, even when several
// frames are run.
TEST_F(ImageAnimationTest, WithoutSpritesItLogsAndStaysStill)
{
    Vantu::ImageAnimation& animation = Animation(1.0f, 0);
    Runtime().RunFrames(5, 0.0625f);
    EXPECT_EQ(animation.GetCurrentFrame(), 0);
    EXPECT_EQ(m_image->GetSprite(), nullptr);
    EXPECT_TRUE(m_log.Contains("ImageAnimation needs an image and at least one sprite", engine::LogType::Error));
}

TEST_F(WidgetHelpersTest, ARotatorTurnsAtItsSpeedAndTheValueHelpersReplaceOneMember)
{
    auto& rotator = Runtime().CreateGameObject("Spinner").AddComponent<Vantu::UIRotator>();
    rotator.m_rotationSpeed = 90.0f;
    // 90 degrees per second over one second gives 90 degrees about z. The tolerance absorbs the
    // rounding of ten separate turns.
    Runtime().RunFor(1.0f, 0.1f);
    EXPECT_NEAR(rotator.GetTransform().GetLocalEulerAngles().z, 90.0f, 0.5f);

    EXPECT_EQ(Vantu::UIAnimUtils::WithA(engine::Color{0.1f, 0.2f, 0.3f, 0.4f}, 0.9f),
              (engine::Color{0.1f, 0.2f, 0.3f, 0.9f}));
    const engine::Vector3 moved = Vantu::UIAnimUtils::WithZ({1.0f, 2.0f, 3.0f}, -5.0f);
    EXPECT_EQ(moved.x, 1.0f);
    EXPECT_EQ(moved.y, 2.0f);
    EXPECT_EQ(moved.z, -5.0f);
}

} // namespace
} // namespace Vantu::test
