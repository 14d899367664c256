#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "content/Content.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputServer.h"
#include "engine/render/RenderServer.h"
#include "engine/render/SdlSurfaceBackend.h"
#include "engine/render/SdlWindowBackend.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/popups/PopupHost.h"
#include "level/runtime/LevelGoals.h"
#include "level/runtime/VurOzaLevel.h"
#include "meta/LifeManager.h"
#include "screens/hud/PowerUpButton.h"
#include "screens/level/OutOfLivesPopup.h"
#include "screens/level/OutOfMovesPopup.h"
#include "screens/level/OutOfPowerupsPopup.h"
#include "screens/main_road/LandingScreen.h"
#include "support/StandInFolders.h"
#include "support/TempFolder.h"

namespace
{

using Vantu::UI::PopupHost;
using VurOzaCore::PowerUpButton;
using VurOzaCore::VurOzaLevel;

constexpr float FRAME = 1.0f / 60.0f;

/// The whole game on a fresh user folder, in a window when a display is there (else drawn
/// off-screen), driven only by input events: taps at the controls' places and the back key.
class WindowPlayTest : public ::testing::Test
{
protected:
    void Boot()
    {
        engine::RuntimeOptions options;
        options.dataPath = GLIMMER_DATA_DIR;
        options.persistentDataPath = m_user.Path().string();
        options.headless = true;
        options.seed = 5;
        m_runtime.reset();
        m_runtime = std::make_unique<engine::Runtime>(options);
        const char* display = std::getenv("DISPLAY");
        std::unique_ptr<engine::RenderBackend> backend;
        if (display != nullptr && *display != '\0')
        {
            backend = engine::SdlWindowBackend::Create("glimmerpop test", 540, 960);
        }
        m_runtime->GetServer<engine::RenderServer>().SetBackend(backend ? std::move(backend)
                                                                        : engine::SdlSurfaceBackend::Create(540, 960));
        RegisterGameContent(*m_runtime);
        m_runtime->GetSceneManager().LoadScene(0);
    }

    bool RunUntil(const std::function<bool()>& done, float seconds = 60.0f)
    {
        return m_runtime->RunUntil(done, seconds, FRAME);
    }

    VurOzaLevel* Level() { return m_runtime->FindObjectOfType<VurOzaLevel>(); }

    /// The level at play: its goals popup gone, nothing covering it.
    bool Playing()
    {
        VurOzaLevel* level = Level();
        return level != nullptr && level->IsLevelRunning() && level->GetLevelGoalsPopup() == nullptr &&
               PopupHost::Empty();
    }

    /// A tap at the centre of a screen-space control, as a finger would.
    void Tap(const engine::GameObject& control)
    {
        const auto* rect = control.GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        const std::array<engine::Vector3, 4> corners = rect->GetWorldCorners();
        engine::InputServer::Tap(*m_runtime,
                                 {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f});
    }

    int MovesLeft() { return Level()->GetLevelGoals()->Progress()->MovesLeft(); }

    support::TempFolder m_user;
    support::StandInFolders m_standIn{GLIMMER_DATA_DIR, m_user.Path()};
    std::unique_ptr<engine::Runtime> m_runtime;
};

TEST_F(WindowPlayTest, APowerUpPlusWithoutStockThenClosingItsPopupLeavesTheLevelPlayingWithItsMoves)
{
    Boot();
    ASSERT_TRUE(RunUntil([this] { return Playing(); }));
    // A button without stock shows its "+".
    engine::GameObject* plus = nullptr;
    for (PowerUpButton* button : m_runtime->FindObjectsOfType<PowerUpButton>())
    {
        if (engine::GameObject* icon = button->purchaseIcon.Get(); plus == nullptr && icon && icon->ActiveInHierarchy())
        {
            plus = icon;
        }
    }
    ASSERT_NE(plus, nullptr);
    const int moves = MovesLeft();

    Tap(*plus);
    ASSERT_TRUE(PopupHost::IsOpen<OutOfPowerupsPopup>());
    // Long enough for every deadlock check the level would run behind it.
    m_runtime->RunFor(10.0f * VurOzaLevel::DEADLOCK_CHECK_INTERVAL, FRAME);
    EXPECT_FALSE(PopupHost::IsOpen<OutOfMovesPopup>());
    engine::InputServer::PressBack(*m_runtime);
    ASSERT_TRUE(RunUntil([] { return PopupHost::Empty(); }, 3.0f));
    m_runtime->RunFor(10.0f * VurOzaLevel::DEADLOCK_CHECK_INTERVAL, FRAME);

    EXPECT_TRUE(Level()->IsLevelRunning());
    EXPECT_EQ(MovesLeft(), moves);
    EXPECT_TRUE(PopupHost::Empty());
}

TEST_F(WindowPlayTest, ALevelOnePlayerOutOfLivesReachesTheMap)
{
    Boot();
    ASSERT_TRUE(RunUntil([this] { return Playing(); }));
    auto* lives = m_runtime->GetAssets().Find<TamselMeta::LifeManager>("LifeManager");
    while (lives->GetLives(false) > 0)
    {
        lives->ConsumeLife();
    }
    m_runtime->RunFrames(5, FRAME);

    // The next start of the game: the splash leads a level-1 player to the level, which takes a life.
    Boot();
    ASSERT_TRUE(RunUntil([] { return PopupHost::HasInstance() && PopupHost::IsOpen<OutOfLivesPopup>(); }));
    m_runtime->RunFor(1.0f, FRAME);
    engine::InputServer::PressBack(*m_runtime);
    EXPECT_TRUE(RunUntil([this] { return m_runtime->FindObjectOfType<LandingScreen>() != nullptr; }));
    EXPECT_EQ(Level(), nullptr);
}

} // namespace
