/*
 * Plays real levels through the level flow and checks pausing: what opens the pause, what blocks
 * it, and what leaving, skipping or reloading does. Most tests first wait until the level runs
 * with no popup visible, then act through the back key or a button and step frames for the popups
 * to follow. That wait matters, because a popup still on screen would take part in the back key
 * and popup count checks.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/input/InputServer.h"
#include "engine/ui/Button.h"
#include "flow/FlowFixture.h"
#include "level/runtime/LevelGoals.h"
#include "screens/level/ExitLevelPopup.h"
#include "screens/level/LevelGoalsPopup.h"
#include "screens/level/OutOfMovesPopup.h"
#include "screens/level/PauseButton.h"
#include "screens/level/PausePopup.h"

namespace
{

using VurOzaCore::LevelType;
using VurOzaCore::LoadCoreLevel;
using VurOzaCore::VurOzaLevel;

/// A saga level loaded through the flow, with the HUD its content builds.
class PauseFlowTest : public VurOzaCore::test::FlowFixture
{
protected:
    /// The level running with the goals popup gone.
    VurOzaLevel* StartRunning()
    {
        Load(LoadCoreLevel::Create(1, "", LevelType::Saga));
        // The result of Load is dropped because the wait looks the level up itself.
        return WaitRunning();
    }
    // Steps up to 900 frames and gives null if the level never gets going, so callers must check.
    // The level is fetched anew on every pass, since a reload can put another one in its place.
    VurOzaLevel* WaitRunning()
    {
        for (int frame = 0; frame < 900; ++frame)
        {
            VurOzaLevel* level = manager->VurOzaLevelInstance();
            if (level != nullptr && level->IsLevelRunning() && Vantu::UI::PopupHost::VisiblePopupCount() == 0)
            {
                return level;
            }
            Frames(1);
        }
        return nullptr;
    }
    void Back()
    {
        engine::InputServer::PressBack(*m_runtime);
        Frames(30);
    }
    PauseButton* Button() const { return m_runtime->FindObjectOfType<PauseButton>(); }
};

TEST_F(PauseFlowTest, TheLevelContentPlacesThePauseButtonAndItsPressOpensThePause)
{
    VurOzaLevel* level = StartRunning();
    ASSERT_NE(level, nullptr);
    PauseButton* button = Button();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(level->pauseButton.Get(), button);
    // Goes through the UI button's click event, so the wiring to the pause is tested along with
    // the handler.
    button->GetGameObject().GetComponent<engine::Button>()->OnClick().Invoke();
    Frames(30);
    EXPECT_NE(Open<PausePopup>(), nullptr);
}

TEST_F(PauseFlowTest, TheBackKeyOpensThePauseAndASecondPressClosesItWithoutOpeningItAgain)
{
    ASSERT_NE(StartRunning(), nullptr);
    Back();
    ASSERT_NE(Open<PausePopup>(), nullptr);
    Back();
    EXPECT_EQ(Open<PausePopup>(), nullptr);
    // The popup must use up the second press. If the level saw it as well, the pause would open
    // again and the count would not be zero.
    EXPECT_EQ(Vantu::UI::PopupHost::VisiblePopupCount(), 0);
}

TEST_F(PauseFlowTest, LeavingThroughThePauseEndsTheLevelAndKeepsTheLifeItCost)
{
    ASSERT_NE(StartRunning(), nullptr);
    // Read while the level runs, so whatever the start cost is already taken; leaving must neither
    // give it back nor take another life.
    const int livesInLevel = lives->GetLives(false);
    Back();
    PressOn<PausePopup>([](PausePopup& popup) { popup.ExitLevel(); });
    PressOn<ExitLevelPopup>([](ExitLevelPopup& popup) { popup.ButtonClicked(); });
    // Looks at the very last event, so the summary has to be the final thing sent on the way out.
    EXPECT_EQ(AnalyticsManager::Instance()->SentEvents().back().parameters.at("exit_screen"), "pause_map");
    EXPECT_EQ(lives->GetLives(false), livesInLevel);
}

TEST_F(PauseFlowTest, NoPauseWithoutMovesLeft)
{
    VurOzaLevel* level = StartRunning();
    ASSERT_NE(level, nullptr);
    // Sets the counter directly, without the out-of-moves stop, so that the refusal comes from the
    // pause button's own handling.
    level->GetLevelGoals()->Progress()->SetMovesAmount(0);
    Button()->OnClick();
    Frames(30);
    EXPECT_EQ(Open<PausePopup>(), nullptr);
}

TEST_F(PauseFlowTest, TheOutOfMovesStopWaitsForThePauseToClose)
{
    VurOzaLevel* level = StartRunning();
    ASSERT_NE(level, nullptr);
    Back();
    ASSERT_NE(Open<PausePopup>(), nullptr);
    // The stop arrives while the pause is open. It must be held back, not lost: nothing shows for
    // 30 frames, and the popup appears once the pause has closed.
    level->OutOfMoves(false);
    Frames(30);
    EXPECT_EQ(Open<OutOfMovesPopup>(), nullptr);
    Back();
    Frames(30);
    EXPECT_NE(Open<OutOfMovesPopup>(), nullptr);
}

TEST_F(PauseFlowTest, TheSkipButtonShowsDuringTheCameraPreviewAndSkippingItOpensNoGoalsPopup)
{
    // Level 9's camera shows its three waypoints before play.
    VurOzaLevel* level = Load(LoadCoreLevel::Create(9, "", LevelType::Saga));
    ASSERT_NE(level, nullptr);
    for (int frame = 0; frame < 600 && Vantu::UI::PopupHost::VisiblePopupCount() > 0; ++frame)
    {
        Frames(1);
    }
    // Confirms the starting point: popups are gone but the camera is still travelling. Without
    // this the skip below could pass on a level that had started by itself.
    ASSERT_FALSE(level->IsLevelRunning());
    ASSERT_FALSE(level->GetLevelCamera()->PrelevelScrollComplete());
    engine::GameObject* skip = level->m_skipLevelTransitionsButton.Get();
    ASSERT_NE(skip, nullptr);
    EXPECT_TRUE(skip->ActiveInHierarchy());
    skip->GetComponent<engine::Button>()->OnClick().Invoke();
    for (int frame = 0; frame < 60 && !level->IsLevelRunning(); ++frame)
    {
        Frames(1);
    }
    EXPECT_TRUE(level->IsLevelRunning());
    EXPECT_FALSE(skip->ActiveInHierarchy());
    EXPECT_EQ(Open<LevelGoalsPopup>(), nullptr);
}

TEST_F(PauseFlowTest, TheStartReportsTheLevelAndItsLoadTime)
{
    ASSERT_NE(StartRunning(), nullptr);
    const AnalyticsManager::SentEvent* start = nullptr;
    for (const AnalyticsManager::SentEvent& event : AnalyticsManager::Instance()->SentEvents())
    {
        start = event.name == "level_start" ? &event : start;
    }
    ASSERT_NE(start, nullptr);
    EXPECT_NE(start->parameters.at("level_name").find("Level001"), std::string::npos);
    const std::string& loadTime = start->parameters.at("load_time");
    // The shortest time with three decimals, such as "0.250", has five characters; the check also
    // keeps the index below in range.
    ASSERT_GE(loadTime.size(), 5u);
    EXPECT_EQ(loadTime[loadTime.size() - 4], '.'); // seconds with three decimals
    EXPECT_GE(std::stod(loadTime), 0.0);
}

TEST_F(PauseFlowTest, ReloadingLoadsTheSameLevelAgain)
{
    VurOzaLevel* level = StartRunning();
    ASSERT_NE(level, nullptr);
    // A copy, because the level object may not survive the reload.
    const std::string path = level->LastLoadedLevelPath();
    level->ReloadLevel();
    // Lets the clouds cover the screen first; otherwise the wait could return at once with the old
    // level, which is still running.
    Frames(CLOUD_FRAMES);
    VurOzaLevel* reloaded = WaitRunning();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->LastLoadedLevelPath(), path);
}

} // namespace
