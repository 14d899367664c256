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
        VurOzaLevel* level = Load(LoadCoreLevel::Create(1, "", LevelType::Saga));
        for (int frame = 0; frame < 900 && level != nullptr &&
                            (!level->IsLevelRunning() || Vantu::UI::PopupHost::VisiblePopupCount() > 0);
             ++frame)
        {
            Frames(1);
        }
        return level != nullptr && level->IsLevelRunning() ? level : nullptr;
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
    EXPECT_EQ(Vantu::UI::PopupHost::VisiblePopupCount(), 0);
}

TEST_F(PauseFlowTest, LeavingThroughThePauseEndsTheLevelAndKeepsTheLifeItCost)
{
    ASSERT_NE(StartRunning(), nullptr);
    const int livesInLevel = lives->GetLives(false);
    Back();
    PressOn<PausePopup>([](PausePopup& popup) { popup.ExitLevel(); });
    PressOn<ExitLevelPopup>([](ExitLevelPopup& popup) { popup.ButtonClicked(); });
    EXPECT_EQ(AnalyticsManager::Instance()->SentEvents().back().parameters.at("exit_screen"), "pause_map");
    EXPECT_EQ(lives->GetLives(false), livesInLevel);
}

TEST_F(PauseFlowTest, NoPauseWithoutMovesLeft)
{
    VurOzaLevel* level = StartRunning();
    ASSERT_NE(level, nullptr);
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

} // namespace
