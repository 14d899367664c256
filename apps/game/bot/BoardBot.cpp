/*
 * Plays a level by simulated taps and sums up the outcome in one line that can be read back. Start
 * launches the Play coroutine, which finds the level, hooks its end callbacks, closes tutorial
 * cards and, when the board allows a move, taps a large group or a booster that hits more. The
 * callbacks just set m_ending; Play notices it on a later pass and leaves the rest to EndRun,
 * which stores the result through Finish. The coroutine and the callbacks hold a pointer to the
 * bot, so it has to outlive the run.
 */
#include "bot/BoardBot.h"

#include <algorithm>
#include <charconv>
#include <map>

#include <fmt/format.h>

#include "backend/ClientOperationManager.h"
#include "backend/Vossel.h"
#include "backend/VosselServices.h"
#include "board/balls/MatchManager.h"
#include "board/balls/Matchable.h"
#include "board/balls/SpawnableSpawner.h"
#include "board/boosters/BoosterManager.h"
#include "board/boosters/PowerUpManager.h"
#include "board/objects/Destroyable.h"
#include "engine/input/InputServer.h"
#include "engine/render/Camera.h"
#include "engine/world_input/WorldPointerInput.h"
#include "flow/CoreManager.h"
#include "framework/ui/popups/PopupHost.h"
#include "level/hud/PowerUp.h"
#include "level/runtime/LevelGoals.h"
#include "level/runtime/VurOzaLevel.h"
#include "meta/Inventory.h"
#include "meta/LifeManager.h"
#include "screens/hud/PowerUpButton.h"
#include "screens/level/LevelCompletePopup.h"
#include "screens/level/LevelFailPopup.h"
#include "screens/level/OutOfLivesPopup.h"
#include "screens/level/OutOfMovesPopup.h"
#include "screens/popups/TutorialPopup.h"

