/*
 * Checks that the level-goals popup closes itself after its configured time, counted in game time,
 * and that the back key does not close it. The fixture builds the template with a title and with
 * the time taken from m_timeShown, so a test sets that member before it shows the popup.
 */
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "screens/level/LevelGoalsPopup.h"

namespace test
{
namespace
{

using Vantu::UI::PopupHost;

class LevelGoalsPopupTest : public ScreensFixture
{
protected:
    LevelGoalsPopupTest()
    {
        AddPopup<LevelGoalsPopup>("LevelGoalsPopup", [this](engine::Runtime& runtime, engine::GameObject& root) {
            auto& title = engine::RectTransform::Create(runtime, "Title", &root.GetTransform())
                              .GetGameObject()
                              .AddComponent<Vantu::UI::LocalizedTextMeshProText>();
            // The title starts with a level of 0, so the 1 expected later can only have been
            // written by the popup.
            title.SetArguments({{"LevelNumber", "0"}});
            auto& popup = *root.GetComponent<LevelGoalsPopup>();
            popup.TitleText = title;
            popup.TimeShown = m_timeShown;
        });
    }

    /// The template's TimeShown.
    float m_timeShown = 2.0f;
};

// Frame counts that bracket the closing: 2 s at 0.1 s a frame is 20 frames, so the popup is still
// up after 19 and gone after 22.
struct TimerCase
{
    float timeShown;
    float timeScale;
    /// Frames of 0.1 s (game time at scale 1) before the popup must still be up, and after which it must be gone.
    int stillUpAfter;
    int goneAfter;
};

TEST_F(LevelGoalsPopupTest, ItWaitsForItsTimeShownInGameTimeThenClosesItself)
{
    const std::vector<TimerCase> cases = {
        {2.0f, 1.0f, 19, 22},
        {0.5f, 1.0f, 4, 7},
        // Half speed: the 2 s take 4 s of real time.
        {2.0f, 0.5f, 39, 42},
    };
    for (const TimerCase& entry : cases)
    {
        SCOPED_TRACE(entry.timeShown);
        Runtime().GetTime().SetTimeScale(entry.timeScale);
        m_timeShown = entry.timeShown;
        // The reference turns false once the popup is destroyed, so it can still be tested after
        // the popup has closed itself.
        const engine::Ref<LevelGoalsPopup> popup = PopupHost::Show<LevelGoalsPopup>();
        ASSERT_TRUE(popup);
        EXPECT_TRUE(popup->IsWaiting());
        Runtime().RunFrames(entry.stillUpAfter, 0.1f);
        ASSERT_TRUE(popup);
        EXPECT_TRUE(popup->IsWaiting());
        // Runs just the remaining frames, because both counts are measured from the opening.
        Runtime().RunFrames(entry.goneAfter - entry.stillUpAfter, 0.1f);
        EXPECT_FALSE(popup);
        EXPECT_FALSE(PopupHost::IsOpen<LevelGoalsPopup>());
    }
}

TEST_F(LevelGoalsPopupTest, TheTitleNamesTheLevelAndTheBackKeyLeavesItUp)
{
    LevelGoalsPopup* popup = PopupHost::Show<LevelGoalsPopup>();
    ASSERT_NE(popup, nullptr);
    const std::vector<Vantu::UI::LocalizedArgument>& arguments = popup->TitleText->GetConfiguredArguments();
    ASSERT_EQ(arguments.size(), 1u);
    EXPECT_EQ(arguments[0].name, "LevelNumber");
    EXPECT_EQ(arguments[0].value, "1");
    const engine::Ref<LevelGoalsPopup> shown = popup;
    // Both runs together take 1.5 s, less than the 2 s timer, so only the back key could have
    // closed the popup here.
    Runtime().RunFrames(10, 0.1f);
    popup->BackButtonPress();
    Runtime().RunFrames(5, 0.1f);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(PopupHost::IsOpen<LevelGoalsPopup>());
}

} // namespace
} // namespace test
