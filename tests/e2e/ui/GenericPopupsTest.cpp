/*
 * Exercises the small shared popups one by one: number input, the disconnect question, the looping
 * credits, the tutorial card and the navigation bar. The popup tests open theirs through ShowIdle,
 * set its fields or call Setup, and then press, close or run frames to see the effect. The
 * navigation bar is a banner instead, so its test registers a template of its own and opens it
 * through the popup host.
 */
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/events/GameEvent.h"
#include "framework/ui/popups/PopupHost.h"
#include "screens/popups/CreditsPopup.h"
#include "screens/popups/FacebookDisconnectPopup.h"
#include "screens/popups/InputValuePopup.h"
#include "screens/popups/TutorialPopup.h"
#include "screens/widgets/NavigationBar.h"
#include "support/BootedGameTest.h"

namespace
{

using Vantu::UI::PopupHost;

/// The small shared popups from the game's templates.
class GenericPopupsTest : public support::BootedGameTest
{
protected:
    // Shows the popup and runs frames until it is idle, with 3 as the limit, so that the opening
    // animation is over before a test touches it.
    template <typename T>
    T* ShowIdle()
    {
        T* popup = PopupHost::Show<T>();
        m_runtime->RunUntil([popup] { return popup->GetState() == Vantu::UI::Popup::State::Idle; }, 3.0f);
        return popup;
    }
};

TEST_F(GenericPopupsTest, TheInputReadsBackAsTextAndAsA32BitNumberOrZero)
{
    auto* popup = ShowIdle<InputValuePopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->InputField);
    // The whole text must be a number: "7 " and "3.5" give 0 rather than 7 and 3. 2147483647 is
    // the largest 32-bit value; one more gives 0 and is not clamped.
    const struct
    {
        std::string text;
        int number;
    } cases[] = {{"", 0},           {"abc", 0}, {"12", 12}, {"-5", -5}, {"2147483647", 2147483647},
                 {"2147483648", 0}, {"7 ", 0},  {"3.5", 0}};
    for (const auto& c : cases)
    {
        popup->Setup(c.text);
        EXPECT_EQ(popup->GetValue(), c.text);
        EXPECT_EQ(popup->GetIntValue(), c.number) << c.text;
    }
    // The overload for numbers writes the value as text, so both getters work on it as on typed
    // input.
    popup->Setup(-42);
    EXPECT_EQ(popup->GetValue(), "-42");
    EXPECT_EQ(popup->GetIntValue(), -42);
}

TEST_F(GenericPopupsTest, TheDisconnectQuestionRunsTheUnlinkOrTheKeep)
{
    // 1 presses the first button, which must run callback1 alone, and 2 the second, which must run
    // callback2 alone. Each pass opens a new popup because the callbacks refer to counters that
    // live for one pass only.
    for (const int pressed : {1, 2})
    {
        auto* popup = ShowIdle<FacebookDisconnectPopup>();
        ASSERT_NE(popup, nullptr);
        int unlinked = 0;
        int kept = 0;
        popup->callback1 = [&unlinked] { ++unlinked; };
        popup->callback2 = [&kept] { ++kept; };
        const auto buttons = popup->GetGameObject().GetComponentsInChildren<engine::Button>(false);
        ASSERT_EQ(buttons.size(), 2u);
        buttons[static_cast<std::size_t>(pressed - 1)]->OnClick().Invoke();
        EXPECT_EQ(unlinked, pressed == 1 ? 1 : 0);
        EXPECT_EQ(kept, pressed == 2 ? 1 : 0);
        popup->CloseImmediate();
        m_runtime->RunFrames(2);
    }
}

TEST_F(GenericPopupsTest, TheCreditsLoopWithoutAGap)
{
    auto* popup = ShowIdle<CreditsPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->m_creditsObject);
    ASSERT_TRUE(popup->OtherCredits());
    engine::RectTransform& first = *popup->m_creditsObject;
    engine::RectTransform& second = *popup->OtherCredits();
    // The wrap distance. A height of 0 would make the position checks below hold without showing
    // anything, hence the check that follows.
    const float height = first.GetRect().height;
    ASSERT_GT(height, 0.0f);
    EXPECT_FLOAT_EQ(second.GetAnchoredPosition().y, first.GetAnchoredPosition().y - height) << "right below";
    // Fast enough for the first block to pass its height within the 240 frames below.
    popup->m_speed = 600.0f;
    bool jumped = false;
    for (int frame = 0; frame < 240; ++frame)
    {
        const float before = first.GetAnchoredPosition().y;
        m_runtime->RunFrames(1);
        const float after = first.GetAnchoredPosition().y;
        // The blocks move upwards, so a smaller y than in the frame before can only be the wrap.
        // The block must land at exactly minus its height, where it joins the other one without a
        // gap.
        if (after < before)
        {
            jumped = true;
            EXPECT_FLOAT_EQ(after, -height) << "a block past its height goes under the other";
        }
        EXPECT_LE(after, height);
        EXPECT_LE(second.GetAnchoredPosition().y, height);
    }
    // Without this the loop would also pass if the credits never moved.
    EXPECT_TRUE(jumped);
}

