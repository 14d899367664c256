/*
 * Plays built-in levels in a headless runtime and checks what the power-up buttons do to the
 * board, the stock, the popups, the coins and the analytics events. A test passes a coroutine to
 * Play, which starts the game and hands the coroutine to Drive; Drive waits for a playable board,
 * runs it and quits the application. In between, the lookup helpers turn balls and buttons into
 * screen points, and Tap feeds those points to the input server over several frames. The helpers
 * reach the game through m_runtime, so they work only after Play's last installer has set it, and
 * m_level has to be set before Play.
 */
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "FlowLevelStart.h"
#include "GameHarness.h"
#include "backend/AnalyticsManager.h"
#include "board/balls/MatchManager.h"
#include "board/balls/Matchable.h"
#include "board/balls/SpawnableSpawner.h"
#include "board/boosters/PowerUpManager.h"
#include "board/objects/Lock.h"
#include "content/Content.h"
#include "engine/audio/AudioMiddleware.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputServer.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIServer.h"
#include "framework/ui/popups/PopupHost.h"
#include "level/hud/HammerPopup.h"
#include "level/hud/PowerUp.h"
#include "level/hud/ShootingStarPopup.h"
#include "level/runtime/LevelGoals.h"
#include "level/runtime/VurOzaLevel.h"
#include "meta/Inventory.h"
#include "screens/hud/PowerUpButton.h"
#include "screens/hud/PowerUpTapArea.h"
#include "screens/level/OutOfCoinsPopup.h"
#include "screens/level/OutOfPowerupsPopup.h"
#include "screens/shop/ShopPopup.h"
#include "screens/widgets/ResourceBar.h"
#include "support/GameLogCapture.h"

namespace
{

namespace fs = std::filesystem;
using TamselMeta::Inventory;
using TamselMeta::PowerUpItemID;
using Vantu::UI::PopupHost;
using VurOzaCore::PowerUpButton;
using VurOzaCore::PowerUpType;
using VurOzaCore::VurOzaLevel;

// Upper bound for a run whose script never gets to its end. Drive quits as soon as the script is
// done, so a passing test does not use it up; a board that never settles ends here with m_finished
// still false, and Play reports it.
constexpr double RUN_SECONDS = 120.0;

/// A built-in level (1 unless a test sets m_level first) played through the game's own start-up in a headless runtime;
/// a script drives the power-up controls with queued pointer events once the board has settled.
class PowerUpRunTest : public ::testing::Test
{
public:
    using Script = std::function<engine::Routine(PowerUpRunTest&)>;

    ~PowerUpRunTest() override
    {
        // The overload with an error code is used because a destructor is noexcept by default: a
        // failed removal that threw here would end the whole test program.
        std::error_code error;
        fs::remove_all(m_user, error);
    }

    // Blocks until the run is over, so the expectations inside the script have all been evaluated
    // when it returns. The final check on m_finished catches a script that was never started or
    // was cut off halfway, which would otherwise pass without having tested anything.
    void Play(Script script)
    {
        glimmer::GameOptions options;
        options.headless = true;
        options.dataDir = GLIMMER_DATA_DIR;
        options.userDataDir = m_user.string();
        options.seed = 3;
        options.level = m_level;
        options.seconds = RUN_SECONDS;
        glimmer::GameHarness harness(options);
        harness.AddInstaller(
            [](engine::Runtime& runtime, const glimmer::GameOptions&) { RegisterGameContent(runtime); });
        harness.AddInstaller(glimmer::StartLevelThroughFlow);
        // Installed last, after the content and the level start. The coroutine may begin before a
        // level exists, which is why Drive polls for one. The lambda holds its own copy of the
        // script and passes another to Drive.
        harness.AddInstaller([this, script](engine::Runtime& runtime, const glimmer::GameOptions&) {
            m_runtime = &runtime;
            runtime.StartCoroutine(Drive(script));
        });
        harness.Run();
        EXPECT_TRUE(m_finished) << "the script did not run to its end";
    }

