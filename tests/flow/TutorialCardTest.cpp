/*
 * Loads built-in levels through the game flow and checks that a tutorial card holds back play
 * until it is closed, that a level without one starts by itself, and that the progress facade
 * agrees with the inventory. Time passes only when a test runs frames, so the waits are frame
 * loops with a limit. WaitCard finds the card, and ExpectCard builds on it for the whole sequence
 * of load, wait, close and play.
 */
#include <gtest/gtest.h>

#include "flow/CoreProgress.h"
#include "flow/FlowFixture.h"
#include "level/runtime/LevelGoals.h"
#include "meta/Inventory.h"
#include "screens/popups/TutorialPopup.h"

namespace
{

using VurOzaCore::LevelType;
using VurOzaCore::LoadCoreLevel;
using VurOzaCore::VurOzaLevel;

/// Built-in levels loaded through the flow: the ones whose goals name a tutorial show its card
/// before play.
class TutorialCardTest : public VurOzaCore::test::FlowFixture
{
protected:
    /// Runs frames until the card is up and idle (at most 15 s); null when it never comes.
    TutorialPopup* WaitCard()
    {
        // The limit of 900 frames for 15 s means 60 frames a second. The popup is looked up anew
        // in each round, because it may open late and needs time to become idle.
        for (int frame = 0; frame < 900; ++frame)
        {
            TutorialPopup* card = Open<TutorialPopup>();
            if (card != nullptr && card->GetState() == Vantu::UI::Popup::State::Idle)
            {
                return card;
            }
            Frames(1);
        }
        return nullptr;
    }

    // The ASSERT macros leave only this helper, not the calling test, so a test should have
    // nothing after the call that relies on its success.
    void ExpectCard(int number, const char* key)
    {
        VurOzaLevel* level = Load(LoadCoreLevel::Create(number, "", LevelType::Saga));
        ASSERT_NE(level, nullptr);
        TutorialPopup* card = WaitCard();
        ASSERT_NE(card, nullptr);
        ASSERT_NE(card->m_text.Get(), nullptr);
        EXPECT_EQ(card->m_text->GetKey(), key);
        // One second of frames gives the level the chance to start wrongly behind the open card.
        Frames(60);
        EXPECT_FALSE(level->IsLevelRunning()) << "play waits for the card";
        card->Close();
        Frames(2);
        EXPECT_TRUE(level->IsLevelRunning());
    }
};

TEST_F(TutorialCardTest, TheRockLevelShowsTheRockCardAndPlayWaitsUntilItIsClosed)
{
    ExpectCard(13, "Tutorial/Rock");
}

TEST_F(TutorialCardTest, TheChainedBallsLevelShowsItsCard)
{
    ExpectCard(26, "Tutorial/ChainedBalls");
}

TEST_F(TutorialCardTest, ALevelWithoutATutorialNeverShowsACard)
{
    VurOzaLevel* level = Load(LoadCoreLevel::Create(1, "", LevelType::Saga));
    ASSERT_NE(level, nullptr);
    // Ends as soon as play starts, so the card is looked for in the time before play, where it
    // would appear.
    for (int frame = 0; frame < 900 && !level->IsLevelRunning(); ++frame)
    {
        EXPECT_EQ(Open<TutorialPopup>(), nullptr);
        Frames(1);
    }
    EXPECT_TRUE(level->IsLevelRunning());
}

TEST_F(TutorialCardTest, TheProgressFacadeReadsTheInventoryWithItsPrefix)
{
    ASSERT_NE(manager->coreProgress, nullptr);
    VurOzaCore::CoreProgress& progress = *manager->coreProgress;
    EXPECT_EQ(progress.Prefix(), "Core");
    EXPECT_EQ(progress.CurrentLevelNumber(), inventory->GetCurrentLevel());
    // The number written through the facade must show up in both of its getters and in the
    // inventory itself.
    progress.SetCurrentLevelNumber(12);
    EXPECT_EQ(progress.CurrentLevelNumber(), 12);
    EXPECT_EQ(progress.CurrentSagaLevel(), 12);
    EXPECT_EQ(inventory->GetCurrentLevel(), 12);
    // Zero tells the two getters apart: the level number is raised to 1, while the saga level
    // stays at 0.
    progress.SetCurrentLevelNumber(0);
    EXPECT_EQ(progress.CurrentLevelNumber(), 1) << "never below the first level";
    EXPECT_EQ(progress.CurrentSagaLevel(), 0);
    progress.SetInt("Stars", 3);
    EXPECT_EQ(progress.GetInt("Stars", 0), 3);
    // A key that was not set gives back the caller's default, here 7.
    EXPECT_EQ(progress.GetInt("Missing", 7), 7);
}

} // namespace
