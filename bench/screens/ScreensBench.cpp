// The map's resource bar with 30 reward icons flying to it, drawn off-screen, beside a frame of as
// many ready-made textures: labels must keep their rasterised picture and flights must cost little.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/RenderServer.h"
#include "engine/render/SdlSurfaceBackend.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/kernel/Variable.h"
#include "screens/RewardObjectFloater.h"

namespace
{

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
constexpr int ICONS = 30;
constexpr int LABELS = 4;

engine::RectTransform& Rect(engine::Runtime& runtime, const char* name, engine::Transform* parent,
                            engine::Vector2 position, engine::Vector2 size)
{
    engine::RectTransform& rect = engine::RectTransform::Create(runtime, name, parent);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

std::unique_ptr<engine::Runtime> MakeRuntime(engine::RectTransform*& canvas)
{
    engine::RuntimeOptions options;
    options.dataPath = GLIMMER_DATA_DIR;
    auto runtime = std::make_unique<engine::Runtime>(options);
    runtime->GetServer<engine::RenderServer>().SetBackend(engine::SdlSurfaceBackend::Create(WIDTH, HEIGHT));
    canvas = &engine::RectTransform::Create(*runtime, "Canvas");
    canvas->GetGameObject().AddComponent<engine::Canvas>();
    canvas->GetGameObject().AddComponent<engine::CanvasScaler>();
    return runtime;
}

void BM_ResourceBarWithFlyingIcons(benchmark::State& state)
{
    engine::RectTransform* canvas = nullptr;
    std::unique_ptr<engine::Runtime> runtime = MakeRuntime(canvas);
    engine::RectTransform& bar = Rect(*runtime, "ResourceBar", canvas, {0.0f, 600.0f}, {700.0f, 96.0f});
    bar.GetGameObject().AddComponent<engine::Image>().SetColor({0.1f, 0.2f, 0.5f, 1.0f});
    for (int i = 0; i < LABELS; ++i)
    {
        engine::RectTransform& label =
            Rect(*runtime, "Label", &bar, {-240.0f + 160.0f * static_cast<float>(i), 0.0f}, {150.0f, 60.0f});
        label.GetGameObject().AddComponent<engine::Text>().SetText(std::to_string(100 + i));
    }
    auto& position = runtime->GetAssets().Create<Vantu::AnimationCurveVariable>(
        "Position", engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0e6f, 1.0f));
    for (int i = 0; i < ICONS; ++i)
    {
        engine::RectTransform& icon =
            Rect(*runtime, "Icon", canvas, {-300.0f + 20.0f * static_cast<float>(i), -400.0f}, {64.0f, 64.0f});
        icon.GetGameObject().AddComponent<engine::Image>().SetColor({1.0f, 0.8f, 0.2f, 1.0f});
        auto& floater = icon.GetGameObject().AddComponent<RewardObjectFloater>();
        floater.Position = &position;
        floater.Init(bar.GetTransform().GetPosition(), nullptr, true, false);
    }
    runtime->Step();
    for (auto _ : state)
    {
        runtime->Step();
    }
    state.counters["frames"] = static_cast<double>(state.iterations());
}
BENCHMARK(BM_ResourceBarWithFlyingIcons)->Unit(benchmark::kMicrosecond);

void BM_ReadyMadeTextures(benchmark::State& state)
{
    engine::RectTransform* canvas = nullptr;
    std::unique_ptr<engine::Runtime> runtime = MakeRuntime(canvas);
    auto texture = std::make_shared<engine::Texture2D>("ready", engine::PixelBuffer::Filled(64, 64, 255, 200, 50, 255));
    const auto sprite = engine::Sprite::Create("ready", texture, {0.0f, 0.0f, 64.0f, 64.0f});
    for (int i = 0; i < ICONS + LABELS + 1; ++i)
    {
        engine::RectTransform& image =
            Rect(*runtime, "Image", canvas, {-300.0f + 18.0f * static_cast<float>(i), 0.0f}, {64.0f, 64.0f});
        image.GetGameObject().AddComponent<engine::Image>().SetSprite(sprite);
    }
    runtime->Step();
    for (auto _ : state)
    {
        runtime->Step();
    }
    state.counters["frames"] = static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReadyMadeTextures)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
