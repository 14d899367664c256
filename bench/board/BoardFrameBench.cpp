#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include <benchmark/benchmark.h>

#include "BoardScenes.h"
#include "board/balls/MatchManager.h"
#include "board/balls/Matchable.h"
#include "board/objects/Chain.h"
#include "board/objects/DynamicPlatform.h"
#include "board/objects/Portal.h"
#include "bot/BoardBot.h"
#include "content/level/LevelContent.h"
#include "engine/physics/Rigidbody2D.h"
#include "framework/assets/ContentBuildCache.h"
#include "level/runtime/VurOzaLevel.h"

namespace
{
using Clock = std::chrono::steady_clock;
using glimmer::bench::AwakeBalls;
using glimmer::bench::FRAME;
using glimmer::bench::GameBoard;
using glimmer::bench::RawBoard;
using glimmer::bench::RawBodies;
using VurOzaCore::Matchable;

constexpr int FLAT_BOX_BALLS = 150;
constexpr int FLAT_BOX_COLOURS = 4;
constexpr float FLAT_BOX_WALL_GAP = 9.7f;
constexpr int DROP_FRAMES = 3000;
/// A ball faster than this is still falling or rolling off the pile.
constexpr float LANDED_SPEED = 1.0f;
/// The level the flat box is built in (its own geometry is switched off).
constexpr int FLAT_BOX_HOST_LEVEL = 1;
constexpr float FILLED_SETTLE_SECONDS = 10.0f;

/// Frame times of both sides, reported per frame.
struct FrameTimes
{
    Clock::duration game{};
    Clock::duration raw{};
    long long frames = 0;