namespace glimmer
{
namespace
{
using VurOzaCore::LevelGoalsData;
using VurOzaCore::Matchable;
using VurOzaCore::VurOzaLevel;

/// A board that never settles still gets a tap after this many simulated seconds.
constexpr double MAX_SETTLE_SECONDS = 2.0;

// Null both when the level has no goals object and when that object has no progress yet, so
// callers make a single check and count 0 in either case.
const LevelGoalsData* LiveGoals(VurOzaLevel& level)
{
    const VurOzaCore::LevelGoals* goals = level.GetLevelGoals();
    return goals ? goals->Progress() : nullptr;
}

int64_t GoalsLeft(VurOzaLevel& level)
{
    const LevelGoalsData* live = LiveGoals(level);
    int64_t left = 0;
    if (live != nullptr)
    {
        for (const LevelGoalsData::SingleGoal& goal : live->Goals())
        {
            // A goal below zero counts as 0, so that it can't hide another: amounts of -2 and 5
            // leave 5, not 3.
            left += std::max(0, goal.Amount());
        }
    }
    return left;
}

int MovesLeft(VurOzaLevel& level)
{
    const LevelGoalsData* live = LiveGoals(level);
    return live ? live->MovesLeft() : 0;
}

} // namespace

// ParseSummary expects exactly these keys with single spaces between them, so the two change
// together. A result must not hold a space: "out_of_moves" reads back, "out of moves" would split
// into fields without an equals sign. The seconds come back with two decimals only.
std::string BoardBot::FormatSummary(const Summary& summary)
{
    return fmt::format("level={} result={} moves={} goals_left={} frames={} seconds={:.2f} fell_out={} wall_ms={} "
                       "lives={} saga_level={} boosters={}",
                       summary.level, summary.result, summary.moves, summary.goalsLeft, summary.frames, summary.seconds,
                       summary.fellOut, summary.wallMs, summary.lives, summary.sagaLevel, summary.boosters) +
           (summary.powerUps ? fmt::format(" power_ups={}", *summary.powerUps) : std::string());
}

// Strict on purpose of telling a summary from other output: a missing, repeated, unknown or
// half-readable field makes the whole line count as no summary. The order of the fields doesn't
// matter, and power_ups may be absent.
std::optional<BoardBot::Summary> BoardBot::ParseSummary(std::string_view line)
{
    std::map<std::string_view, std::string_view> fields;
    for (std::size_t start = 0; start < line.size();)
    {
        // The last field has no space after it; min turns npos into the line's length. In "level=3
        // moves=9" the first space is at 7, so the field is "level=3" and the next one starts at
        // 8.
        const std::size_t end = std::min(line.find(' ', start), line.size());
        const std::string_view field = line.substr(start, end - start);
        const std::size_t equals = field.find('=');
        if (equals == std::string_view::npos ||
            !fields.emplace(field.substr(0, equals), field.substr(equals + 1)).second)
        {
            return std::nullopt;
        }
        start = end + 1;
    }
    bool read = true;
    // Reads one field and takes it out of the map. Failures add up in read instead of returning at
    // once, and whatever is still in the map after the last call is an unknown key, which the
    // final line rejects.
    auto number = [&fields, &read](std::string_view key, auto& value) {
        const auto found = fields.find(key);
        const std::string_view text = found != fields.end() ? found->second : std::string_view();
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        read = read && !text.empty() && error == std::errc() && end == text.data() + text.size();
        fields.erase(key);
    };
    Summary summary;
    const auto result = fields.find("result");
    if (result == fields.end() || result->second.empty())
    {
        return std::nullopt;
    }
    summary.result = std::string(result->second);
    fields.erase(result);
    number("level", summary.level);
    number("moves", summary.moves);
    number("goals_left", summary.goalsLeft);
    number("frames", summary.frames);
    number("seconds", summary.seconds);
    number("fell_out", summary.fellOut);
    number("wall_ms", summary.wallMs);
    number("lives", summary.lives);
    number("saga_level", summary.sagaLevel);
    number("boosters", summary.boosters);
    if (fields.contains("power_ups"))
    {
        // emplace() makes the optional hold 0 and hands out a reference to it, so the number is
        // parsed in place.
        number("power_ups", summary.powerUps.emplace());
    }
    return read && fields.empty() ? std::optional<Summary>(summary) : std::nullopt;
}

// Completes a stored result with the player's lives and saga level. Finish doesn't set these two,
// so this has to be called after it; without a result it does nothing, and a missing asset leaves
// its field at the default.
void BoardBot::ReadEconomy(engine::Runtime& runtime)
{
    if (!m_result)
    {
        return;
    }
    if (auto* lives = runtime.GetAssets().Find<TamselMeta::LifeManager>("LifeManager"))
    {
        m_result->lives = lives->GetLives(false);
    }
    if (auto* inventory = runtime.GetAssets().Find<TamselMeta::Inventory>("Inventory"))
    {
        m_result->sagaLevel = inventory->GetSagaLevel();
    }
}

bool BoardBot::FlowRuns(engine::Runtime& runtime)
{
    const auto* manager = runtime.GetAssets().Find<VurOzaCore::CoreManager>("CoreManager");
    return manager != nullptr && manager->IsInit();
}

// Presses at most one popup a call and answers whether it did. A popup that isn't idle is passed
// over, so the caller repeats the call each frame until it is ready.
bool BoardBot::PressFlowPopup()
{
    using Vantu::UI::Popup;
    using Vantu::UI::PopupHost;
    const auto idle = [](const Popup* popup) { return popup != nullptr && popup->GetState() == Popup::State::Idle; };
    if (auto* complete = PopupHost::GetOpenedPopup<LevelCompletePopup>(false); idle(complete))
    {
        complete->ContinueClicked();
        return true;
    }
    if (auto* moves = PopupHost::GetOpenedPopup<OutOfMovesPopup>(false); idle(moves))
    {
        moves->Button2Clicked();
        return true;
    }
    if (auto* fail = PopupHost::GetOpenedPopup<LevelFailPopup>(false); idle(fail))
    {
        fail->Button2Clicked();
        return true;
    }
    return false;
}

void BoardBot::Start(engine::Runtime& runtime)
{
    m_started = std::chrono::steady_clock::now();
    runtime.StartCoroutine(Play(runtime));
}

// Wraps the level's callbacks instead of replacing them: the bot notes the ending, then the
// earlier handler runs as before. The handlers may be empty, and calling an empty std::function
// throws, hence the checks. Nothing is finished in here; Play acts on m_ending later, outside the
// level's own call.
void BoardBot::Hook(VurOzaLevel& level)
{
    auto completed = std::move(level.onLevelCompleted);
    level.onLevelCompleted = [this, completed](VurOzaLevel& root) {
        m_ending = Ending::Completed;
        if (completed)
        {
            completed(root);
        }
    };
    auto outOfMoves = std::move(level.onOutOfMoves);
    level.onOutOfMoves = [this, outOfMoves](VurOzaLevel& root) {
        m_ending = Ending::OutOfMoves;
        if (outOfMoves)
        {
            outOfMoves(root);
        }
    };
}

// Picks a ball of the largest group that a tap can reach, and reports that group's size for
// ChooseBooster to beat. Without such a ball the answer is null and groupSize stays 0. The stable
// sort keeps groups of equal size in the order they were found, so ties don't fall differently
// from run to run for that reason.
Matchable* BoardBot::ChooseBall(engine::Runtime& runtime, VurOzaLevel& level, std::size_t& groupSize)
{
    groupSize = 0;
    VurOzaCore::MatchManager* matches = level.matchManager.Get();
    const engine::Camera* camera = engine::Camera::GetMain(runtime);
    if (matches == nullptr || camera == nullptr)
    {
        return nullptr;
    }
    std::vector<std::vector<Matchable*>> groups = matches->FindAllGroups(true);
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    for (const std::vector<Matchable*>& group : groups)
    {
        // The groups are sorted by falling size, so after the first one that is too small no later
        // one can match.
        if (group.size() < static_cast<std::size_t>(VurOzaCore::MatchManager::MATCH_LIMIT))
        {
            break;
        }
        // Only a ball the tap reaches: none behind a glass pane.
        for (Matchable* ball : group)
        {
            if (engine::WorldPointerInput::TapReaches(runtime, ball->GetGameObject()))
            {
                groupSize = group.size();
                return ball;
            }
        }
    }
    return nullptr;
}

// Picks the booster whose blast area weighs most, if it weighs more than the ball group. A
// collider of a ball counts 1, one of a destroyable 2. Against a group of 6, three balls and two
// destroyables make 7 and win; two balls and two destroyables make 6, and the tie goes to the
// group. With groupSize 0 a booster still has to hit something.
VurOzaCore::Booster* BoardBot::ChooseBooster(VurOzaLevel& level, std::size_t groupSize)
{
    VurOzaCore::BoosterManager* manager = level.Boosters();
    if (manager == nullptr)
    {
        return nullptr;
    }
    VurOzaCore::Booster* best = nullptr;
    std::size_t bestWeight = groupSize;
    for (const engine::Ref<engine::GameObject>& object : manager->boosters)
    {
        VurOzaCore::Booster* booster = object ? object->GetComponent<VurOzaCore::Booster>() : nullptr;
        if (booster == nullptr || booster->Activated || booster->IsExploding || booster->IsMerging)
        {
            continue;
        }
        std::size_t weight = 0;
        for (const engine::Ref<engine::Collider2D>& collider : manager->FindBlastAreaColliders(*booster))
        {
            if (collider && collider->GetComponentInParent<Matchable>())
            {
                weight += 1;
            }
            else if (collider && collider->GetComponentInParent<VurOzaCore::Destroyable>())
            {
                weight += 2;
            }
        }
        if (weight > bestWeight)
        {
            best = booster;
            bestWeight = weight;
        }
    }
    return best;
}

// Tells whether queued operations can still be expected to go out. A failed sync counts as not
// running, so EndRun goes on with the popups instead of waiting for it.
bool BoardBot::SyncRuns(engine::Runtime& runtime)
{
    // Only a logged-in client with the fetched configuration sends; offline the queue just stays.
    const VosselServices* login = Vossel::HasInstance() ? Vossel::Services() : nullptr;
    const auto* queue = runtime.GetAssets().Find<ClientOperationManager>("ClientOperationManager");
    return login != nullptr && login->IsLoggedIn() && login->IsAppConfigFetched() && queue != nullptr &&
           queue->IsInit() && queue->QueueSize() > 0 &&
           queue->CurrentSyncStatus() != ClientOperationManager::SyncStatus::Failed;
}

// Stores the result and, unless the flow or a caller is to end the run, quits the application. A
// null level is allowed, for runs that end without one, and gives 0 for the goals left and the
// fallen balls.
void BoardBot::Finish(engine::Runtime& runtime, VurOzaLevel* level, std::string result, bool flowEndsTheRun)
{
    Summary summary;
    summary.level = m_levelNumber;
    summary.result = std::move(result);
    summary.moves = m_moves;
    summary.goalsLeft = level ? GoalsLeft(*level) : 0;
    summary.frames = runtime.GetTime().FrameCount();
    summary.seconds = runtime.GetTime().UnscaledTimeAsDouble();
    const VurOzaCore::SpawnableSpawner* spawner = level ? level->Spawner() : nullptr;
    summary.fellOut = spawner ? spawner->FellOutCount() : 0;
    summary.wallMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_started).count();
    summary.boosters = m_boosters;
    // Set only when power-ups are allowed, so a line with power_ups=0 means none was used, and a
    // line without the field means the option was off.
    if (m_usePowerUps)
    {
        summary.powerUps = m_powerUps;
    }
    m_result = summary;
    if (!flowEndsTheRun)
    {
        runtime.GetApplication().Quit();
    }
}

