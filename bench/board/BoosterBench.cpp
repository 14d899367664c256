// Booster blasts and animated boosters beside the bare Box2D work of the same shapes.
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "BoardScenes.h"
#include "board/balls/MatchManager.h"
#include "board/balls/Matchable.h"
#include "board/boosters/Booster.h"
#include "board/boosters/BoosterManager.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/runtime/VurOzaLevel.h"

namespace
{
using Clock = std::chrono::steady_clock;
using glimmer::bench::AwakeBalls;
using glimmer::bench::FRAME;
using glimmer::bench::GameBoard;
using glimmer::bench::RawBoard;
using VurOzaCore::Booster;

// Pile size, colours and wall gap go straight to DropIntoFlatBox; changing one changes the load on
// both sides, because the raw board is copied from the finished pile.
constexpr int PILE_BALLS = 150;
constexpr int PILE_COLOURS = 4;
constexpr float PILE_WALL_GAP = 9.7f;
// 300 frames of 0.02 s give the pile six simulated seconds to come to rest before anything is
// timed.
constexpr int SETTLE_FRAMES = 300;

/// A resting pile of 150 balls in the flat box, and its raw twin.
struct Pile
{
    // The balls have to be dropped before the settling frames, so that a RawBoard copied
    // afterwards starts from settled positions instead of falling balls.
    Pile() : game(1, 11)
    {
        game.DropIntoFlatBox(PILE_BALLS, PILE_COLOURS, PILE_WALL_GAP);
        game.runtime->RunFrames(SETTLE_FRAMES, FRAME);
    }
    VurOzaCore::BoosterManager& Manager() const { return *game.Level().Boosters(); }
    GameBoard game;
};

// Gathers the fixtures whose shapes overlap a box. The world query reports fixtures by their
// bounding boxes, so a ball near a corner can be reported without touching; the shape test drops
// those. The caller sets box and at before a query. The list is not cleared between queries, so a
// fixture inside two boxes is listed twice.
class AabbCollector : public b2QueryCallback
{
public:
    std::vector<b2Fixture*> found;
    b2PolygonShape box;
    b2Transform at;
    bool ReportFixture(b2Fixture* fixture) override
    {
        if (b2TestOverlap(&box, 0, fixture->GetShape(), 0, at, fixture->GetBody()->GetTransform()))
        {
            found.push_back(fixture);
        }
        // True lets the query go on; false would end it at this fixture.
        return true;
    }
};

class FirstHit : public b2RayCastCallback
{
public:
    // Returning the fraction shortens the ray to this hit, so later reports can only be nearer and
    // the cast works its way to the closest fixture.
    float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float fraction) override { return fraction; }
};

/// The raw form of a four-way blast area: the two boxes' overlaps, then a cast to every hit.
int RawFourWay(b2World& world, b2Vec2 centre, engine::Vector2 horizontal, engine::Vector2 vertical)
{
    AabbCollector collector;
    collector.at.Set(centre, 0.0f);
    for (const engine::Vector2 size : {horizontal, vertical})
    {
        // SetAsBox takes half extents: a blast size of 4 by 1 gives 2 and 0.5. The transform has
        // no rotation, so the query bounds below span the same rectangle.
        collector.box.SetAsBox(size.x * 0.5f, size.y * 0.5f);
        b2AABB aabb;
        aabb.lowerBound = centre - b2Vec2(size.x * 0.5f, size.y * 0.5f);
        aabb.upperBound = centre + b2Vec2(size.x * 0.5f, size.y * 0.5f);
        world.QueryAABB(&collector, aabb);
    }
    FirstHit cast;
    for (b2Fixture* fixture : collector.found)
    {
        const b2Vec2 to = fixture->GetBody()->GetPosition();
        // Box2D asserts that a ray has a length, so a body exactly at the centre gets no cast,
        // though it still counts in the returned total.
        if (b2DistanceSquared(to, centre) > 0.0f)
        {
            world.RayCast(&cast, centre, to);
        }
    }
    return static_cast<int>(collector.found.size());
}