TEST_F(GenericPopupsTest, TheTutorialCardShowsItsKindAndCallsBackOnceClosed)
{
    // The kinds as the level file stores them.
    enum Type : std::int32_t
    {
        Rock = 9,
        Jelly = 10,
        Glass = 12,
    };
    const auto sprite = engine::Sprite::CreateShape("Card", engine::SpriteShape::Circle, {10.0f, 10.0f});
    // Rock has a picture and a text, Glass a text but no picture, and Jelly is not in the popup's
    // list at all, so its text key must stay as it was.
    const struct
    {
        Type type;
        const char* key; // null: the template's text stays
    } cases[] = {{Rock, "Tutorial/Rock"}, {Glass, "Tutorial/Glass"}, {Jelly, nullptr}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        auto* popup = ShowIdle<TutorialPopup>();
        ASSERT_NE(popup, nullptr);
        popup->m_tutorials = {{Rock, sprite, "Tutorial/Rock"}, {Glass, nullptr, "Tutorial/Glass"}};
        const std::string before = popup->m_text->GetKey();
        int calls = 0;
        popup->Setup(c.type, [&calls] { ++calls; });
        EXPECT_EQ(popup->m_text->GetKey(), c.key != nullptr ? std::string(c.key) : before);
        EXPECT_EQ(popup->m_image->GetSprite() == sprite, c.type == Rock);
        popup->Close();
        // Closing twice must still call back once; the frames after it give the close time to
        // finish.
        popup->Close();
        m_runtime->RunFrames(30);
        EXPECT_EQ(calls, 1);
    }
    auto* popup = ShowIdle<TutorialPopup>();
    popup->m_tutorials = {{Rock, nullptr, "Tutorial/Rock"}};
    // The preview takes an index into the list, not a kind. With one entry only 0 is valid, and an
    // index past either end is refused with false.
    EXPECT_FALSE(popup->ShowPopupPreview(1));
    EXPECT_FALSE(popup->ShowPopupPreview(-1));
    EXPECT_TRUE(popup->ShowPopupPreview(0));
    EXPECT_EQ(popup->m_text->GetKey(), "Tutorial/Rock");
}

TEST_F(GenericPopupsTest, TheNavigationBarGoesWhenALevelStartsLoading)
{
    auto& channel = m_runtime->GetAssets().Create<Vantu::GameEvent>("TestLoadLevel");
    // The template wires the bar's listener to the test's channel, so raising that channel stands
    // for a level starting to load. The lambda holds the channel by reference, so the channel must
    // exist whenever the bar is built.
    const engine::Template& bar = m_runtime->GetTemplates().Register(
        {"TestNavigationBar", [&channel](engine::Runtime& runtime, engine::Transform* parent) -> engine::GameObject& {
             engine::RectTransform& root = engine::RectTransform::Create(runtime, "NavigationBar", parent);
             auto& navigation = root.GetGameObject().AddComponent<NavigationBar>();
             navigation.loadLevelEventListener.SetListenEvent(&channel);
             navigation.loadLevelEventListener.Response().Add(navigation, "OnLoadCoreLevel",
                                                              &NavigationBar::OnLoadCoreLevel);
             return root.GetGameObject();
         }});
    PopupHost::Instance()->AddBannerPrefab<NavigationBar>(bar);
    ASSERT_NE(PopupHost::OpenBanner<NavigationBar>(), nullptr);
    EXPECT_TRUE(PopupHost::IsBannerOpen<NavigationBar>());
    channel.Raise(nullptr);
    // The bar is checked after two frames, not straight after the event, which gives its closing
    // time to take effect.
    m_runtime->RunFrames(2);
    EXPECT_FALSE(PopupHost::IsBannerOpen<NavigationBar>());
}

} // namespace