    // Takes the script by value so that the coroutine frame keeps the callable alive across every
    // suspension.
    engine::Routine Drive(Script script)
    {
        // The order of the conditions matters. Level() is tested for null before it is used, the
        // inventory is looked up before Items() dereferences it, and the search for a ball, which
        // needs the level's spawner, comes last. While an earlier condition holds, the later ones
        // are not evaluated in that frame.
        while (!Level() || !Level()->IsLevelRunning() || !Level()->CanMakeMove() || !Level()->IsLevelStable() ||
               !m_runtime->GetAssets().Find<Inventory>("Inventory") || !Items().IsInit() || !BallInView())
        {
            co_await engine::NextFrame{};
        }
        co_await script(*this);
        // Reached also when a script leaves early by co_return, so such a script must have
        // recorded its own failure with an EXPECT first.
        m_finished = true;
        m_runtime->GetApplication().Quit();
    }

    bool BallInView() const
    {
        // Only the point matters here; the ball found is dropped. A negative x is the helpers'
        // sign for "none", as real screen points start at 0.
        engine::Ref<VurOzaCore::Matchable> ball;
        return BallOnScreen(ball).x >= 0.0f;
    }
    VurOzaLevel* Level() const { return m_runtime->FindObjectOfType<VurOzaLevel>(); }
    // Dereferences without a check, which holds in a script because Drive has already waited for
    // the asset.
    Inventory& Items() const { return *m_runtime->GetAssets().Find<Inventory>("Inventory"); }
    // Finds the button by its power-up's type, skipping entries of other classes and buttons
    // without a power-up. It throws when there is no match, since a reference cannot say "none".
    PowerUpButton& Button(PowerUpType type) const
    {
        for (const auto& entry : Level()->PowerUps()->powerUps)
        {
            auto* button = dynamic_cast<PowerUpButton*>(entry.Get());
            if (button && button->powerUp && button->powerUp->GetPowerUpType() == type)
            {
                return *button;
            }
        }
        throw std::logic_error("no such power-up button");
    }
    // The cast relies on PowerUpType and PowerUpItemID numbering the same power-up alike; a change
    // to one enum has to be made in the other.
    int Stock(PowerUpType type) const { return Items().GetPowerUpCount(static_cast<PowerUpItemID>(type)); }
    // Counts by each button's own active flag. The tests expect 4 with nothing selected and 1
    // during a selection, when the other buttons are hidden. Unlike Button, it requires every
    // entry to be a PowerUpButton.
    int ShownButtons() const
    {
        int shown = 0;
        for (const auto& entry : Level()->PowerUps()->powerUps)
        {
            shown += dynamic_cast<PowerUpButton*>(entry.Get())->GetGameObject().ActiveSelf() ? 1 : 0;
        }
        return shown;
    }
    /// A ball on the screen that a tap reaches (of those wanted), and its screen point; (-1, -1) when
    /// none is.
    engine::Vector2 BallOnScreen(engine::Ref<VurOzaCore::Matchable>& ball,
                                 const std::function<bool(const VurOzaCore::Matchable&)>& wanted = {}) const
    {
        // The first suitable ball in the spawner's order wins. When none is found, the caller's
        // ball is left as it was, so a fresh reference stays null and can be tested instead of the
        // point.
        for (const engine::Ref<VurOzaCore::Spawnable>& spawnable : Level()->Spawner()->Spawnables())
        {
            auto* candidate = dynamic_cast<VurOzaCore::Matchable*>(spawnable.Get());
            if (candidate && (!wanted || wanted(*candidate)))
            {
                if (const engine::Vector2 point = TapPoint(*candidate); point.x >= 0.0f)
                {
                    ball = candidate;
                    return point;
                }
            }
        }
        return {-1.0f, -1.0f};
    }
    /// The screen point of an unchained ball on the screen under no UI but the tap area (not the
    /// buttons, not the goal row); (-1, -1) otherwise.
    engine::Vector2 TapPoint(const VurOzaCore::Matchable& ball) const
    {
        const engine::Camera* camera = engine::Camera::GetMain(*m_runtime);
        const engine::Vector3 screen = camera->WorldToScreenPoint(ball.GetTransform().GetPosition());
        // On the screen is inside the board camera's part of it, between the HUD's bands.
        if (!ball.Chained() && camera->GetPixelRect().Contains({screen.x, screen.y}) && UnderNoUI(screen))
        {
            return {screen.x, screen.y};
        }
        return {-1.0f, -1.0f};
    }
    /// A tap-reachable ball of a group of two or more that does not hold avoid, and its screen point;
    /// (-1, -1) when there is none.
    engine::Vector2 GroupOnScreen(const VurOzaCore::Matchable* avoid,
                                  std::vector<engine::Ref<VurOzaCore::Matchable>>& group) const
    {
        // Passing null for avoid excludes no group. Otherwise the entire group around that ball is
        // skipped, not just the ball, so that popping it cannot change the group returned.
        for (const std::vector<VurOzaCore::Matchable*>& balls : Level()->matchManager->FindAllGroups(true))
        {
            if (balls.size() < 2 || std::find(balls.begin(), balls.end(), avoid) != balls.end())
            {
                continue;
            }
            for (const VurOzaCore::Matchable* ball : balls)
            {
                if (const engine::Vector2 point = TapPoint(*ball); point.x >= 0.0f)
                {
                    // Hands out the full group, not only the ball to tap, so that a test can later
                    // check whether each member is still there.
                    group.assign(balls.begin(), balls.end());
                    return point;
                }
            }
        }
        return {-1.0f, -1.0f};
    }
    int MovesLeft() const { return Level()->GetLevelGoals()->Progress()->MovesLeft(); }
    // Walks everything the UI raycast hits at the point. A hit on the tap area alone gives true,
    // as does no hit at all; the tap area together with a button's graphic gives false.
    bool UnderNoUI(engine::Vector3 screen) const
    {
        for (const engine::Graphic* graphic : m_runtime->GetServer<engine::UIServer>().RaycastAll({screen.x, screen.y}))
        {
            if (!graphic->GetComponent<VurOzaCore::PowerUpTapArea>())
            {
                return false;
            }
        }
        return true;
    }
    // Uses the transform's position as pixels, without the camera conversion TapPoint makes for
    // balls, so it depends on the buttons being laid out in screen coordinates.
    engine::Vector2 OnScreen(const PowerUpButton& button) const
    {
        const engine::Vector3 point = button.GetTransform().GetPosition();
        return {point.x, point.y};
    }
    // Press and release are queued a frame apart so that they arrive as separate steps, and two
    // more frames pass before the caller looks at the result. A tap therefore takes three frames.
    engine::Routine Tap(engine::Vector2 point, int finger = 0)
    {
        engine::InputServer& input = m_runtime->GetServer<engine::InputServer>();
        input.QueuePointerDown(point, finger);
        co_await engine::NextFrame{};
        input.QueuePointerUp(point, finger);
        co_await engine::NextFrame{};
        co_await engine::NextFrame{};
    }
    engine::Routine Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            co_await engine::NextFrame{};
        }
    }
    float LowPass() const
    {
        return m_runtime->GetServer<engine::AudioMiddleware>().GetParameter(PowerUpButton::LOW_PASS_EVENT,
                                                                            PowerUpButton::LOW_PASS_PARAMETER);
    }

    // The process id keeps parallel test programs apart, and the counter keeps fixtures within one
    // program apart: in process 500 the third fixture gets a name ending in 500-2. No test
    // therefore inherits another's save.
    fs::path m_user = fs::temp_directory_path() / fmt::format("glimmerpop-powerups-{}-{}", ::getpid(), s_runs++);
    engine::Runtime* m_runtime = nullptr;
    int m_level = 1;
    bool m_finished = false;
    static inline int s_runs = 0;
};

