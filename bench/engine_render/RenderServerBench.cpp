// Registration cost of renderers with the render server: each renderer registers when enabled and
// leaves when disabled, so a level load adds thousands in a row.
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"

namespace
{

using Clock = std::chrono::steady_clock;

void BM_AddRemoveRenderers(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    engine::Runtime runtime;
    std::vector<engine::SpriteRenderer*> renderers;
    renderers.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        renderers.push_back(&runtime.CreateGameObject("Sprite").AddComponent<engine::SpriteRenderer>());
    }
    Clock::duration spent{};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        for (engine::SpriteRenderer* renderer : renderers)
        {
            renderer->SetEnabled(false);
        }
        for (engine::SpriteRenderer* renderer : renderers)
        {
            renderer->SetEnabled(true);
        }
        spent += Clock::now() - start;
    }
    state.counters["ns_per_renderer"] =
        std::chrono::duration<double, std::nano>(spent).count() / static_cast<double>(state.iterations() * count);
}
BENCHMARK(BM_AddRemoveRenderers)->Arg(1000)->Arg(16000);

} // namespace

BENCHMARK_MAIN();
