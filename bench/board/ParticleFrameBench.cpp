#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include "BoardScenes.h"
#include "board/services/ParticleManager.h"
#include "content/board/BoardContent.h"
#include "engine/core/Runtime.h"
#include "level/runtime/VurOzaLevel.h"

namespace
{
using Clock = std::chrono::steady_clock;
using glimmer::bench::FRAME;
using glimmer::bench::GameBoard;

constexpr int POP_BALLS = 20;
/// A pop of POP_BALLS balls every this many frames keeps bursts alive in most frames.
constexpr int POP_EVERY = 20;
constexpr float SETTLE_SECONDS = 10.0f;

/// The largest level filled and settled, as the board frame bench has it.
GameBoard SettledBoard()
{
    GameBoard board(glimmer::bench::LevelWithLargestSpawnLimit(), 3);
    board.FillToSpawnLimit();
    board.runtime->RunFor(SETTLE_SECONDS, FRAME);
    return board;
}

/// The same scene twice, one board popping 20 balls' bursts every 20 frames, one without particles:
/// `particles_us` and `plain_us` a frame, `ratio` = particles / plain.
void BM_BoardFrameWithParticles(benchmark::State& state)
{
    GameBoard popping = SettledBoard();
    GameBoard plain = SettledBoard();
    auto& particles = *popping.Level().GetGameObject().GetComponent<VurOzaCore::ParticleManager>();
    const engine::Template* pop =
        popping.runtime->GetTemplates().Find(std::string(BoardContent::BURST_PREFIX) + "PopRED");
    Clock::duration withParticles{};
    Clock::duration without{};
    long long frames = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        if (frames % POP_EVERY == 0)
        {
            for (int i = 0; i < POP_BALLS; ++i)
            {
                particles.EmitParticles(pop, {static_cast<float>(i % 5) - 2.0f, static_cast<float>(i / 5), 0.0f});
            }
        }
        popping.runtime->Step(FRAME);
        const Clock::time_point middle = Clock::now();
        plain.runtime->Step(FRAME);
        const Clock::time_point end = Clock::now();
        withParticles += middle - start;
        without += end - middle;
        ++frames;
    }
    const double count = static_cast<double>(std::max(frames, 1LL));
    const double particlesSeconds = std::chrono::duration<double>(withParticles).count();
    const double plainSeconds = std::chrono::duration<double>(without).count();
    state.counters["particles_us"] = particlesSeconds * 1e6 / count;
    state.counters["plain_us"] = plainSeconds * 1e6 / count;
    state.counters["ratio"] = plainSeconds > 0.0 ? particlesSeconds / plainSeconds : 0.0;
}
BENCHMARK(BM_BoardFrameWithParticles)->Unit(benchmark::kMicrosecond);

} // namespace