// Follows one hammer from selection to an empty stock: the first tap selects, the tap on the ball
// spends it and opens the popup, and the ball goes later, during the run. With nothing left, the
// same button opens the offer instead of selecting.
TEST_F(PowerUpRunTest, AHammerOnABallPlaysThePopupPopsItAtTheHitAndUsesTheLastOne)
{
    Play([](PowerUpRunTest& t) -> engine::Routine {
        PowerUpButton& hammer = t.Button(PowerUpType::Hammer);
        EXPECT_EQ(t.Stock(PowerUpType::Hammer), 1);
        co_await t.Tap(t.OnScreen(hammer));
        EXPECT_EQ(hammer.CurrentState(), PowerUpButton::State::TappingMode);
        EXPECT_EQ(t.ShownButtons(), 1);
        EXPECT_FLOAT_EQ(t.LowPass(), 1.0f);
        engine::Ref<VurOzaCore::Matchable> ball;
        const engine::Vector2 point = t.BallOnScreen(ball);
        EXPECT_TRUE(ball);
        // ASSERT macros expand to a plain return, which a coroutine may not contain, so scripts
        // record the failure with EXPECT and leave by co_return.
        if (!ball)
        {
            co_return;
        }
        // Remembered to tell this ball from a later use of the same object: if the object is
        // active again but its count has changed, the checks below treat the old ball as gone.
        const unsigned life = ball->UseCount();
        co_await t.Tap(point);
        EXPECT_TRUE(PopupHost::IsOpen<VurOzaCore::HammerPopup>());
        EXPECT_EQ(t.Stock(PowerUpType::Hammer), 0) << "spent at activation";
        EXPECT_TRUE(ball && ball->GetGameObject().ActiveInHierarchy() && ball->UseCount() == life)
            << "the ball waits for the hit";
        // Waits for at most 300 frames. A power-up that never finishes then fails the expectations
        // below instead of holding the script until the run's time is up.
        for (int i = 0; i < 300 && t.Level()->PowerUps()->HasActivePowerUps(); ++i)
        {
            co_await engine::NextFrame{};
        }
        EXPECT_FALSE(ball && ball->GetGameObject().ActiveInHierarchy() && ball->UseCount() == life);
        EXPECT_EQ(t.ShownButtons(), 4);
        EXPECT_FLOAT_EQ(t.LowPass(), 0.0f);
        EXPECT_TRUE(hammer.purchaseIcon->ActiveSelf());
        co_await t.Frames(60);
        co_await t.Tap(t.OnScreen(hammer));
        EXPECT_TRUE(PopupHost::IsOpen<OutOfPowerupsPopup>());
        EXPECT_EQ(hammer.CurrentState(), PowerUpButton::State::Idle);
    });
}