// Uses a held power-up with two taps, first on its button and then on a ball. It needs both a
// button with stock and an unchained ball within reach before it touches anything. On each early
// exit used keeps the caller's value, false from Play.
engine::Routine BoardBot::UsePowerUp(engine::Runtime& runtime, VurOzaLevel& level, bool& used)
{
    const engine::Camera* camera = engine::Camera::GetMain(runtime);
    VurOzaCore::PowerUpManager* manager = level.PowerUps();
    if (camera == nullptr || manager == nullptr)
    {
        co_return;
    }
    VurOzaCore::PowerUpButton* chosen = nullptr;
    for (const auto& entry : manager->powerUps)
    {
        auto* button = dynamic_cast<VurOzaCore::PowerUpButton*>(entry.Get());
        if (button != nullptr && button->powerUp != nullptr &&
            button->HasPowerUps(static_cast<TamselMeta::PowerUpItemID>(button->powerUp->GetPowerUpType())))
        {
            chosen = button;
            break;
        }
    }
    Matchable* ball = nullptr;
    for (const engine::Ref<VurOzaCore::Spawnable>& spawnable : level.Spawner()->Spawnables())
    {
        ball = dynamic_cast<Matchable*>(spawnable.Get());
        if (ball != nullptr && !ball->Chained() &&
            engine::WorldPointerInput::TapReaches(runtime, ball->GetGameObject()))
        {
            break;
        }
        // Clears a candidate that failed, so that a loop that runs out leaves null and not the
        // last ball it looked at.
        ball = nullptr;
    }
    if (chosen == nullptr || ball == nullptr)
    {
        co_return;
    }
    // Frames pass between the taps, and either object may go away meanwhile. The refs are what
    // gets tested and used after the waits, not the raw pointers.
    const engine::Ref<VurOzaCore::PowerUpButton> button(chosen);
    const engine::Ref<Matchable> target(ball);
    engine::InputServer& input = runtime.GetServer<engine::InputServer>();
    const engine::Vector3 buttonPoint = chosen->GetTransform().GetPosition();
    input.QueuePointerDown({buttonPoint.x, buttonPoint.y});
    // Press and release are queued in different frames, and one more frame passes before the
    // button's state is read, so that the input has been handled by then.
    co_await engine::NextFrame{};
    input.QueuePointerUp({buttonPoint.x, buttonPoint.y});
    co_await engine::NextFrame{};
    // If the first tap didn't put the button into tapping mode, the second would reach the board
    // as an ordinary tap.
    if (!button || button->CurrentState() != VurOzaCore::PowerUpButton::State::TappingMode || !target)
    {
        co_return;
    }
    // Worked out only now, because the ball may have moved during the two frames of the button's
    // tap.
    const engine::Vector3 screen = camera->WorldToScreenPoint(target->GetTransform().GetPosition());
    input.QueuePointerDown({screen.x, screen.y});
    co_await engine::NextFrame{};
    input.QueuePointerUp({screen.x, screen.y});
    co_await engine::NextFrame{};
    used = manager->HasActivePowerUps();
}

