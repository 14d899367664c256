#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "framework/ui/popups/PopupHost.h"
#include "screens/popups/CreditsPopup.h"
#include "screens/popups/FacebookDisconnectPopup.h"
#include "screens/popups/InputValuePopup.h"
#include "support/BootedGameTest.h"

namespace
{

using Vantu::UI::PopupHost;

/// The small shared popups from the game's templates.
class GenericPopupsTest : public support::BootedGameTest
{
protected:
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
    popup->Setup(-42);
    EXPECT_EQ(popup->GetValue(), "-42");
    EXPECT_EQ(popup->GetIntValue(), -42);
}

TEST_F(GenericPopupsTest, TheDisconnectQuestionRunsTheUnlinkOrTheKeep)
{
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
    const float height = first.GetRect().height;
    ASSERT_GT(height, 0.0f);
    EXPECT_FLOAT_EQ(second.GetAnchoredPosition().y, first.GetAnchoredPosition().y - height) << "right below";
    popup->m_speed = 600.0f;
    bool jumped = false;
    for (int frame = 0; frame < 240; ++frame)
    {
        const float before = first.GetAnchoredPosition().y;
        m_runtime->RunFrames(1);
        const float after = first.GetAnchoredPosition().y;
        if (after < before)
        {
            jumped = true;
            EXPECT_FLOAT_EQ(after, -height) << "a block past its height goes under the other";
        }
        EXPECT_LE(after, height);
        EXPECT_LE(second.GetAnchoredPosition().y, height);
    }
    EXPECT_TRUE(jumped);
}

} // namespace