TEST_F(PowerUpRunTest, TappingTheSelectedButtonAgainCancelsAndASecondFingerIsIgnored)
{
    Play([](PowerUpRunTest& t) -> engine::Routine {
        PowerUpButton& star = t.Button(PowerUpType::CherryBomb);
        co_await t.Tap(t.OnScreen(star));
        co_await t.Tap(t.OnScreen(star));
        EXPECT_EQ(star.CurrentState(), PowerUpButton::State::Idle);
        EXPECT_EQ(t.ShownButtons(), 4);
        EXPECT_FLOAT_EQ(t.LowPass(), 0.0f);
        EXPECT_EQ(t.Stock(PowerUpType::CherryBomb), 1);
        EXPECT_FALSE(PopupHost::IsOpen<VurOzaCore::ShootingStarPopup>());

        co_await t.Tap(t.OnScreen(star));
        engine::Ref<VurOzaCore::Matchable> ball;
        const engine::Vector2 point = t.BallOnScreen(ball);
        engine::InputServer& input = t.m_runtime->GetServer<engine::InputServer>();
        // The press is queued by hand because Tap would also release it. Finger 0 stays down on
        // the ball while finger 1 makes a complete tap 40 pixels beside it; only the release of
        // finger 0 may activate the power-up.
        input.QueuePointerDown(point, 0);
        co_await engine::NextFrame{};
        co_await t.Tap({point.x + 40.0f, point.y}, 1);
        EXPECT_FALSE(t.Level()->PowerUps()->HasActivePowerUps()) << "the second finger is ignored";
        input.QueuePointerUp(point, 0);
        co_await t.Frames(2);
        EXPECT_TRUE(t.Level()->PowerUps()->HasActivePowerUps());
        EXPECT_EQ(t.Stock(PowerUpType::CherryBomb), 0);
    });
}

