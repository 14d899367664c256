/*
 * Checks how the level-complete popup hands control on. With a callback set, continuing runs it
 * once and leaves the popup open; without one, continuing closes the popup. The last test walks
 * the level number over the interstitial threshold, then continues with no interstitial ready.
 */
#include <string>

#include "ScreensFixture.h"
#include "screens/level/LevelCompletePopup.h"

namespace test
{
namespace
{

using Vantu::UI::PopupHost;

class LevelCompletePopupTest : public ScreensFixture
{
protected:
    LevelCompletePopupTest() { AddPopup<LevelCompletePopup>("LevelCompletePopup"); }
};

TEST_F(LevelCompletePopupTest, ContinuingRunsTheCallbackOnceWithThePopupStillUp)
{
    auto* popup = PopupHost::Show<LevelCompletePopup>();
    ASSERT_NE(popup, nullptr);
    int runs = 0;
    popup->callback = [&runs] { ++runs; };
    // Button and back key share one continue path, so three presses across both still count as one
    // run.
    popup->ContinueClicked();
    popup->BackButtonPress();
    popup->ContinueClicked();
    Runtime().Step();
    EXPECT_EQ(runs, 1);
    // The level flow closes it behind the clouds.
    EXPECT_TRUE(PopupHost::IsOpen<LevelCompletePopup>());
}

TEST_F(LevelCompletePopupTest, WithoutACallbackContinuingCloses)
{
    auto* popup = PopupHost::Show<LevelCompletePopup>();
    ASSERT_NE(popup, nullptr);
    popup->BackButtonPress();
    Runtime().Step();
    EXPECT_FALSE(PopupHost::IsOpen<LevelCompletePopup>());
}

TEST_F(LevelCompletePopupTest, TheInterstitialComesAfterTheConfiguredLevelNotAtIt)
{
    auto& parameters = Runtime().GetAssets().Create<TamselMeta::GameParameters>("GameParameters");
    auto* popup = PopupHost::Show<LevelCompletePopup>();
    ASSERT_NE(popup, nullptr);
    popup->GameParameters = &parameters;
    // No field of the asset is set here, so its default threshold applies: 5 still gives false and
    // 6 is the first level with an interstitial.
    for (const auto& [level, shown] : {std::pair{4, false}, std::pair{5, false}, std::pair{6, true}})
    {
        popup->SetLevelNumber(level);
        EXPECT_EQ(popup->ShowsInterstitial(), shown) << "level " << level;
    }
    int runs = 0;
    popup->callback = [&runs] { ++runs; };
    // The level is still 6 from the loop, so an interstitial is due; its absence is logged and
    // must not hold back the callback.
    popup->ContinueClicked();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(Log().Contains("[LevelCompletePopup] Interstitial not ready: LevelStartInterstitial.default",
                               engine::LogType::Log));
}

} // namespace
} // namespace test
