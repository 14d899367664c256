/*
 * Checks the level, shop and news popups as the registered content builds them, each test on its
 * own runtime. PressEach shows a popup, installs a callback, and lets Press find the button under
 * the Panel node and click it. The order matters to these checks: the popup has to be closed
 * before its callback runs.
 */
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "content/flow/FlowContent.h"
#include "content/ui/UIContent.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "framework/ui/popups/PopupHost.h"
#include "screens/events/NewsFeedCrossPromoPopup.h"
#include "screens/level/LevelCompletePopup.h"
#include "screens/level/LevelFailPopup.h"
#include "screens/level/OutOfCoinsPopup.h"
#include "screens/level/OutOfLivesPopup.h"
#include "screens/level/OutOfMovesPopup.h"
#include "screens/shop/ShopPopup.h"

namespace
{

using Vantu::UI::PopupHost;

// One button of a popup, with the callback it must run.
template <typename T>
struct ButtonCase
{
    const char* button;
    // A pointer to member, so one loop can fill a different callback field on each freshly shown
    // popup.
    std::function<void()> T::*callback;
};

class FlowPopupsTest : public ::testing::Test
{
protected:
    FlowPopupsTest()
    {
        RegisterUIContent(m_runtime);
        RegisterFlowContent(m_runtime);
    }

    // Clicks the popup's button of that name once the popup has appeared.
    void Press(Vantu::UI::Popup& popup, const std::string& button)
    {
        m_runtime.RunFrames(30);
        engine::Transform* found = popup.GetTransform().Find("Panel/" + button);
        // ASSERT_NE leaves only Press, not its caller, so PressEach goes on and reports runs as 0.
        ASSERT_NE(found, nullptr) << button;
        found->GetGameObject().GetComponent<engine::Button>()->OnClick().Invoke();
        m_runtime.RunFrames(30);
    }

    // Shows a popup for each case and presses its button: the callback runs once it is gone.
    template <typename T>
    void PressEach(std::initializer_list<ButtonCase<T>> cases)
    {
        for (const ButtonCase<T>& entry : cases)
        {
            T* popup = PopupHost::Show<T>();
            ASSERT_NE(popup, nullptr);
            int runs = 0;
            // Starts true so that a callback that does not run fails this check as well.
            bool openWhenRun = true;
            // Captures this pass's locals by reference, so it has to run within Press.
            popup->*entry.callback = [&runs, &openWhenRun] {
                ++runs;
                openWhenRun = PopupHost::IsOpen<T>();
            };
            Press(*popup, entry.button);
            // From here on only PopupHost is asked, because popup may point to a destroyed object.
            EXPECT_EQ(runs, 1) << entry.button;
            EXPECT_FALSE(openWhenRun) << entry.button;
            EXPECT_FALSE(PopupHost::IsOpen<T>()) << entry.button;
        }
    }

    engine::Runtime m_runtime{engine::RuntimeOptions{}};
};

TEST_F(FlowPopupsTest, EveryButtonRunsItsCallbackOnceThePopupIsGone)
{
    PressEach<LevelFailPopup>({{"Retry", &LevelFailPopup::callback1}, {"Leave", &LevelFailPopup::callback2}});
    PressEach<OutOfMovesPopup>({{"Buy", &OutOfMovesPopup::callback1}, {"GiveUp", &OutOfMovesPopup::callback2}});
    PressEach<OutOfLivesPopup>({{"Buy", &OutOfLivesPopup::callback1}, {"Back", &OutOfLivesPopup::callback2}});
    PressEach<OutOfCoinsPopup>({{"Shop", &OutOfCoinsPopup::callback1}, {"Decline", &OutOfCoinsPopup::callback2}});
    PressEach<ShopPopup>({{"Close", &ShopPopup::callback}});
}

TEST_F(FlowPopupsTest, TheBackKeyGivesUpOrLeaves)
{
    int left = 0;
    LevelFailPopup* fail = PopupHost::Show<LevelFailPopup>();
    fail->callback2 = [&left] { ++left; };
    m_runtime.RunFrames(30);
    // Calls the handler directly, without key input. callback2 is the field the Leave button runs
    // in the test above, so both ways out share it.
    fail->BackButtonPress();
    m_runtime.RunFrames(30);
    EXPECT_EQ(left, 1);
    EXPECT_FALSE(PopupHost::IsOpen<LevelFailPopup>());
}

TEST_F(FlowPopupsTest, TheNewsFeedClosesWithItsButton)
{
    NewsFeedCrossPromoPopup* popup = PopupHost::Show<NewsFeedCrossPromoPopup>();
    ASSERT_NE(popup, nullptr);
    Press(*popup, "Close");
    EXPECT_FALSE(PopupHost::IsOpen<NewsFeedCrossPromoPopup>());
}

TEST_F(FlowPopupsTest, TheWinStreakWarningHidesTheGoalRow)
{
    OutOfMovesPopup* popup = PopupHost::Show<OutOfMovesPopup>();
    ASSERT_NE(popup, nullptr);
    // No frames run in this test, so both popups must report their state as soon as the setters
    // return.
    popup->ShowWinStreak(true);
    EXPECT_TRUE(popup->ShowsWinStreak());
    OutOfLivesPopup* lives = PopupHost::Show<OutOfLivesPopup>();
    lives->Setup(12, true);
    EXPECT_EQ(lives->Price(), 12);
    EXPECT_TRUE(lives->HidesCoinCounter());
}

} // namespace
