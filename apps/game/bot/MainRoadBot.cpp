/*
 * Plays the game from the splash onward by tapping its real controls, taking numbered pictures on
 * the way and leaving the board itself to a BoardBot. Drive is the routine that leads: for each
 * level it goes from the map into the level if needed, plays it and leaves the result, then it
 * settles on the map, visits the settings and may buy a product. The steps share one reached flag,
 * which WaitFor sets to whether its condition came true in time. A step that times out ends the
 * drive, and the flag's last value becomes the exit code.
 */
#include "bot/MainRoadBot.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <utility>

#include <fmt/format.h>

#include "board/balls/Matchable.h"
#include "board/balls/SpawnableSpawner.h"
#include "engine/core/Log.h"
#include "engine/input/InputServer.h"
#include "engine/render/RenderServer.h"
#include "engine/render/SdlSurfaceBackend.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/popups/PopupHost.h"
#include "level/runtime/VurOzaLevel.h"
#include "meta/Inventory.h"
#include "screens/events/EventLeaderboardPopup.h"
#include "screens/level/CloudTransitionPopup.h"
#include "screens/level/LevelCompletePopup.h"
#include "screens/level/LevelFailPopup.h"
#include "screens/level/LevelGoalsPopup.h"
#include "screens/level/OutOfMovesPopup.h"
#include "screens/main_road/LandingScreen.h"
#include "screens/main_road/LevelUpChestPopup.h"
#include "screens/main_road/PlayButton.h"
#include "screens/main_road/SettingsPopup.h"
#include "screens/main_road/SplashScreen.h"
#include "screens/play/PlayLevelPopup.h"
#include "screens/popups/GenericGiftPopup.h"
#include "screens/popups/SpinnerPopup.h"
#include "screens/shop/OfferPopup.h"
#include "screens/shop/ShopErrorPopup.h"
#include "screens/shop/ShopIAPBoughtPopup.h"
#include "screens/shop/ShopObject.h"
#include "screens/shop/ShopPopup.h"
#include "screens/shop/ShopView.h"
#include "screens/widgets/ResourceBar.h"
#include "screens/widgets/RewardObjectTargets.h"