// Goes through three cases in one run, each building on the stock and coins the last one left: a
// product that does not exist, a purchase the coins cover, and one they do not, which leads
// through the shop back to the offer.
TEST_F(PowerUpRunTest, BuyingAPackWithAndWithoutEnoughCoins)
{
    Play([](PowerUpRunTest& t) -> engine::Routine {
        support::GameLogCapture log;
        PowerUpButton& colours = t.Button(PowerUpType::ColourRemoval);
        colours.productID = "PowerUpColourRemovalMissing";
        co_await t.Tap(t.OnScreen(colours));
        EXPECT_TRUE(log.Contains("[OpenMorePowerUpsPopup] Ingame product not found " + colours.productID,
                                 engine::LogType::Error));
        // Clears away whatever the failed offer left open, so that the next tap reaches the hammer
        // button.
        PopupHost::CloseAll(true, true);
        co_await t.Frames(5);

        PowerUpButton& hammer = t.Button(PowerUpType::Hammer);
        Inventory& items = t.Items();
        // Takes away the one hammer of a new player, 1 - 1 = 0, so that the tap opens the offer
        // rather than selecting.
        items.ApplyInventoryOperation(TamselMeta::ItemType::PowerUp, -1, "Hammer");
        // Drops events sent earlier in the run, so that the search below can only find those of
        // this purchase.
        AnalyticsManager::Instance()->ClearSentEvents();
        const int coins = items.GetCoins();
        co_await t.Tap(t.OnScreen(hammer));
        OutOfPowerupsPopup* offer = PopupHost::GetOpenedPopup<OutOfPowerupsPopup>(false);
        EXPECT_NE(offer, nullptr);
        // Falls back to 0 when no offer opened, so the script carries on to its other checks
        // instead of dereferencing null.
        const int price = offer ? offer->Product()->costAmount : 0;
        if (offer)
        {
            offer->BuyClicked();
        }
        co_await t.Frames(60);
        EXPECT_EQ(t.Stock(PowerUpType::Hammer), 3);
        EXPECT_EQ(items.GetCoins(), coins - price);
        EXPECT_EQ(hammer.amount->GetText(), "3");
        EXPECT_FALSE(hammer.purchaseIcon->ActiveSelf());
        bool currency = false;
        bool gain = false;
        // Other events may be among those sent, so each flag stays set once one event matches. The
        // name is compared first because at() throws on a missing key, and only events of that
        // name are expected to carry these parameters.
        for (const auto& event : AnalyticsManager::Instance()->SentEvents())
        {
            currency =
                currency || (event.name == "currency_use" && event.parameters.at("action") == "purchase_powerup" &&
                             event.parameters.at("action_sub1") == "level_powerup" &&
                             event.parameters.at("action_sub2") == "powerup_2");
            gain =
                gain || (event.name == "item_gain" && event.parameters.at("item_category") == "powerup" &&
                         event.parameters.at("action") == "purchase" && event.parameters.at("action_sub1") == "ingame");
        }
        EXPECT_TRUE(currency);
        EXPECT_TRUE(gain);

        items.ApplyInventoryOperation(TamselMeta::ItemType::PowerUp, -3, "Hammer");
        // Leaves exactly 10 coins whatever the balance was: with 1000 the change is -990. The case
        // depends on the pack costing more than that.
        items.ApplyInventoryOperation(TamselMeta::ItemType::Currency, -(items.GetCoins() - 10), "HardCoin");
        co_await t.Tap(t.OnScreen(hammer));
        offer = PopupHost::GetOpenedPopup<OutOfPowerupsPopup>(false);
        if (offer)
        {
            offer->BuyClicked();
        }
        co_await t.Frames(60);
        EXPECT_EQ(t.Stock(PowerUpType::Hammer), 0);
        OutOfCoinsPopup* short_ = PopupHost::GetOpenedPopup<OutOfCoinsPopup>(false);
        EXPECT_NE(short_, nullptr);
        if (short_)
        {
            short_->Button1Clicked();
        }
        co_await t.Frames(60);
        ShopPopup* shop = PopupHost::GetOpenedPopup<ShopPopup>(false);
        EXPECT_NE(shop, nullptr);
        EXPECT_TRUE(PopupHost::IsBannerOpen<ResourceBar>());
        if (shop)
        {
            EXPECT_EQ(shop->LandingScreen(), "level_powerup");
            // Added while the shop is open, so the balance goes from 10 to 510. The offer that
            // comes back must show the new amount, which the label check at the end would catch if
            // it kept the old one.
            items.ApplyInventoryOperation(TamselMeta::ItemType::Currency, 500, "HardCoin");
            shop->CloseClicked();
        }
        co_await t.Frames(60);
        offer = PopupHost::GetOpenedPopup<OutOfPowerupsPopup>(false);
        EXPECT_NE(offer, nullptr) << "closing the shop offers the pack again";
        EXPECT_FALSE(PopupHost::IsBannerOpen<ResourceBar>());
        const bool showsCoins = offer != nullptr && offer->coinBalance.label;
        EXPECT_TRUE(showsCoins);
        if (showsCoins)
        {
            EXPECT_EQ(offer->coinBalance.label->GetText(), std::to_string(items.GetCoins()));
        }
    });
}

