#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <vector>

#include "BoardBot.h"
#include "board/MatchManager.h"
#include "board/Matchable.h"
#include "board/SpawnDefinitions.h"
#include "board/SpawnableSpawner.h"
#include "content/board/BoardContent.h"
#include "content/level/LevelContent.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/PolygonDecomposer.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/runtime/VurOzaLevel.h"

namespace
{
using Clock = std::chrono::steady_clock;

constexpr int BALLS = 150;
/// One physics step a frame, so both sides do the same physics work.
constexpr float FRAME = 0.02f;
constexpr float SETTLE_SECONDS = 25.0f;

std::unique_ptr<engine::Runtime> MakeRuntime(std::uint64_t seed)
{
    engine::RuntimeOptions options;
    options.dataPath = GLIMMER_DATA_DIR;
    options.persistentDataPath = "bench_board_userdata";
    options.seed = seed;
    auto runtime = std::make_unique<engine::Runtime>(options);
    RegisterLevelContent(*runtime);
    RegisterBoardContent(*runtime);
    return runtime;
}

/// A built-in level filled to 150 balls and left to settle (as far as it does: a level sized for
/// fewer balls keeps some of them moving).
struct GameBoard
{
    explicit GameBoard(int level) : runtime(MakeRuntime(3))
    {
        LevelContent::LoadBuiltInLevel(*runtime, level);
        runtime->RunUntil([this] { return Level() && Level()->IsLevelRunning(); }, 30.0f, FRAME);
        Level()->spawnDefinitions->Data().totalAmount = BALLS;
        runtime->RunFor(SETTLE_SECONDS, FRAME);
    }
    VurOzaCore::VurOzaLevel* Level() const { return runtime->FindObjectOfType<VurOzaCore::VurOzaLevel>(); }

    std::unique_ptr<engine::Runtime> runtime;
};

/// The same bodies and static shapes in a world of their own.
struct RawBoard
{
    explicit RawBoard(engine::Runtime& runtime) : world(b2Vec2(0.0f, -9.81f))
    {
        b2BodyDef groundDef;
        b2Body* ground = world.CreateBody(&groundDef);
        for (engine::Collider2D* collider : runtime.FindObjectsOfType<engine::Collider2D>())
        {
            engine::Rigidbody2D* body = collider->GetAttachedRigidbody();
            const engine::Transform& transform = collider->GetTransform();
            if (auto* circle = dynamic_cast<engine::CircleCollider2D*>(collider); circle != nullptr && body != nullptr)
            {
                b2BodyDef def;
                def.type = b2_dynamicBody;
                const engine::Vector3 position = transform.GetPosition();
                def.position.Set(position.x, position.y);
                def.linearVelocity.Set(body->GetVelocity().x, body->GetVelocity().y);
                b2Body* raw = world.CreateBody(&def);
                b2CircleShape shape;
                shape.m_radius = circle->GetRadius() * transform.GetLossyScale().x;
                b2FixtureDef fixture;
                fixture.shape = &shape;
                fixture.density = 1.0f;
                fixture.friction = 0.4f;
                raw->CreateFixture(&fixture);
                b2MassData mass;
                raw->GetMassData(&mass);
                mass.I *= body->GetMass() / mass.mass;
                mass.mass = body->GetMass();
                raw->SetMassData(&mass);
                raw->SetAwake(body->IsAwake());
                continue;
            }
            if (body != nullptr)
                continue;
            auto addPolygon = [ground, &transform](const std::vector<engine::Vector2>& local) {
                std::vector<engine::Vector2> outline;
                for (engine::Vector2 point : local)
                {
                    const engine::Vector3 world = transform.TransformPoint({point.x, point.y, 0.0f});
                    outline.push_back({world.x, world.y});
                }
                for (const std::vector<engine::Vector2>& piece : engine::PolygonDecomposer::Decompose(outline))
                {
                    std::vector<b2Vec2> vertices;
                    for (engine::Vector2 v : piece)
                        vertices.emplace_back(v.x, v.y);
                    b2PolygonShape shape;
                    if (vertices.size() < 3 || vertices.size() > b2_maxPolygonVertices)
                        continue;
                    shape.Set(vertices.data(), static_cast<int32>(vertices.size()));
                    b2FixtureDef fixture;
                    fixture.shape = &shape;
                    fixture.friction = 0.4f;
                    ground->CreateFixture(&fixture);
                }
            };
            if (auto* box = dynamic_cast<engine::BoxCollider2D*>(collider))
            {
                const engine::Vector2 half = box->GetSize() * 0.5f;
                addPolygon({{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}});
            }
            else if (auto* polygon = dynamic_cast<engine::PolygonCollider2D*>(collider))
            {
                for (int path = 0; path < polygon->GetPathCount(); ++path)
                    addPolygon(polygon->GetPath(path));
            }
        }
    }

    void Step() { world.Step(FRAME, 8, 3); }
    int BodyCount() const { return world.GetBodyCount() - 1; }