// Answers false only when it has ended the run for want of lives. True doesn't promise a level:
// hooked may still be empty, and Play checks for that.
bool BoardBot::LookForLevel(engine::Runtime& runtime, engine::Ref<VurOzaLevel>& hooked)
{
    // A scene walk is dear: look the level root up only until it is there.
    if (hooked)
    {
        return true;
    }
    if (VurOzaLevel* found = runtime.FindObjectOfType<VurOzaLevel>())
    {
        Hook(*found);
        hooked = found;
        // A level number set beforehand is kept; 0 stands for not known yet and is filled from the
        // inventory for the summary.
        if (m_levelNumber == 0)
        {
            auto* inventory = runtime.GetAssets().Find<TamselMeta::Inventory>("Inventory");
            m_levelNumber = inventory != nullptr ? inventory->GetCurrentLevel() : 0;
        }
    }
    else if (Vantu::UI::PopupHost::IsOpen<OutOfLivesPopup>())
    {
        Finish(runtime, nullptr, "no_lives");
        return false;
    }
    return true;
}

// Stores the result first, then lets the flow close down. With a hand-over the run goes on and
// neither popups nor Quit are touched. With the flow running, the end popups are pressed frame by
// frame for up to FLOW_END_SECONDS; without it the loop is skipped.
engine::Routine BoardBot::EndRun(engine::Runtime& runtime, VurOzaLevel& level)
{
    const engine::Time& time = runtime.GetTime();
    const bool flow = FlowRuns(runtime);
    Finish(runtime, &level, m_ending == Ending::Completed ? "completed" : "out_of_moves", flow || m_handOverAtEnd);
    if (m_handOverAtEnd)
    {
        co_return;
    }
    const double ended = time.UnscaledTimeAsDouble();
    while (flow && time.UnscaledTimeAsDouble() - ended < FLOW_END_SECONDS)
    {
        // The flow's end quits the run: the queue reaches the game server first.
        if (!SyncRuns(runtime))
        {
            PressFlowPopup();
        }
        co_await engine::NextFrame{};
    }
    // Ends the run when the flow hasn't done so within the time limit.
    runtime.GetApplication().Quit();
}

