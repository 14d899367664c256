// The screen layout's cost in a drawn level frame: level 1 on a full board drawn off-screen with
// the HUD's bands, the board camera between them and the letterbox to the portrait reference,
// against the same frame with none of them (the board camera on the whole screen), frame by frame
// in turn in one binary.
#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include "BoardScenes.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderServer.h"
#include "engine/render/SdlSurfaceBackend.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "level/runtime/LevelCamera.h"
#include "level/runtime/VurOzaLevel.h"

namespace
{
using Clock = std::chrono::steady_clock;
using glimmer::bench::FRAME;
using glimmer::bench::GameBoard;

constexpr int LAYOUT_LEVEL = 1;
constexpr float SETTLE_SECONDS = 4.0f;

/// Level 1 drawn off-screen at that size; with the layout as the game has it, or without it.
struct DrawnBoard
{
    DrawnBoard(int width, int height, bool layout) : game(LAYOUT_LEVEL, 5)
    {
        auto& render = game.runtime->GetServer<engine::RenderServer>();
        render.SetBackend(engine::SdlSurfaceBackend::Create(width, height));
        render.SetLetterbox(layout ? engine::CanvasScaler::REFERENCE_RESOLUTION : engine::Vector2{0.0f, 0.0f});
        if (!layout)
        {
            game.Level().GetLevelCamera()->viewport = {0.0f, 0.0f, 1.0f, 1.0f};
            for (engine::Image* image : game.runtime->FindObjectsOfType<engine::Image>())
            {
                const std::string& name = image->GetGameObject().GetName();
                if (name == "TopBand" || name == "BottomBand")
                {
                    image->GetGameObject().SetActive(false);
                }
            }
        }
        game.runtime->RunFor(SETTLE_SECONDS, FRAME);
    }

    GameBoard game;
};

void BM_LevelFrameWithTheLayout(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    DrawnBoard layout(width, height, true);
    DrawnBoard plain(width, height, false);
    Clock::duration withLayout{};
    Clock::duration without{};
    long long frames = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        layout.game.runtime->Step(FRAME);
        const Clock::time_point middle = Clock::now();
        plain.game.runtime->Step(FRAME);
        const Clock::time_point end = Clock::now();
        withLayout += middle - start;
        without += end - middle;
        ++frames;
    }
    const double count = static_cast<double>(frames > 0 ? frames : 1);
    const double layoutSeconds = std::chrono::duration<double>(withLayout).count();
    const double plainSeconds = std::chrono::duration<double>(without).count();
    state.counters["layout_us"] = layoutSeconds * 1e6 / count;
    state.counters["plain_us"] = plainSeconds * 1e6 / count;
    state.counters["ratio"] = plainSeconds > 0.0 ? layoutSeconds / plainSeconds : 0.0;
}
BENCHMARK(BM_LevelFrameWithTheLayout)
    ->Unit(benchmark::kMicrosecond)
    ->Args({540, 960})
    ->Args({1280, 720})
    ->Args({400, 960})
    ->Iterations(400);

} // namespace