namespace glimmer
{
namespace
{

using Vantu::UI::Popup;
using Vantu::UI::PopupHost;

// Frames a stop stays on screen before its picture, so that it has appeared and been laid out.
constexpr int SETTLE_FRAMES = 30;

// Gives the popup only while its state is Idle, so one that is open in any other state counts as
// absent. Waits built on this therefore hold until the popup can be tapped.
template <typename T>
T* IdlePopup()
{
    T* popup = PopupHost::GetOpenedPopup<T>(false);
    return popup != nullptr && popup->GetState() == Popup::State::Idle ? popup : nullptr;
}

// A popup that waits for its claim, the name of its screenshot and the control that ends it.
struct Claimable
{
    Popup* popup = nullptr;
    const char* shot = nullptr;
    const char* control = "Panel/Claim";
};

// Looks for the chest first, then the leaderboard, then the three gift popups, and answers the
// first that is idle. With none, the popup is null, and that is the field callers test.
Claimable ClaimablePopup()
{
    if (Popup* chest = IdlePopup<LevelUpChestPopup>())
    {
        return {chest, "chest"};
    }
    // An ended event's leaderboard: its claim while a prize waits, else its close control.
    if (EventLeaderboardPopup* board = IdlePopup<EventLeaderboardPopup>(); board != nullptr && !board->IsSyncing())
    {
        // The claim control is chosen only when it is both visible and interactable; otherwise the
        // tap goes to the close control, so the popup goes away either way.
        const bool claim = board->ClaimButton && board->ClaimButton->GetGameObject().ActiveInHierarchy() &&
                           board->ClaimButton->IsInteractable();
        return {board, "leaderboard", claim ? "Panel/Claim" : "Panel/Close"};
    }
    Popup* gift = IdlePopup<GenericGiftPopup>();
    gift = gift != nullptr ? gift : IdlePopup<WelcomeGiftPopup>();
    gift = gift != nullptr ? gift : IdlePopup<ServerErrorGiftPopup>();
    return {gift, gift != nullptr ? "gift" : nullptr};
}

// Null comes back for a missing popup as well as for a missing path. Tap accepts null, so callers
// can pass the result straight on.
engine::GameObject* Child(Popup* popup, const char* path)
{
    engine::Transform* found = popup != nullptr ? popup->GetTransform().Find(path) : nullptr;
    return found != nullptr ? &found->GetGameObject() : nullptr;
}

engine::Routine Settle()
{
    for (int frame = 0; frame < SETTLE_FRAMES; ++frame)
    {
        co_await engine::NextFrame{};
    }
}

bool Covered()
{
    // The instance check comes first so that the host is asked about popups only when there is
    // one.
    return PopupHost::HasInstance() && PopupHost::IsOpen<CloudTransitionPopup>();
}

} // namespace

MainRoadBot::MainRoadBot(int levels, std::string screenshotsDir, std::string buyProduct)
    : m_levels(levels), m_screenshotsDir(std::move(screenshotsDir)), m_buyProduct(std::move(buyProduct))
{}

MainRoadBot::~MainRoadBot() = default;

void MainRoadBot::Start(engine::Runtime& runtime)
{
    runtime.StartCoroutine(Drive(runtime));
}

// Does nothing without a directory, and the counter then stays where it is. The number in front
// keeps the pictures in the order taken and lets a name repeat: the third picture, if it is called
// goals, becomes 03-goals.png.
void MainRoadBot::Shoot(engine::Runtime& runtime, const std::string& name)
{
    if (m_screenshotsDir.empty())
    {
        return;
    }
    const std::filesystem::path path =
        std::filesystem::path(m_screenshotsDir) / fmt::format("{:02}-{}.png", ++m_shots, name);
    engine::RenderServer& render = runtime.GetServer<engine::RenderServer>();
    if (render.GetBackend().IsDrawing())
    {
        render.SaveScreenshot(path.string());
        return;
    }
    // A headless run draws nothing but its pictures, off-screen at the screen's size.
    render.SetBackend(engine::SdlSurfaceBackend::Create(render.GetScreenWidth(), render.GetScreenHeight()));
    // The off-screen backend is in place for this one picture only and is taken out right after,
    // so the frames between pictures are not drawn.
    render.SaveScreenshot(path.string());
    render.SetBackend(nullptr);
}

// Tests the condition before the first wait, so one that already holds costs no frame. The flag is
// overwritten on every call, whatever it held before, so a caller has to look at it before it
// starts another wait. The limit counts unscaled time, which a change of the game's time scale
// does not stretch.
engine::Routine MainRoadBot::WaitFor(engine::Runtime& runtime, const char* what, std::function<bool()> ready,
                                     bool& reached, double seconds)
{
    const double start = runtime.GetTime().UnscaledTimeAsDouble();
    while (!ready())
    {
        if (runtime.GetTime().UnscaledTimeAsDouble() - start >= seconds)
        {
            engine::Log::Error(fmt::format("main-road bot: gave up waiting for {}", what));
            reached = false;
            co_return;
        }
        co_await engine::NextFrame{};
    }
    reached = true;
}

// Presses in one frame and releases in the next, then lets one more frame pass so that the release
// is handled before the caller goes on. An object that is null or has no rectangle is not tapped;
// the caller notices when its next wait runs out.
engine::Routine MainRoadBot::Tap(engine::Runtime& runtime, engine::GameObject* object)
{
    const auto* rect = object != nullptr ? object->GetComponent<engine::RectTransform>() : nullptr;
    if (rect == nullptr)
    {
        co_return;
    }
    // Screen-space canvases lay out in screen pixels.
    const std::array<engine::Vector3, 4> corners = rect->GetWorldCorners();
    // Corners 0 and 2 lie opposite each other, so their mean is the centre: (100, 200) and (300,
    // 260) give (200, 230).
    const engine::Vector2 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    engine::InputServer& input = runtime.GetServer<engine::InputServer>();
    input.QueuePointerDown(centre);
    co_await engine::NextFrame{};
    input.QueuePointerUp(centre);
    co_await engine::NextFrame{};
}

// Clears whatever opens over the map, one popup per turn, until the map is at rest with no popup
// open. It then waits for flying coins to land, so that a picture taken next shows a still screen.
engine::Routine MainRoadBot::SettleOnMap(engine::Runtime& runtime, bool& reached)
{
    co_await WaitFor(
        runtime, "the map", [&runtime] { return runtime.FindObjectOfType<LandingScreen>() != nullptr; }, reached);
    while (reached)
    {
        co_await WaitFor(
            runtime, "a chest or the map at rest",
            [&runtime] {
                // The landing screen is looked up again on each check, so no pointer to it is held
                // across frames.
                const LandingScreen* landing = runtime.FindObjectOfType<LandingScreen>();
                return ClaimablePopup().popup != nullptr || IdlePopup<OfferPopup>() != nullptr ||
                       (landing != nullptr && !landing->IsSequenceRunning() && PopupHost::Empty());
            },
            reached);
        if (OfferPopup* offer = reached ? IdlePopup<OfferPopup>() : nullptr)
        {
            // A triggered offer: its picture, then it is declined.
            co_await Settle();
            Shoot(runtime, "offer");
            // The reference turns false once this very popup is gone. Asking for any idle offer
            // instead could mistake a following one for it.
            const std::function<bool()> declined = [offer = engine::Ref<Popup>(offer)] { return !offer; };
            co_await Tap(runtime, Child(offer, "Panel/Close"));
            co_await WaitFor(runtime, "the offer to close", declined, reached);
            continue;
        }
        const Claimable claimable = reached ? ClaimablePopup() : Claimable{};
        Popup* chest = claimable.popup;
        if (chest == nullptr)
        {
            // Neither an offer nor a claimable popup is left, so the wait above ended because the
            // map is at rest, or it timed out; both end the loop.
            break;
        }
        co_await Settle();
        Shoot(runtime, claimable.shot);
        // The next chest may open as soon as this one is gone. Named, since GCC destroys a capturing
        // temporary of a co_await expression twice.
        const std::function<bool()> claimed = [chest = engine::Ref<Popup>(chest)] { return !chest; };
        co_await Tap(runtime, Child(chest, claimable.control));
        co_await WaitFor(runtime, "the chest to close", claimed, reached);
    }
    auto* targets = runtime.GetAssets().Find<RewardObjectTargets>("RewardObjectTargets");
    const std::function<bool()> landed = [targets] {
        const RewardObjectTargets::Definition* coins =
            targets != nullptr ? targets->FindTarget(TamselMeta::ItemType::Currency, "HardCoin") : nullptr;
        // Without the asset or its coin target there is nothing to wait for, so this counts as
        // landed.
        return coins == nullptr || coins->FliersActive <= 0;
    };
    if (reached)
    {
        co_await WaitFor(runtime, "the coins to land", landed, reached);
        co_await Settle();
    }
}

// Settles the map, opens the play popup and presses play. It returns early when a wait fails, so
// the flag still tells the caller about that failure.
engine::Routine MainRoadBot::FromMapIntoLevel(engine::Runtime& runtime, bool& reached)
{
    co_await SettleOnMap(runtime, reached);
    if (!reached)
    {
        co_return;
    }
    Shoot(runtime, "landing");
    const PlayButton* button = runtime.FindObjectOfType<PlayButton>();
    co_await Tap(runtime, button != nullptr ? &button->GetGameObject() : nullptr);
    co_await WaitFor(
        runtime, "the play popup",
        [] {
            const PlayLevelPopup* popup = IdlePopup<PlayLevelPopup>();
            // An idle popup may still lack its content, so the ready state is required as well
            // before the picture and the tap.
            return popup != nullptr && popup->GetContentState() == GenericPlayPopup::ContentState::Ready;
        },
        reached);
    if (!reached)
    {
        co_return;
    }
    co_await Settle();
    Shoot(runtime, "playpopup");
    co_await Tap(runtime, Child(IdlePopup<PlayLevelPopup>(), "Panel/Play"));
    co_await WaitFor(
        runtime, "the level",
        [&runtime] { return runtime.FindObjectOfType<VurOzaCore::VurOzaLevel>() != nullptr && !Covered(); }, reached);
}

engine::Routine MainRoadBot::VisitSettings(engine::Runtime& runtime, bool& reached)
{
    const LandingScreen* landing = runtime.FindObjectOfType<LandingScreen>();
    engine::Transform* button =
        landing != nullptr ? landing->GetTransform().Find("PlayScreen/SettingsButton") : nullptr;
    co_await Tap(runtime, button != nullptr ? &button->GetGameObject() : nullptr);
    const std::function<bool()> open = [] { return IdlePopup<SettingsPopup>() != nullptr; };
    co_await WaitFor(runtime, "the settings", open, reached);
    if (!reached)
    {
        co_return;
    }
    co_await Settle();
    Shoot(runtime, "settings");
    co_await Tap(runtime, Child(IdlePopup<SettingsPopup>(), "Panel/Close"));
    // This asks whether the popup is open at all, not whether it is idle: a popup that is closing
    // has left the idle state but still covers the map.
    const std::function<bool()> closed = [] { return !PopupHost::IsOpen<SettingsPopup>(); };
    co_await WaitFor(runtime, "the settings to close", closed, reached);
}

// Waits for the goals popup and then for a playable board, and hands the level to a BoardBot. It
// adds the bot's summary line once there is a result; the economy is read first so that the line
// includes it.
engine::Routine MainRoadBot::PlayLevel(engine::Runtime& runtime, bool& reached)
{
    co_await WaitFor(
        runtime, "the goals popup", [] { return IdlePopup<LevelGoalsPopup>() != nullptr; }, reached);
    if (!reached)
    {
        co_return;
    }
    co_await Settle();
    Shoot(runtime, "goals");
    co_await WaitFor(
        runtime, "the board at rest",
        [&runtime] {
            // The goals popup must be gone, a move possible, the board stable and nothing
            // spawning. At least one ball must exist too, since a board that is still empty could
            // otherwise pass as settled.
            VurOzaCore::VurOzaLevel* level = runtime.FindObjectOfType<VurOzaCore::VurOzaLevel>();
            const VurOzaCore::SpawnableSpawner* spawner = level != nullptr ? level->Spawner() : nullptr;
            return level != nullptr && level->GetLevelGoalsPopup() == nullptr && level->CanMakeMove() &&
                   level->IsLevelStable() && (spawner == nullptr || !spawner->IsSpawning()) &&
                   runtime.FindObjectOfType<VurOzaCore::Matchable>() != nullptr;
        },
        reached);
    Shoot(runtime, "level");
    // The bot's routine runs on the runtime and uses the bot across frames, so m_boards keeps it
    // alive after this method returns. Holding it by unique_ptr keeps its address fixed when the
    // vector grows. Level 0 means the level that the level manager loads.
    BoardBot& board = *m_boards.emplace_back(std::make_unique<BoardBot>(0));
    // Without this the BoardBot would press the end popups itself and end the run, while here
    // LeaveResult has to do that and more levels may follow.
    board.HandOverAtEnd();
    board.Start(runtime);
    co_await WaitFor(
        runtime, "the level's end", [&board] { return board.Result().has_value(); }, reached);
    if (!reached)
    {
        co_return;
    }
    board.ReadEconomy(runtime);
    m_summaries.push_back(BoardBot::FormatSummary(*board.Result()));
}

engine::Routine MainRoadBot::LeaveResult(engine::Runtime& runtime, bool& reached)
{
    co_await WaitFor(
        runtime, "the level's result",
        [] {
            // A win counts only once the popup has revealed its result, so the picture does not
            // catch it halfway.
            const LevelCompletePopup* complete = IdlePopup<LevelCompletePopup>();
            return (complete != nullptr && complete->IsRevealed()) || IdlePopup<OutOfMovesPopup>() != nullptr ||
                   IdlePopup<LevelFailPopup>() != nullptr;
        },
        reached);
    co_await Settle();
    Shoot(runtime, "result");
    // A loss gives up, then leaves; a win continues.
    while (reached && runtime.FindObjectOfType<LandingScreen>() == nullptr)
    {
        // Each turn presses the one popup that is idle. A win takes one press to continue, while a
        // loss goes from out of moves to the fail popup and leaves from there, so it needs two
        // turns.
        if (auto* complete = IdlePopup<LevelCompletePopup>())
        {
            co_await Tap(runtime, Child(complete, "Panel/Continue"));
        }
        else if (auto* moves = IdlePopup<OutOfMovesPopup>())
        {
            co_await Tap(runtime, Child(moves, "Panel/GiveUp"));
        }
        else if (auto* fail = IdlePopup<LevelFailPopup>())
        {
            co_await Tap(runtime, Child(fail, "Panel/Leave"));
        }
        co_await WaitFor(
            runtime, "the way back to the map",
            [&runtime] {
                // Besides the map, any of the three popups ends this wait, which lets the next
                // turn of the loop press the popup that followed.
                return runtime.FindObjectOfType<LandingScreen>() != nullptr ||
                       IdlePopup<LevelCompletePopup>() != nullptr || IdlePopup<OutOfMovesPopup>() != nullptr ||
                       IdlePopup<LevelFailPopup>() != nullptr;
            },
            reached);
    }
}

// Runs the whole visit in order and quits the application at the end, also after a step that timed
// out. With zero levels the loop is skipped and the visit goes from the splash straight to the
// map.
engine::Routine MainRoadBot::Drive(engine::Runtime& runtime)
{
    bool reached = false;
    co_await WaitFor(
        runtime, "the splash", [&runtime] { return runtime.FindObjectOfType<SplashScreen>() != nullptr; }, reached);
    if (reached)
    {
        // A new player's splash hands over quickly: a frame to lay it out.
        co_await engine::NextFrame{};
        Shoot(runtime, "splash");
    }
    for (int played = 0; reached && played < m_levels; ++played)
    {
        co_await WaitFor(
            runtime, "a level or the map",
            [&runtime] {
                return (runtime.FindObjectOfType<VurOzaCore::VurOzaLevel>() != nullptr ||
                        runtime.FindObjectOfType<LandingScreen>() != nullptr) &&
                       !Covered();
            },
            reached);
        // The game may open in a level without showing the map first; the way through the play
        // popup is then left out.
        if (reached && runtime.FindObjectOfType<LandingScreen>() != nullptr)
        {
            co_await FromMapIntoLevel(runtime, reached);
        }
        if (!reached)
        {
            break;
        }
        co_await PlayLevel(runtime, reached);
        if (!reached)
        {
            break;
        }
        co_await LeaveResult(runtime, reached);
    }
    if (reached)
    {
        co_await SettleOnMap(runtime, reached);
    }
    if (reached)
    {
        Shoot(runtime, "landing");
        co_await VisitSettings(runtime, reached);
    }
    if (reached && !m_buyProduct.empty())
    {
        co_await BuyInShop(runtime, reached);
    }
    // The result is stored before the quit because RunMainRoadBot reads it after the harness has
    // returned.
    m_succeeded = reached;
    runtime.GetApplication().Quit();
}

// Opens the shop from the resource bar, taps the card of the wanted product and prints one line
// with the outcome. Both a claimed purchase and one that ends in a message leave the flag true, so
// only a wait that runs out fails the run.
engine::Routine MainRoadBot::BuyInShop(engine::Runtime& runtime, bool& reached)
{
    ResourceBar* bar = runtime.FindObjectOfType<ResourceBar>();
    engine::Transform* button = bar != nullptr ? bar->GetTransform().Find("Bar/ShopButton") : nullptr;
    co_await Tap(runtime, button != nullptr ? &button->GetGameObject() : nullptr);
    ShopObject* card = nullptr;
    // WaitFor keeps just a char pointer and reads it when it gives up, so the text lives in a
    // named string that outlasts the wait.
    const std::string what = "the shop's card of " + m_buyProduct;
    co_await WaitFor(
        runtime, what.c_str(),
        [&] {
            ShopPopup* shop = IdlePopup<ShopPopup>();
            ShopView* view = shop != nullptr ? shop->m_shopView.Get() : nullptr;
            // The pointer is cleared on every check, so a card found earlier is not kept after the
            // shop has rebuilt its cards. If several cards match, the last one wins.
            card = nullptr;
            if (view == nullptr)
            {
                return false;
            }
            for (const engine::Ref<ShopObject>& made : view->Cards())
            {
                if (made && made->productId == m_buyProduct && made->button)
                {
                    card = made.Get();
                }
            }
            return card != nullptr && !PopupHost::IsOpen<SpinnerPopup>();
        },
        reached);
    if (!reached)
    {
        co_return;
    }
    co_await Settle();
    Shoot(runtime, "shop");
    auto* inventory = runtime.GetAssets().Find<TamselMeta::Inventory>("Inventory");
    // The coins are read before the tap so that the printed line shows the difference the purchase
    // made; without an inventory both numbers are 0.
    const int before = inventory != nullptr ? inventory->GetCoins() : 0;
    co_await Tap(runtime, &card->button->GetGameObject());
    // The bundle's popup, or the message of a purchase that did not bring it in this run.
    co_await WaitFor(
        runtime, "the bought popup",
        [] { return IdlePopup<ShopIAPBoughtPopup>() != nullptr || IdlePopup<ShopErrorPopup>() != nullptr; }, reached,
        PURCHASE_SECONDS);
    if (!reached)
    {
        co_return;
    }
    co_await Settle();
    if (ShopErrorPopup* message = IdlePopup<ShopErrorPopup>())
    {
        Shoot(runtime, "purchase-message");
        static constexpr const char* VARIANTS[] = {"failed", "canceled", "initialization-failed", "waiting", "pending"};
        // The variant's number is the index into VARIANTS, so the names must stay in the order of
        // the enum and each value needs an entry.
        std::printf("bought=%s outcome=%s\n", m_buyProduct.c_str(),
                    VARIANTS[static_cast<int>(message->CurrentVariant())]);
        co_return;
    }
    Shoot(runtime, "bought");
    if (ShopIAPBoughtPopup* bought = IdlePopup<ShopIAPBoughtPopup>())
    {
        co_await Tap(runtime, Child(bought, "Panel/Claim"));
    }
    // The shop has to close as well as the bought popup before the coins are read again.
    co_await WaitFor(
        runtime, "the claimed purchase",
        [] { return !PopupHost::IsOpen<ShopIAPBoughtPopup>() && !PopupHost::IsOpen<ShopPopup>(); }, reached);
    const int after = inventory != nullptr ? inventory->GetCoins() : 0;
    std::printf("bought=%s outcome=claimed coins_before=%d coins_after=%d\n", m_buyProduct.c_str(), before, after);
}

// Sets up the harness with the game and the bot, runs it to the end, and prints the levels'
// summaries after the run. The bot is declared before the harness, so it outlives it, and the
// installer can hold it by reference. Without a level count one level is played.
int RunMainRoadBot(const GameOptions& options, const std::function<void(GameHarness&)>& addGame)
{
    if (!options.screenshotsDir.empty())
    {
        std::error_code error;
        // The error_code form does not throw, so a directory that cannot be made does not stop the
        // run here.
        std::filesystem::create_directories(options.screenshotsDir, error);
    }
    MainRoadBot bot(options.botLevels.value_or(1), options.screenshotsDir, options.botBuy);
    GameHarness harness(options);
    addGame(harness);
    harness.AddInstaller([&bot](engine::Runtime& runtime, const GameOptions&) { bot.Start(runtime); });
    harness.Run();
    for (const std::string& summary : bot.Summaries())
    {
        std::printf("%s\n", summary.c_str());
    }
    std::fflush(stdout);
    return bot.Succeeded() ? 0 : 1;
}

} // namespace glimmer