    b2World world;
};


/// One game frame beside one raw step; awake wakes every body of both worlds first, so that both
/// solve the whole pile rather than skip it asleep.
void FrameBesideRawBox2D(benchmark::State& state, bool awake)
{
    GameBoard game(static_cast<int>(state.range(0)));
    RawBoard raw(*game.runtime);
    VurOzaCore::MatchManager& matches = *game.Level()->matchManager;
    Clock::duration gameTime{};
    Clock::duration rawTime{};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        if (awake)
            for (b2Body* body = raw.world.GetBodyList(); body != nullptr; body = body->GetNext())
                body->SetAwake(true);
        raw.Step();
        const Clock::time_point middle = Clock::now();
        if (awake)
            for (const VurOzaCore::Matchable* ball : matches.GetAllMatchables())
                ball->RigidBody2D()->WakeUp();
        game.runtime->Step(FRAME);
        // The hold highlight asks for the group under the finger once a pulse; a frame may carry one.
        std::vector<VurOzaCore::Matchable*> group;
        const std::vector<VurOzaCore::Matchable*> balls = matches.GetAllMatchables();
        if (!balls.empty())
            matches.FindTouchingMatchables(*balls.front(), group);
        benchmark::DoNotOptimize(group.data());
        const Clock::time_point end = Clock::now();
        rawTime += middle - start;
        gameTime += end - middle;
    }
    const double rawSeconds = std::chrono::duration<double>(rawTime).count();
    const double gameSeconds = std::chrono::duration<double>(gameTime).count();
    const double iterations = static_cast<double>(state.iterations());
    state.counters["balls"] = static_cast<double>(matches.GetAllMatchables().size());
    int awakeBalls = 0;
    for (const VurOzaCore::Matchable* ball : matches.GetAllMatchables())
        awakeBalls += ball->RigidBody2D()->IsAwake() ? 1 : 0;
    state.counters["awake"] = awakeBalls;
    state.counters["raw_bodies"] = raw.BodyCount();
    state.counters["game_us"] = gameSeconds * 1e6 / iterations;
    state.counters["raw_us"] = rawSeconds * 1e6 / iterations;
    state.counters["ratio"] = rawSeconds > 0.0 ? gameSeconds / rawSeconds : 0.0;
}

/// One deadlock look (the stability walk and the any-group query) on the settled board beside one
/// game frame. Arg 1 gives every ball a colour of its own, so the query walks the whole board (a
/// deadlocked board) instead of stopping at the first group. A look comes every
/// DEADLOCK_CHECK_INTERVAL, so its share of the frame time is ratio / 30 at 60 frames a second.
void BM_DeadlockLookBesideFrame(benchmark::State& state)
{
    GameBoard game(4);
    VurOzaCore::VurOzaLevel& level = *game.Level();
    VurOzaCore::MatchManager& matches = *level.matchManager;
    if (state.range(0) == 1)
    {
        int colour = 0;
        for (VurOzaCore::Matchable* ball : matches.GetAllMatchables())
            ball->SetIndexAndColor(colour++);
    }
    Clock::duration lookTime{};
    Clock::duration frameTime{};
    bool found = false;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        found = level.IsLevelStable(VurOzaCore::VurOzaLevel::SETTLED_SQUARED_SPEED,
                                    VurOzaCore::VurOzaLevel::SETTLED_ANGULAR_SPEED) &&
                matches.HasGroupToTap();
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

void BM_BoardFrameResting(benchmark::State& state) { FrameBesideRawBox2D(state, false); }
void BM_BoardFrameAwake(benchmark::State& state) { FrameBesideRawBox2D(state, true); }


void BM_HeadlessPlaySpeed(benchmark::State& state)
{
    double simulated = 0.0;
    Clock::duration wall{};
    int level = 0;
    for (auto _ : state)
    {
        const int number = 1 + level++ % 3;
        std::unique_ptr<engine::Runtime> runtime = MakeRuntime(9);
        const Clock::time_point start = Clock::now();
        LevelContent::LoadBuiltInLevel(*runtime, number);
        glimmer::BoardBot bot(number);
        bot.Start(*runtime);
        runtime->RunUntil([&bot] { return bot.Result().has_value(); }, 600.0f, 1.0f / 60.0f);
        wall += Clock::now() - start;
        simulated += runtime->GetTime().UnscaledTimeAsDouble();
    }
    const double wallSeconds = std::chrono::duration<double>(wall).count();
    state.counters["simulated_s"] = simulated;
    state.counters["speedup"] = wallSeconds > 0.0 ? simulated / wallSeconds : 0.0;
}

} // namespace

// Level 4 has the deepest well of the built-in levels; 150 balls fill it to the brim.
BENCHMARK(BM_BoardFrameResting)->Unit(benchmark::kMicrosecond)->Arg(4);
BENCHMARK(BM_BoardFrameAwake)->Unit(benchmark::kMicrosecond)->Arg(4);
BENCHMARK(BM_DeadlockLookBesideFrame)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);
BENCHMARK(BM_HeadlessPlaySpeed)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK_MAIN();