// Sets the button's state against its looks: losing focus returns the state to Idle but leaves the
// other buttons hidden. The next tap goes by the state, so it selects, where a tap on a button
// still in TappingMode would cancel.
TEST_F(PowerUpRunTest, AFocusLossOnlyIdlesTheButtonSoTheNextTapSelectsAgain)
{
    Play([](PowerUpRunTest& t) -> engine::Routine {
        PowerUpButton& shuffle = t.Button(PowerUpType::Shuffle);
        co_await t.Tap(t.OnScreen(shuffle));
        t.m_runtime->GetApplication().SetFocused(false);
        t.m_runtime->GetApplication().SetFocused(true);
        EXPECT_EQ(shuffle.CurrentState(), PowerUpButton::State::Idle);
        EXPECT_EQ(t.ShownButtons(), 1) << "the selection's looks stay";
        co_await t.Tap(t.OnScreen(shuffle));
        EXPECT_EQ(shuffle.CurrentState(), PowerUpButton::State::TappingMode);
        EXPECT_FALSE(t.Level()->PowerUps()->HasActivePowerUps()) << "the tap selected, it did not activate";
    });
}

TEST_F(PowerUpRunTest, TheLevelsCancelAllEndsASelection)
{
    Play([](PowerUpRunTest& t) -> engine::Routine {
        PowerUpButton& shuffle = t.Button(PowerUpType::Shuffle);
        co_await t.Tap(t.OnScreen(shuffle));
        EXPECT_EQ(shuffle.CurrentState(), PowerUpButton::State::TappingMode);
        // The expectations follow without a frame in between, so CancelAll has to take effect at
        // once: state, visible buttons and selection alike.
        t.Level()->PowerUps()->CancelAll();
        EXPECT_EQ(shuffle.CurrentState(), PowerUpButton::State::Idle);
        EXPECT_EQ(t.ShownButtons(), 4);
        EXPECT_EQ(t.Level()->PowerUps()->Selected(), nullptr);
        co_await t.Frames(1);
    });
}

TEST_F(PowerUpRunTest, ADragCarriesTheAreaIndicatorWithTheFingerAndMarksTheBallUnderIt)
{
    Play([](PowerUpRunTest& t) -> engine::Routine {
        PowerUpButton& star = t.Button(PowerUpType::CherryBomb);
        engine::GameObject* indicator = star.m_areaIndicator.Get();
        EXPECT_NE(indicator, nullptr);
        if (!indicator)
        {
            co_return;
        }
        co_await t.Tap(t.OnScreen(star));
        EXPECT_FALSE(indicator->ActiveSelf()) << "hidden until a finger is on the board";
        engine::Ref<VurOzaCore::Matchable> ball;
        const engine::Vector2 point = t.BallOnScreen(ball);
        engine::InputServer& input = t.m_runtime->GetServer<engine::InputServer>();
        // The press lands 40 pixels to the right of the ball, so that the move afterwards is a
        // real drag that has to carry the indicator onto it.
        input.QueuePointerDown({point.x + 40.0f, point.y}, 0);
        co_await t.Frames(2);
        EXPECT_TRUE(indicator->ActiveSelf());
        input.QueuePointerMove(point, 0);
        for (int i = 0; i < 180 && ball && !ball->highlightRenderer->IsEnabled(); ++i)
        {
            co_await engine::NextFrame{};
        }
        EXPECT_TRUE(ball && ball->highlightRenderer->IsEnabled()) << "the ball under the finger is marked";
        const engine::Camera* camera = star.uiCamera.Get();
        const engine::Vector3 finger{point.x, point.y, 0.0f};
        // The offset is added in both cases, with or without a UI camera. Without one, a finger at
        // (300, 500) and an offset of (0, 80) put the indicator at (300, 580). Only x and y are
        // compared below.
        const engine::Vector3 expected = (camera ? camera->ScreenToWorldPoint(finger) : finger) + star.m_dragIconOffset;
        const engine::Vector3 shown = indicator->GetTransform().GetPosition();
        EXPECT_NEAR(shown.x, expected.x, 1e-3f);
        EXPECT_NEAR(shown.y, expected.y, 1e-3f);
        input.QueuePointerUp(point, 0);
        co_await t.Frames(2);
        EXPECT_FALSE(indicator->ActiveSelf()) << "the release hides it";
        EXPECT_TRUE(t.Level()->PowerUps()->HasActivePowerUps()) << "and is the tap";
    });
}

