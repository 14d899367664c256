/*
 * Plays the pause popup and the leave question that follows it, counting how often the level is
 * failed. The fixture registers both popups with bare child objects, OpenPause shows the pause
 * popup with a scripted streak, and Confirm presses the open question and reports which form it
 * had. Frames are stepped after a show or a press, before the host is asked what is open.
 */
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "framework/save/PlatformPreferences.h"
#include "screens/level/ExitLevelPopup.h"
#include "screens/level/PausePopup.h"

namespace test
{
namespace
{

using Vantu::UI::PopupHost;

class PausePopupsTest : public ScreensFixture
{
protected:
    PausePopupsTest()
    {
        AddPopup<PausePopup>("PausePopup", [](engine::Runtime& runtime, engine::GameObject& root) {
            auto& popup = *root.GetComponent<PausePopup>();
            popup.musicMute = runtime.CreateGameObject("MusicMute", &root.GetTransform());
            popup.sfxMute = runtime.CreateGameObject("SfxMute", &root.GetTransform());
        });
        AddPopup<ExitLevelPopup>("ExitLevelPopup", [](engine::Runtime& runtime, engine::GameObject& root) {
            auto& popup = *root.GetComponent<ExitLevelPopup>();
            popup.m_winStreakTokens = runtime.CreateGameObject("Tokens", &root.GetTransform());
            popup.m_lifeWarningText = runtime.CreateGameObject("LifeWarning", &root.GetTransform());
            popup.m_areYouSureText = runtime.CreateGameObject("AreYouSure", &root.GetTransform());
        });
    }

    PausePopup* OpenPause(int streak)
    {
        auto* pause = PopupHost::Show<PausePopup>();
        pause->HasWinStreak = [streak] { return streak > 0; };
        pause->FailLevel = [this] { ++m_failures; };
        Runtime().Step();
        return pause;
    }

    /// Presses confirm on the open question; answers whether it showed the streak.
    bool Confirm()
    {
        auto* question = PopupHost::GetOpenedPopup<ExitLevelPopup>(false);
        EXPECT_NE(question, nullptr);
        if (question == nullptr)
        {
            return false;
        }
        const bool streak = question->m_winStreakTokens->ActiveSelf();
        // Exactly one of the two marks shows: the streak form has the tokens, the plain form has
        // the life warning.
        EXPECT_NE(question->m_lifeWarningText->ActiveSelf(), streak);
        question->ButtonClicked();
        Runtime().Step();
        return streak;
    }

    int m_failures = 0;
};

TEST_F(PausePopupsTest, LeavingWithoutAStreakAsksOnceAndWithOneAsksTwice)
{
    struct Case
    {
        int streak;
        std::vector<bool> questions;
    };
    // Streak 0 expects one plain question. Streak 3 expects the plain one and then one with
    // tokens, so asked grows to {false, true}.
    for (const Case& c : {Case{0, {false}}, Case{3, {false, true}}})
    {
        m_failures = 0;
        OpenPause(c.streak)->ExitLevel();
        Runtime().Step();
        EXPECT_FALSE(PopupHost::IsOpen<PausePopup>());
        std::vector<bool> asked;
        // Confirms until no question is left, so asked records both the number and the order of
        // the questions.
        while (PopupHost::IsOpen<ExitLevelPopup>())
        {
            asked.push_back(Confirm());
        }
        EXPECT_EQ(asked, c.questions) << "streak " << c.streak;
        EXPECT_EQ(m_failures, 1) << "streak " << c.streak;
    }
}

TEST_F(PausePopupsTest, TheBackKeyOnTheQuestionDoesNotFailTheLevel)
{
    OpenPause(0)->ExitLevel();
    Runtime().Step();
    auto* question = PopupHost::GetOpenedPopup<ExitLevelPopup>(false);
    ASSERT_NE(question, nullptr);
    question->BackButtonPress();
    Runtime().Step();
    EXPECT_TRUE(PopupHost::Empty());
    EXPECT_EQ(m_failures, 0);
}

TEST_F(PausePopupsTest, TheMuteMarksShowTheStoredSwitchesAndAToggleIsStoredAtOnce)
{
    engine::PreferenceStore& preferences = Vantu::IO::PlatformPreferences::Of(Runtime()).Store();
    // Stored before the popup opens, because the marks have to reflect the store when it shows.
    // SfxMuted stays unset and counts as not muted.
    preferences.SetInt("MusicMuted", 1);
    PausePopup* pause = OpenPause(0);
    EXPECT_TRUE(pause->musicMute->ActiveSelf());
    EXPECT_FALSE(pause->sfxMute->ActiveSelf());
    pause->ToggleSfx();
    pause->ToggleMusic();
    // Read with no frame in between, so the write cannot wait for a later one: sfx goes from unset
    // to 1, music from 1 to 0.
    EXPECT_EQ(preferences.GetInt("SfxMuted"), 1);
    EXPECT_EQ(preferences.GetInt("MusicMuted"), 0);
}

} // namespace
} // namespace test