// The time limit replaces only the stability test. At 0.5 seconds after the last tap the board
// must be stable; from 2.0 on a tap is allowed while it still moves, but not while balls spawn,
// the goals popup is there or the level refuses a move.
bool BoardBot::MayTap(VurOzaLevel& level, double sinceLastTap)
{
    // A player waits for the goals popup to go before touching the board. The cheap reads come
    // first: the stability walk over every body is only worth it when a move could follow.
    const VurOzaCore::SpawnableSpawner* spawner = level.Spawner();
    if (!level.CanMakeMove() || level.GetLevelGoalsPopup() != nullptr || (spawner != nullptr && spawner->IsSpawning()))
    {
        return false;
    }
    return sinceLastTap >= MAX_SETTLE_SECONDS || level.IsLevelStable();
}

// Taps one point and counts the move only if it took effect. For a ball that shows in the moves
// left: 20 before and 19 after is a move, still 20 is a tap that hit nothing. The booster is put
// into a ref before the first wait, since it may be gone two frames later.
engine::Routine BoardBot::Tap(engine::Runtime& runtime, const engine::Ref<VurOzaLevel>& hooked, engine::Vector3 screen,
                              VurOzaCore::Booster* booster, int movesBefore)
{
    const engine::Ref<VurOzaCore::Booster> tappedBooster(booster);
    engine::InputServer& input = runtime.GetServer<engine::InputServer>();
    input.QueuePointerDown({screen.x, screen.y});
    co_await engine::NextFrame{};
    input.QueuePointerUp({screen.x, screen.y});
    co_await engine::NextFrame{};
    // A booster's move is spent when its blast lands; its tap shows at once as the activation.
    if (tappedBooster)
    {
        const bool activated = tappedBooster->Activated;
        m_moves += activated ? 1 : 0;
        m_boosters += activated ? 1 : 0;
    }
    else if (VurOzaLevel* live = hooked.Get(); live != nullptr && MovesLeft(*live) < movesBefore)
    {
        ++m_moves;
    }
}