void BM_FourWayBlastAreaIntoPile(benchmark::State& state)
{
    Pile pile;
    // Copied before the booster exists, so the raw world holds the pile without it.
    RawBoard raw(*pile.game.runtime);
    engine::GameObject* object =
        pile.Manager().CreateBooster(Booster::FourWay, Booster::BigMatch, {0.0f, 1.0f, 0.0f}, false);
    Booster& booster = *object->GetComponent<Booster>();
    // The booster goes through one frame before its position is read. Neither world is stepped
    // after this, so the rounds repeat the query on a pile at rest.
    pile.game.runtime->Step(FRAME);
    const engine::Vector3 centre = booster.GetTransform().GetPosition();
    Clock::duration game{};
    Clock::duration bare{};
    long long rounds = 0;
    std::size_t hits = 0;
    for (auto _ : state)
    {
        // The middle reading closes the game's part and opens the raw part, so both are timed
        // within the same round. The returned list is destroyed after the last reading and stays
        // out of both totals.
        const Clock::time_point start = Clock::now();
        const VurOzaCore::BoosterManager::ColliderList area = pile.Manager().FindBlastAreaColliders(booster);
        const Clock::time_point middle = Clock::now();
        benchmark::DoNotOptimize(RawFourWay(raw.world, b2Vec2(centre.x, centre.y),
                                            booster.GetBlastSize(Booster::Horizontal),
                                            booster.GetBlastSize(Booster::Vertical)));
        bare += Clock::now() - middle;
        game += middle - start;
        hits = area.size();
        ++rounds;
    }
    const double gameUs = std::chrono::duration<double, std::micro>(game).count() / static_cast<double>(rounds);
    const double rawUs = std::chrono::duration<double, std::micro>(bare).count() / static_cast<double>(rounds);
    state.counters["game_us"] = gameUs;
    state.counters["raw_us"] = rawUs;
    state.counters["ratio"] = rawUs > 0.0 ? gameUs / rawUs : 0.0;
    state.counters["hits"] = static_cast<double>(hits);
}

void BM_FrameWithTenAnimatedBoosters(benchmark::State& state)
{
    Pile pile;
    std::vector<Booster*> boosters;
    for (int i = 0; i < 10; ++i)
    {
        // Ten boosters 0.8 apart, from -3.6 for i = 0 to 3.6 for i = 9; even indices are Circle,
        // odd ones Vertical.
        const float x = -3.6f + 0.8f * static_cast<float>(i);
        engine::GameObject* object = pile.Manager().CreateBooster(i % 2 ? Booster::Vertical : Booster::Circle,
                                                                  Booster::NormalMatch, {x, 4.0f, 0.0f}, false);
        boosters.push_back(object->GetComponent<Booster>());
    }
    pile.game.runtime->RunFrames(SETTLE_FRAMES, FRAME);
    // Copied after the boosters have settled, so both worlds enter the loop from the same
    // positions. The default mode takes over only bodies with a circle.
    RawBoard raw(*pile.game.runtime);
    Clock::duration game{};
    Clock::duration bare{};
    long long frames = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        raw.Step();
        const Clock::time_point middle = Clock::now();
        pile.game.runtime->Step(FRAME);
        game += Clock::now() - middle;
        bare += middle - start;
        ++frames;
    }
    const double gameUs = std::chrono::duration<double, std::micro>(game).count() / static_cast<double>(frames);
    const double rawUs = std::chrono::duration<double, std::micro>(bare).count() / static_cast<double>(frames);
    state.counters["game_us"] = gameUs;
    state.counters["raw_us"] = rawUs;
    state.counters["ratio"] = rawUs > 0.0 ? gameUs / rawUs : 0.0;
    // Read after the loop, these counts describe the final state, not an average. They tell
    // whether the two sides had comparable work, since a sleeping pile costs far less to step than
    // a moving one.
    int awakeBoosters = 0;
    for (const Booster* booster : boosters)
    {
        awakeBoosters += booster->RigidBody2D()->IsAwake() ? 1 : 0;
    }
    state.counters["game_awake_balls"] = AwakeBalls(pile.game.Level().matchManager->GetAllMatchables());
    state.counters["game_awake_boosters"] = awakeBoosters;
    state.counters["raw_awake"] = raw.AwakeCount();
    // Box2D keeps a contact for a pair whose bounding boxes overlap, so this includes pairs that
    // do not touch.
    state.counters["raw_contacts"] = raw.world.GetContactCount();
}

} // namespace

// The time the library prints covers a whole round with both sides in it; the split is in the
// counters, already in microseconds.
BENCHMARK(BM_FourWayBlastAreaIntoPile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithTenAnimatedBoosters)->Unit(benchmark::kMicrosecond);
