/*
 * Steps the same pile of balls in the engine's physics and in a bare Box2D world and reports the
 * time of each and their ratio. Both worlds are built from the same walls and start positions,
 * with the bare one set up by hand to match the engine's bodies. After an untimed settling phase
 * the loop steps them in turn, either leaving the pile alone or waking the balls before each step.
 */
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace
{

using Clock = std::chrono::steady_clock;

constexpr int BALLS = 150;
constexpr int COLUMNS = 15;
constexpr float RADIUS = 0.3f;
constexpr float STEP = 0.02f;
// 1500 steps of 0.02 s are 30 simulated seconds.
constexpr int SETTLE_STEPS = 1500;

// A bin: floor and two walls, so that the pile comes to rest.
struct Wall
{
    engine::Vector2 center;
    engine::Vector2 size;
};
// The floor's top lies at y = 0 and the walls' inner faces at x = -5 and 5, so the starting grid
// has to fit between those.
constexpr Wall WALLS[] = {
    {{0.0f, -0.5f}, {12.0f, 1.0f}}, {{-5.5f, 5.0f}, {1.0f, 12.0f}}, {{5.5f, 5.0f}, {1.0f, 12.0f}}};

engine::Vector2 BallStart(int index)
{
    // Slightly staggered rows so the pile settles into a packing rather than perfect columns.
    int row = index / COLUMNS;
    // Ball 17 is in row 1, column 2: x = (2 - 7.5) * 0.62 + 0.31 = -3.1 and y = 0.97. The spacing
    // of 0.62 exceeds the diameter of 0.6, so balls start without overlap, and the leftmost edge,
    // -4.95, just clears the wall.
    int column = index % COLUMNS;
    return {(static_cast<float>(column) - COLUMNS / 2.0f) * 0.62f + (row % 2 == 0 ? 0.0f : 0.31f),
            0.35f + static_cast<float>(row) * 0.62f};
}

struct EngineWorld
{
    EngineWorld()
    {
        for (const Wall& wall : WALLS)
        {
            engine::GameObject& ground = runtime.CreateGameObject("Ground");
            ground.GetTransform().SetPosition({wall.center.x, wall.center.y, 0.0f});
            ground.AddComponent<engine::BoxCollider2D>().SetSize(wall.size);
        }
        for (int i = 0; i < BALLS; ++i)
        {
            engine::GameObject& ball = runtime.CreateGameObject("Ball");
            engine::Vector2 start = BallStart(i);
            ball.GetTransform().SetPosition({start.x, start.y, 0.0f});
            bodies.push_back(&ball.AddComponent<engine::Rigidbody2D>());
            ball.AddComponent<engine::CircleCollider2D>().SetRadius(RADIUS);
        }
    }

    engine::Runtime runtime;
    // Initialised from runtime, so it has to stay declared after it.
    engine::Physics2D& physics = runtime.GetServer<engine::Physics2D>();
    std::vector<engine::Rigidbody2D*> bodies;
};

struct BareWorld
{
    BareWorld() : world(b2Vec2(0.0f, -9.81f))
    {
        // Static colliders share one body at the origin, as the engine's do.
        b2BodyDef groundDef;
        b2Body* ground = world.CreateBody(&groundDef);
        for (const Wall& wall : WALLS)
        {
            b2PolygonShape box;
            // Box2D wants half extents, and the wall's centre goes into the shape because the
            // shared body stays at the origin.
            box.SetAsBox(wall.size.x * 0.5f, wall.size.y * 0.5f, b2Vec2(wall.center.x, wall.center.y), 0.0f);
            b2FixtureDef boxFixture;
            boxFixture.shape = &box;
            boxFixture.friction = 0.4f;
            ground->CreateFixture(&boxFixture);
        }
        for (int i = 0; i < BALLS; ++i)
        {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            engine::Vector2 start = BallStart(i);
            def.position.Set(start.x, start.y);
            def.angularDamping = 0.05f;
            b2Body* body = world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = RADIUS;
            b2FixtureDef fixture;
            fixture.shape = &circle;
            fixture.density = 1.0f;
            fixture.friction = 0.4f;
            // CreateFixture copies the shape, so the local circle may go out of scope. It also
            // recomputes the body's mass from the density, so the mass override has to follow it.
            body->CreateFixture(&fixture);
            // Rigidbody2D's default: unit mass, inertia in proportion, so both piles move alike.
            b2MassData mass;
            body->GetMassData(&mass);
            // The inertia is scaled while the old mass is still there. A radius of 0.3 at density
            // 1 gives a mass of about 0.283 and an inertia of about 0.0127, which becomes 0.045 at
            // unit mass.
            mass.I *= 1.0f / mass.mass;
            mass.mass = 1.0f;
            body->SetMassData(&mass);
            bodies.push_back(body);
        }
    }

    // Eight velocity and three position iterations per step.
    void Step() { world.Step(STEP, 8, 3); }

    b2World world;
    std::vector<b2Body*> bodies;
};

void StepBoth(benchmark::State& state, bool wake)
{
    EngineWorld ours;
    BareWorld bare;
    for (int i = 0; i < SETTLE_STEPS; ++i)
    {
        ours.physics.Simulate(STEP);
        bare.Step();
    }
    // Counted in the bare world after settling and before the loop wakes anything, so 0 means that
    // pile had gone to sleep, in the waking variant too.
    int awake = 0;
    for (b2Body* body : bare.bodies)
    {
        awake += body->IsAwake() ? 1 : 0;
    }
    Clock::duration oursTime{};
    Clock::duration bareTime{};
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        // Waking is timed on both sides. It also resets Box2D's sleep timer, so with a wake before
        // each step the balls do not fall asleep again during the loop.
        if (wake)
        {
            for (b2Body* body : bare.bodies)
            {
                body->SetAwake(true);
            }
        }
        bare.Step();
        Clock::time_point middle = Clock::now();
        if (wake)
        {
            for (engine::Rigidbody2D* body : ours.bodies)
            {
                body->WakeUp();
            }
        }
        ours.physics.Simulate(STEP);
        Clock::time_point end = Clock::now();
        bareTime += middle - start;
        oursTime += end - middle;
    }
    double bareSeconds = std::chrono::duration<double>(bareTime).count();
    double oursSeconds = std::chrono::duration<double>(oursTime).count();
    state.counters["bare_us"] = bareSeconds * 1e6 / static_cast<double>(state.iterations());
    state.counters["ours_us"] = oursSeconds * 1e6 / static_cast<double>(state.iterations());
    state.counters["awake"] = awake;
    state.counters["ratio"] = bareSeconds > 0.0 ? oursSeconds / bareSeconds : 0.0;
}

// Box2D skips solving sleeping bodies, so this variant mostly shows the fixed cost that a step has
// on either side.
void BM_RestingPileAsleep(benchmark::State& state)
{
    StepBoth(state, false);
}
// Here the contacts of the whole pile are solved in each step, which makes any fixed overhead a
// smaller share of the ratio.
void BM_RestingPileAwake(benchmark::State& state)
{
    StepBoth(state, true);
}

} // namespace

BENCHMARK(BM_RestingPileAsleep);
BENCHMARK(BM_RestingPileAwake);
BENCHMARK_MAIN();