// The bot's main loop, one pass a frame. The order of the checks matters: an ending is handled
// before the stuck test, so a level that ended after a long quiet spell isn't reported as stuck,
// and a tutorial card is closed before a tap is considered.
engine::Routine BoardBot::Play(engine::Runtime& runtime)
{
    const engine::Time& time = runtime.GetTime();
    engine::Ref<VurOzaLevel> hooked;
    double lastChange = time.UnscaledTimeAsDouble();
    double lastTap = lastChange;
    // No real state equals this, as the goals left are never negative. The first pass with a level
    // therefore counts as a change and restarts the stuck clock, which until then timed the wait
    // for the level.
    std::pair<int, int64_t> lastState{-1, -1};
    while (true)
    {
        co_await engine::NextFrame{};
        if (!LookForLevel(runtime, hooked))
        {
            co_return;
        }
        VurOzaLevel* level = hooked.Get();
        const double now = time.UnscaledTimeAsDouble();
        if (level == nullptr)
        {
            if (now - lastChange >= STUCK_SECONDS)
            {
                Finish(runtime, nullptr, "stuck");
                co_return;
            }
            continue;
        }
        if (m_ending != Ending::None)
        {
            co_await EndRun(runtime, *level);
            co_return;
        }
        const std::pair<int, int64_t> state{MovesLeft(*level), GoalsLeft(*level)};
        // Progress means that the moves or the goals left have changed. Taps alone don't reset the
        // clock, so a bot that keeps tapping without effect still ends as stuck.
        if (state != lastState)
        {
            lastState = state;
            lastChange = now;
        }
        else if (now - lastChange >= STUCK_SECONDS)
        {
            Finish(runtime, level, "stuck");
            co_return;
        }
        // A player reads the tutorial card and closes it.
        if (auto* card = Vantu::UI::PopupHost::GetOpenedPopup<TutorialPopup>(false);
            card != nullptr && card->GetState() == Vantu::UI::Popup::State::Idle)
        {
            card->Close();
            continue;
        }
        if (!MayTap(*level, now - lastTap))
        {
            continue;
        }
        std::size_t groupSize = 0;
        Matchable* ball = ChooseBall(runtime, *level, groupSize);
        VurOzaCore::Booster* booster = ChooseBooster(*level, groupSize);
        const engine::Camera* camera = engine::Camera::GetMain(runtime);
        if (camera == nullptr)
        {
            continue;
        }
        // Only the best booster is tested for reach. If a tap can't get to it, the turn goes to
        // the ball, if there is one.
        booster = booster != nullptr && engine::WorldPointerInput::TapReaches(runtime, booster->GetGameObject())
                      ? booster
                      : nullptr;
        // Power-ups are the last resort, tried when neither a ball nor a booster can be tapped.
        // When none is used, lastTap stays as it was and the next pass looks again.
        if (ball == nullptr && booster == nullptr)
        {
            bool used = false;
            if (m_usePowerUps)
            {
                co_await UsePowerUp(runtime, *level, used);
            }
            if (used)
            {
                ++m_powerUps;
                // Read afresh, because now dates from before the frames the taps took; the same
                // holds after Tap below.
                lastTap = time.UnscaledTimeAsDouble();
            }
            continue;
        }
        // A booster still chosen here hits more than the ball's group, so it goes first.
        // state.first, passed on below, is the number of moves left before the tap.
        const engine::Vector3 target =
            booster ? booster->GetTransform().GetPosition() : ball->GetTransform().GetPosition();
        co_await Tap(runtime, hooked, camera->WorldToScreenPoint(target), booster, state.first);
        lastTap = time.UnscaledTimeAsDouble();
    }
}

} // namespace glimmer
