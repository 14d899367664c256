/*
 * Installs the debug tools into an engine runtime without the rest of the game and drives them
 * with key presses and logged errors. Each test calls Install first, which loads the
 * configuration, installs the tools and runs one frame; the checks then read the console's and the
 * frame rate label's own widgets.
 */
#include <gtest/gtest.h>

#include "DebugToolsInstaller.h"
#include "debug/ConsoleLog.h"
#include "debug/ConsoleUI.h"
#include "debug/FPSCounter.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputServer.h"
#include "engine/ui/Text.h"
#include "framework/kernel/BuildConfig.h"
#include "support/GameLogCapture.h"

namespace
{

class DebugToolsTest : public ::testing::Test
{
protected:
    void Install(bool cheats)
    {
        // The configuration has to be in place before the install, because the cheats switch in it
        // decides whether there are any tools at all.
        Vantu::BuildConfig::Load(*Vantu::BuildConfig::GameConfig::Parse(cheats ? R"({"cheats": true})" : "{}"));
        glimmer::InstallDebugTools(m_runtime, glimmer::GameOptions{});
        m_runtime.RunFrames(1, 0.1f);
    }
    Vantu::ConsoleUI* Ui() { return m_runtime.FindObjectOfType<Vantu::ConsoleUI>(true); }

    engine::Runtime m_runtime{engine::RuntimeOptions{}};
    support::GameLogCapture m_log;
};

TEST_F(DebugToolsTest, F1OpensTheConsoleOverTheGameWithTheNewestLinesAndClosesIt)
{
    Install(true);
    Vantu::ConsoleUI* ui = Ui();
    ASSERT_NE(ui, nullptr);
    engine::GameObject* panel = ui->m_panel.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(ui->m_buttonText->GetText(), "L");

    engine::Log::Error("the <b>bold</b> failure");
    m_runtime.RunFrames(1, 0.1f);
    // Green at 0 marks an error nobody has looked at yet; opening the console below brings it back
    // to 1.
    EXPECT_EQ(ui->m_buttonImage->GetColor().g, 0.0f) << "an unseen error";

    engine::InputServer::PressKey(m_runtime, engine::KeyCode::F1);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(ui->m_buttonText->GetText(), "X");
    // The tags come back unchanged, so markup in a logged message is listed as plain characters.
    EXPECT_NE(ui->m_listText->GetText().find("the <b>bold</b> failure\n"), std::string::npos);
    EXPECT_EQ(ui->m_buttonImage->GetColor().g, 1.0f);

    engine::InputServer::PressKey(m_runtime, engine::KeyCode::F1);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(ui->m_buttonText->GetText(), "L");
}

TEST_F(DebugToolsTest, TheFrameRateShowsUntilDHidesItOnTheSecondPress)
{
    Install(true);
    Vantu::FPSCounter* counter = m_runtime.FindObjectOfType<Vantu::FPSCounter>();
    ASSERT_NE(counter, nullptr);
    ASSERT_TRUE(counter->fpsLabel);
    const engine::Text& fps = *counter->fpsLabel;
    EXPECT_EQ(fps.GetText().rfind("FPS ", 0), 0u);
    engine::InputServer::PressKey(m_runtime, engine::KeyCode::D);
    // The first press leaves the label on; only the second one turns it off.
    EXPECT_TRUE(fps.IsEnabled());
    engine::InputServer::PressKey(m_runtime, engine::KeyCode::D);
    EXPECT_FALSE(fps.IsEnabled());
}

TEST_F(DebugToolsTest, WithoutTheCheatSwitchNothingIsInstalled)
{
    Install(false);
    EXPECT_EQ(Ui(), nullptr);
    EXPECT_EQ(Vantu::ConsoleLog::Instance(), nullptr);
}

} // namespace