    void Report(benchmark::State& state) const
    {
        const double gameSeconds = std::chrono::duration<double>(game).count();
        const double rawSeconds = std::chrono::duration<double>(raw).count();
        const double count = static_cast<double>(std::max(frames, 1LL));
        state.counters["game_us"] = gameSeconds * 1e6 / count;
        state.counters["raw_us"] = rawSeconds * 1e6 / count;
        state.counters["ratio"] = rawSeconds > 0.0 ? gameSeconds / rawSeconds : 0.0;
    }
};

/// One raw step beside one game frame that carries a group query from a random ball (the hold
/// highlight asks for one a pulse). With awake, every body of both worlds is woken first.
void TimedFrame(GameBoard& game, RawBoard& raw, const std::vector<Matchable*>& balls, bool awake, FrameTimes& times)
{
    const Clock::time_point start = Clock::now();
    if (awake)
    {
        raw.WakeAll();
    }
    raw.Step();
    const Clock::time_point middle = Clock::now();
    if (awake)
    {
        for (const Matchable* ball : balls)
        {
            ball->RigidBody2D()->WakeUp();
        }
    }
    game.runtime->Step(FRAME);
    if (!balls.empty())
    {
        Matchable& ball =
            *balls[static_cast<std::size_t>(game.runtime->GetRandom().Range(0, static_cast<int>(balls.size())))];
        std::vector<Matchable*> group;
        game.Level().matchManager->FindTouchingMatchables(ball, group);
        benchmark::DoNotOptimize(group.data());
    }
    const Clock::time_point end = Clock::now();
    times.raw += middle - start;
    times.game += end - middle;
    ++times.frames;
}

bool AnyFasterThan(const std::vector<Matchable*>& balls, float speed)
{
    for (const Matchable* ball : balls)
    {
        if (ball->RigidBody2D()->GetVelocity().SqrMagnitude() > speed * speed)
        {
            return true;
        }
    }
    return false;
}

/// 150 balls of four colours dropped at random into a flat box, 3000 frames from the drop (falling,
/// settling, asleep) or with every body kept awake, beside a raw world of the same bodies.
void FlatBoxFromTheDrop(benchmark::State& state, bool awake)
{
    FrameTimes times;
    double gameAsleep = -1.0;
    double rawAsleep = -1.0;
    double landed = 0.0;
    std::uint64_t seed = 11;
    for (auto _ : state)
    {
        state.PauseTiming();
        GameBoard game(FLAT_BOX_HOST_LEVEL, seed++);
        game.DropIntoFlatBox(FLAT_BOX_BALLS, FLAT_BOX_COLOURS, FLAT_BOX_WALL_GAP);
        RawBoard raw(*game.runtime);
        const std::vector<Matchable*> balls = game.Level().matchManager->GetAllMatchables();
        state.ResumeTiming();
        gameAsleep = -1.0;
        rawAsleep = -1.0;
        for (int frame = 1; frame <= DROP_FRAMES; ++frame)
        {
            TimedFrame(game, raw, balls, awake, times);
            const double seconds = frame * static_cast<double>(FRAME);
            if (AnyFasterThan(balls, LANDED_SPEED))
            {
                landed = seconds;
            }
            if (gameAsleep < 0.0 && AwakeBalls(balls) == 0)
            {
                gameAsleep = seconds;
            }
            if (rawAsleep < 0.0 && raw.AwakeCount() == 0)
            {
                rawAsleep = seconds;
            }
        }
        state.counters["balls"] = static_cast<double>(balls.size());
        state.counters["raw_bodies"] = raw.BodyCount();
    }
    times.Report(state);
    state.counters["landed_s"] = landed;
    state.counters["game_asleep_s"] = gameAsleep;
    state.counters["raw_asleep_s"] = rawAsleep;
}

void BM_FlatBoxFromTheDrop(benchmark::State& state)
{
    FlatBoxFromTheDrop(state, false);
}
void BM_FlatBoxAwake(benchmark::State& state)
{
    FlatBoxFromTheDrop(state, true);
}

/// The built-in level with the highest spawn limit, filled to it and left to settle, frame by frame
/// beside its raw world.
void LargestLevelFilled(benchmark::State& state, bool awake)
{
    const int number = glimmer::bench::LevelWithLargestSpawnLimit();
    GameBoard game(number, 3);
    game.FillToSpawnLimit();
    game.runtime->RunFor(FILLED_SETTLE_SECONDS, FRAME);
    RawBoard raw(*game.runtime);
    const std::vector<Matchable*> balls = game.Level().matchManager->GetAllMatchables();
    FrameTimes times;
    for (auto _ : state)
    {
        TimedFrame(game, raw, balls, awake, times);
    }
    times.Report(state);
    state.counters["level"] = number;
    state.counters["balls"] = static_cast<double>(balls.size());
    state.counters["awake"] = AwakeBalls(balls);
    state.counters["raw_awake"] = raw.AwakeCount();
}

void BM_LargestLevelFilled(benchmark::State& state)
{
    LargestLevelFilled(state, false);
}
void BM_LargestLevelFilledAwake(benchmark::State& state)
{
    LargestLevelFilled(state, true);
}

std::string ReadBenchFile(const std::string& name)
{
    std::ifstream file(std::string(GLIMMER_BENCH_BOARD_DIR) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

/// A board with every kind of level object (ten two-link chains, two moving platforms, two portal
/// pairs, destroyables of each kind, locks and a key, paint, glass, a blast wall, a path terrain and a
/// rescue area), filled to its spawn limit, frame by frame beside the raw Box2D step of the same
/// bodies, hinges and static shapes.
void BM_LevelObjectsBoard(benchmark::State& state)
{
    GameBoard game(ReadBenchFile("LevelObjectsBoard.json"), 5);
    game.FillToSpawnLimit();
    game.runtime->RunFor(FILLED_SETTLE_SECONDS, FRAME);
    RawBoard raw(*game.runtime, RawBodies::Everything);
    FrameTimes times;
    for (auto _ : state)
    {
        TimedFrame(game, raw, {}, false, times);
    }
    times.Report(state);
    state.counters["links"] = static_cast<double>(game.runtime->FindObjectsOfType<VurOzaCore::ChainLink>().size());
    state.counters["platforms"] =
        static_cast<double>(game.runtime->FindObjectsOfType<VurOzaCore::DynamicPlatform>().size());
    state.counters["portals"] = static_cast<double>(game.runtime->FindObjectsOfType<VurOzaCore::Portal>().size());
    state.counters["raw_bodies"] = raw.BodyCount();
    state.counters["raw_joints"] = raw.world.GetJointCount();
}

/// The bot plays every built-in level once, each on a fresh runtime: simulated seconds per wall second.
/// One look for a deadlocked board (stability, then a tappable group) beside one game frame, on
/// level 4 filled to its spawn limit; Arg 1 recolours every ball apart (the worst case, a deadlocked
/// board) instead of stopping at the first group. A look comes every DEADLOCK_CHECK_INTERVAL, so its
/// share of the frame time is ratio / 30 at 60 frames a second.
void BM_DeadlockLookBesideFrame(benchmark::State& state)
{
    GameBoard game(4, 3);
    game.FillToSpawnLimit();
    VurOzaCore::VurOzaLevel& level = game.Level();
    VurOzaCore::MatchManager& matches = *level.matchManager;
    if (state.range(0) == 1)
    {
        int colour = 0;
        for (VurOzaCore::Matchable* ball : matches.GetAllMatchables())
        {
            ball->SetIndexAndColor(colour++);
        }
    }
    Clock::duration lookTime{};
    Clock::duration frameTime{};
    bool found = false;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        found = level.IsLevelStable() && matches.HasGroupToTap();
        benchmark::DoNotOptimize(found);
        const Clock::time_point middle = Clock::now();
        game.runtime->Step(FRAME);
        lookTime += middle - start;
        frameTime += Clock::now() - middle;
    }
    const double lookSeconds = std::chrono::duration<double>(lookTime).count();
    const double frameSeconds = std::chrono::duration<double>(frameTime).count();
    const double iterations = static_cast<double>(state.iterations());
    state.counters["group"] = found ? 1.0 : 0.0;
    state.counters["look_us"] = lookSeconds * 1e6 / iterations;
    state.counters["frame_us"] = frameSeconds * 1e6 / iterations;
    state.counters["ratio"] = frameSeconds > 0.0 ? lookSeconds / frameSeconds : 0.0;
}

void BM_HeadlessPlaySpeed(benchmark::State& state)
{
    const int levels = glimmer::bench::BuiltInLevelCount();
    double simulated = 0.0;
    Clock::duration wall{};
    // Made once, as the game's level lists make theirs once per process; each level's start-up,
    // its runtime and content registration included, is timed with its play.
    auto cache = std::make_shared<Vantu::ContentBuildCache>();
    for (auto _ : state)
    {
        for (int number = 1; number <= levels; ++number)
        {
            const Clock::time_point start = Clock::now();
            std::unique_ptr<engine::Runtime> runtime = glimmer::bench::MakeRuntime(9, cache);
            LevelContent::LoadBuiltInLevel(*runtime, number);
            glimmer::BoardBot bot(number);
            bot.Start(*runtime);
            runtime->RunUntil([&bot] { return bot.Result().has_value(); }, 600.0f, 1.0f / 60.0f);
            wall += Clock::now() - start;
            simulated += runtime->GetTime().UnscaledTimeAsDouble();
        }
    }
    const double wallSeconds = std::chrono::duration<double>(wall).count();
    state.counters["levels"] = levels;
    state.counters["simulated_s"] = simulated;
    state.counters["speedup"] = wallSeconds > 0.0 ? simulated / wallSeconds : 0.0;
}

} // namespace

BENCHMARK(BM_DeadlockLookBesideFrame)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);
BENCHMARK(BM_FlatBoxFromTheDrop)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FlatBoxAwake)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LargestLevelFilled)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LargestLevelFilledAwake)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelObjectsBoard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessPlaySpeed)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_MAIN();
