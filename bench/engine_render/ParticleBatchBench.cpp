// The particles of a 20-ball pop drawn as one batch, beside the same number of plain sprite draws
// (circles of the same size and colour), both on an off-screen surface of the game's screen size.
#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderServer.h"
#include "engine/render/SdlSurfaceBackend.h"
#include "engine/render/SpriteRenderer.h"

namespace
{

using Clock = std::chrono::steady_clock;

/// A ball's pop bursts 14 particles.
constexpr int POP_BALLS = 20;
constexpr int PARTICLES_A_POP = 14;
// Comes to 20 * 14 = 280, used both for the number emitted into the batch and for the number of
// sprite objects, so the two sides draw equally many circles.
constexpr int PARTICLES = POP_BALLS * PARTICLES_A_POP;
// The particles take this as their start size, while the sprite's shape is made at 100 times it,
// 12 by 12. Both read this constant, so a change here keeps the two sizes matched.
constexpr float SIZE = 0.12f;

std::unique_ptr<engine::Runtime> Scene()
{
    auto runtime = std::make_unique<engine::Runtime>();
    runtime->GetServer<engine::RenderServer>().SetBackend(engine::SdlSurfaceBackend::Create(
        engine::DisplaySettings::DEFAULT_WIDTH, engine::DisplaySettings::DEFAULT_HEIGHT));
    engine::GameObject& camera = runtime->CreateGameObject("Camera");
    camera.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    camera.AddComponent<engine::Camera>().SetOrthographicSize(8.0f);
    return runtime;
}

void BM_PopParticleBatchAgainstSpriteDraws(benchmark::State& state)
{
    std::unique_ptr<engine::Runtime> batched = Scene();
    engine::ParticleSystem& system = batched->CreateGameObject("Pop").AddComponent<engine::ParticleSystem>();
    engine::ParticleSettings& settings = system.GetSettings();
    // The particles come from the single Emit call below, not from the system starting by itself.
    settings.playOnAwake = false;
    settings.startSpeed = 2.0f;
    settings.startSize = SIZE;
    // Far longer than the one simulated second that is run, so no particle expires and the batch
    // keeps its full count through the timed loop.
    settings.startLifetime = 1e6f;
    system.Emit(PARTICLES);
    batched->RunFor(1.0f, 0.1f); // spread out over a circle of radius 2, as a pop's

    std::unique_ptr<engine::Runtime> sprites = Scene();
    const auto circle =
        engine::Sprite::CreateShape("Particle", engine::SpriteShape::Circle, {SIZE * 100.0f, SIZE * 100.0f});
    for (int i = 0; i < PARTICLES; ++i)
    {
        engine::GameObject& object = sprites->CreateGameObject("Particle");
        // Lays the sprites out in 20 columns and 14 rows, 0.3 apart. For i = 279 the column is 19
        // and the row 13, which gives x = 2.7 and y = 1.9.
        object.GetTransform().SetPosition(
            {static_cast<float>(i % 20) * 0.3f - 3.0f, static_cast<float>(i / 20) * 0.3f - 2.0f, 0.0f});
        object.AddComponent<engine::SpriteRenderer>().SetSprite(circle);
    }

    Clock::duration batchTime{};
    Clock::duration spriteTime{};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        // A step of zero seconds runs a frame without moving time on, so each iteration draws the
        // same picture.
        batched->Step(0.0f);
        const Clock::time_point middle = Clock::now();
        sprites->Step(0.0f);
        const Clock::time_point end = Clock::now();
        batchTime += middle - start;
        spriteTime += end - middle;
    }
    // At least 1, so the divisions below hold even if no iteration ran.
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double batchSeconds = std::chrono::duration<double>(batchTime).count();
    const double spriteSeconds = std::chrono::duration<double>(spriteTime).count();
    state.counters["batch_us"] = batchSeconds * 1e6 / frames;
    state.counters["sprites_us"] = spriteSeconds * 1e6 / frames;
    // Below 1 the batch is the cheaper of the two; a sprite time of zero reports 0 instead of
    // dividing by it.
    state.counters["ratio"] = spriteSeconds > 0.0 ? batchSeconds / spriteSeconds : 0.0;
}
BENCHMARK(BM_PopParticleBatchAgainstSpriteDraws)->Unit(benchmark::kMicrosecond);

} // namespace