TEST_F(PowerUpRunTest, WhileAHammerRunsNeitherAGroupNorAnotherButtonTakesATap)
{
    Play([](PowerUpRunTest& t) -> engine::Routine {
        engine::Ref<VurOzaCore::Matchable> target;
        const engine::Vector2 point = t.BallOnScreen(target);
        // Chosen before the run: the popup then covers the board, and the tap goes where a player's would.
        std::vector<engine::Ref<VurOzaCore::Matchable>> group;
        const engine::Vector2 groupPoint = t.GroupOnScreen(target.Get(), group);
        EXPECT_GE(groupPoint.x, 0.0f) << "no tap-reachable group beside the hammer's target";
        co_await t.Tap(t.OnScreen(t.Button(PowerUpType::Hammer)));
        co_await t.Tap(point);
        EXPECT_TRUE(t.Level()->PowerUps()->HasActivePowerUps());
        // Read once the hammer is already running, so the comparison covers just the two taps that
        // follow.
        const int moves = t.MovesLeft();
        co_await t.Tap(groupPoint);
        PowerUpButton& star = t.Button(PowerUpType::CherryBomb);
        co_await t.Tap(t.OnScreen(star));
        // Guards the checks around it: had the hammer finished already, the ignored taps would
        // prove nothing about a running power-up.
        EXPECT_TRUE(t.Level()->PowerUps()->HasActivePowerUps()) << "the checks ran inside the hammer's run";
        EXPECT_EQ(t.MovesLeft(), moves);
        EXPECT_TRUE(std::all_of(group.begin(), group.end(), [](const engine::Ref<VurOzaCore::Matchable>& ball) {
            return ball && ball->GetGameObject().ActiveInHierarchy();
        })) << "the group stays while the power-up runs";
        EXPECT_EQ(star.CurrentState(), PowerUpButton::State::Idle);
        EXPECT_EQ(t.Stock(PowerUpType::CherryBomb), 1);

        // Waits for the run to end and also for the board to accept moves and settle, since a tap
        // on a board still falling could be refused for another reason.
        for (int i = 0; i < 300 && (t.Level()->PowerUps()->HasActivePowerUps() || !t.Level()->CanMakeMove() ||
                                    !t.Level()->IsLevelStable());
             ++i)
        {
            co_await engine::NextFrame{};
        }
        group.clear();
        const engine::Vector2 next = t.GroupOnScreen(nullptr, group);
        co_await t.Tap(next);
        co_await t.Frames(5);
        EXPECT_EQ(t.MovesLeft(), moves - 1) << "after the run the next tap works";
    });
}

TEST_F(PowerUpRunTest, ColourRemovalOfALocksColourCountsForTheLock)
{
    // Has to come before Play, which copies the level number into the options.
    m_level = 19;
    Play([](PowerUpRunTest& t) -> engine::Routine {
        engine::Ref<VurOzaCore::Lock> lock;
        // There is no break, so with several colour locks the last one found is used. Locks that
        // need a key or are already destroyed are passed over.
        for (VurOzaCore::Lock* candidate : t.m_runtime->FindObjectsOfType<VurOzaCore::Lock>())
        {
            if (!candidate->RequiresKey() && !candidate->IsDestroyed())
            {
                lock = candidate;
            }
        }
        EXPECT_TRUE(lock) << "level 19 has a colour lock";
        if (!lock)
        {
            co_return;
        }
        const int colour = lock->MatchIndex();
        engine::Ref<VurOzaCore::Matchable> ball;
        const engine::Vector2 point = t.BallOnScreen(
            ball, [colour](const VurOzaCore::Matchable& candidate) { return candidate.Index() == colour; });
        EXPECT_TRUE(ball) << "no ball of the lock's colour in reach";
        // Raises the stock from 0 to 1, so the tap selects instead of opening the offer; back at 0
        // below, it shows that the removal was spent.
        t.Items().ApplyInventoryOperation(TamselMeta::ItemType::PowerUp, 1, "ColourRemoval");
        co_await t.Frames(2);
        co_await t.Tap(t.OnScreen(t.Button(PowerUpType::ColourRemoval)));
        co_await t.Tap(point);
        EXPECT_EQ(t.Stock(PowerUpType::ColourRemoval), 0) << "the removal took effect";
        // The balls take time to reach the lock, so this polls until the first one counts. The
        // reference is tested on each pass because the lock may go away meanwhile.
        for (int i = 0; i < 300 && lock && lock->CollectedAmount() == 0; ++i)
        {
            co_await engine::NextFrame{};
        }
        EXPECT_TRUE(lock && lock->CollectedAmount() > 0) << "the removed balls flew into the lock";
    });
}

} // namespace
