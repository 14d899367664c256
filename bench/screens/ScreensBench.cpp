// The game's landing screen with its resource bar and 30 reward icons flying to the coin counter,
// drawn off-screen, beside a frame of as many ready-made textures in a runtime of their own: labels
// must keep their rasterised picture and flights must cost little. Both frames run in turn in one
// loop, so the ratio holds on any machine.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "content/Content.h"
#include "engine/core/Runtime.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/RenderServer.h"
#include "engine/render/SdlSurfaceBackend.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/boot/GameLoader.h"
#include "framework/kernel/BuildConfig.h"
#include "framework/kernel/Variable.h"
#include "framework/ui/popups/PopupHost.h"
#include "level/runtime/VurOzaLevel.h"
#include "meta/InventoryItemTypes.h"
#include "screens/main_road/LandingScreen.h"
#include "screens/widgets/RewardObjectFloater.h"
#include "screens/widgets/RewardObjectTargets.h"

namespace
{

using Clock = std::chrono::steady_clock;

// Both runtimes draw to a surface of this size, so neither side has more pixels to fill.
constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
constexpr int ICONS = 30;
// The limit for each of the three waits below, not for the whole boot.
constexpr float BOOT_SECONDS = 20.0f;
/// Frames for the level the splash chose to take its place before the map replaces it.
constexpr int SETTLE_FRAMES = 120;

std::unique_ptr<engine::Runtime> MakeRuntime(const std::filesystem::path& userFolder)
{
    Vantu::BuildConfig::GameConfig config;
    Vantu::BuildConfig::Load(config);
    engine::RuntimeOptions options;
    options.dataPath = GLIMMER_DATA_DIR;
    // Each runtime gets a folder of its own, so the game and the baseline never share saved data.
    options.persistentDataPath = userFolder.string();
    options.headless = true;
    auto runtime = std::make_unique<engine::Runtime>(options);
    // The runtime is created headless, so the surface backend is set explicitly to give its frames
    // something to draw on in memory.
    runtime->GetServer<engine::RenderServer>().SetBackend(engine::SdlSurfaceBackend::Create(WIDTH, HEIGHT));
    return runtime;
}

/// The booted game on its landing screen at rest, with ICONS reward icons on their way to the
/// coin counter (on a flight too slow to land while measured); null when the map is not reached.
std::unique_ptr<engine::Runtime> LandingWithFlyingIcons(const std::filesystem::path& userFolder)
{
    auto runtime = MakeRuntime(userFolder);
    // Comes before the first scene is loaded, so that the content is known by the time the scene
    // asks for it.
    RegisterGameContent(*runtime);
    runtime->GetSceneManager().LoadScene(0);
    // Waits until the loader both exists and reports itself initialised; the null test comes first
    // because there may be no instance in the early frames.
    const bool booted = runtime->RunUntil(
        [] {
            return Vantu::GameLoader::LoaderInstance() != nullptr &&
                   Vantu::GameLoader::LoaderInstance()->IsInitialized();
        },
        BOOT_SECONDS);
    // A new player's splash hands over to level 1; the map is loaded over whatever it chose.
    const bool handedOver = booted && runtime->RunUntil(
                                          [&runtime] {
                                              return runtime->FindObjectOfType<VurOzaCore::VurOzaLevel>() != nullptr ||
                                                     runtime->FindObjectOfType<LandingScreen>() != nullptr;
                                          },
                                          BOOT_SECONDS);
    runtime->RunFrames(SETTLE_FRAMES);
    runtime->GetSceneManager().LoadScene("Map");
    // At rest means three things together: the landing screen exists, its sequence has ended, and
    // no popup is open. Without them the measured frames could include passing animations.
    const bool onMap = handedOver && runtime->RunUntil(
                                         [&runtime] {
                                             const auto* landing = runtime->FindObjectOfType<LandingScreen>();
                                             return landing != nullptr && !landing->IsSequenceRunning() &&
                                                    Vantu::UI::PopupHost::Empty();
                                         },
                                         BOOT_SECONDS);
    auto* targets = runtime->GetAssets().Find<RewardObjectTargets>("RewardObjectTargets");
    const RewardObjectTargets::Definition* coins =
        targets != nullptr ? targets->FindTarget(TamselMeta::ItemType::Currency, "HardCoin") : nullptr;
    // Looked up again because the pointer inside the wait above is local to its lambda.
    auto* landing = runtime->FindObjectOfType<LandingScreen>();
    // All earlier failures meet here, including a target that exists but has no position yet,
    // which would otherwise be dereferenced in the loop below.
    if (!onMap || coins == nullptr || !coins->Position || landing == nullptr)
    {
        return nullptr;
    }
    // Rises in a straight line from 0 to 1 over a million seconds. Ten seconds in, its value is
    // only 0.00001, so the icons are still in flight however long the loop runs in practice.
    auto& slow = runtime->GetAssets().Create<Vantu::AnimationCurveVariable>(
        "BenchSlowFlight", engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0e6f, 1.0f));
    for (int i = 0; i < ICONS; ++i)
    {
        engine::GameObject* icon = runtime->Instantiate("RewardIcon", &landing->GetTransform());
        auto* floater = icon != nullptr ? icon->GetComponent<RewardObjectFloater>() : nullptr;
        if (floater == nullptr)
        {
            return nullptr;
        }
        // Spreads the icons in a row from x = 60 to x = 60 + 14 * 29 = 466, inside the 540 wide
        // surface, so they do not all start on one spot.
        icon->GetTransform().SetPosition({60.0f + 14.0f * static_cast<float>(i), 300.0f, 0.0f});
        // Set before Init, so that the flight starts with the slow curve already in place.
        floater->Position = &slow;
        floater->Init(*coins->Position, nullptr, true, false);
    }
    // One frame outside the measurement, so the new icons' first-frame work does not count towards
    // the timed steps.
    runtime->Step();
    return runtime;
}

/// A canvas with count images of one ready-made texture.
std::unique_ptr<engine::Runtime> ReadyMadeTextures(const std::filesystem::path& userFolder, std::size_t count)
{
    auto runtime = MakeRuntime(userFolder);
    engine::RectTransform& canvas = engine::RectTransform::Create(*runtime, "Canvas");
    canvas.GetGameObject().AddComponent<engine::Canvas>();
    canvas.GetGameObject().AddComponent<engine::CanvasScaler>();
    // A single texture and a single sprite serve all the images, so the baseline holds no text and
    // nothing that differs from image to image.
    auto texture = std::make_shared<engine::Texture2D>("ready", engine::PixelBuffer::Filled(64, 64, 255, 200, 50, 255));
    const auto sprite = engine::Sprite::Create("ready", texture, {0.0f, 0.0f, 64.0f, 64.0f});
    for (std::size_t i = 0; i < count; ++i)
    {
        engine::RectTransform& image = engine::RectTransform::Create(*runtime, "Image", &canvas);
        // Places 100 images to a row, 6 apart, with rows 8 apart. Image 250 is in column 50 of row
        // 2, at x = 0 and y = -384. At 64 by 64 the images overlap heavily.
        image.SetAnchoredPosition(
            {-300.0f + 6.0f * static_cast<float>(i % 100), -400.0f + 8.0f * static_cast<float>(i / 100)});
        image.SetSizeDelta({64.0f, 64.0f});
        image.GetGameObject().AddComponent<engine::Image>().SetSprite(sprite);
    }
    runtime->Step();
    return runtime;
}

void BM_LandingScreenWithFlyingIcons(benchmark::State& state)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("glimmer_bench_screens_" + std::to_string(::getpid()));
    // A process id can come round again, so leftovers under the same name are cleared first and
    // the game starts as for a new player.
    std::filesystem::remove_all(folder);
    {
        // The block ends both runtimes before the folder is deleted below, so neither is still
        // using its files at that point.
        std::unique_ptr<engine::Runtime> landing = LandingWithFlyingIcons(folder / "landing");
        if (!landing)
        {
            state.SkipWithError("the landing screen was not reached");
            // The early return skips the cleanup at the end, so the folder is removed here as
            // well.
            std::filesystem::remove_all(folder);
            return;
        }
        // Counted after the flying icons were added, so they are included. The baseline gets as
        // many images as there are graphics found here.
        const std::size_t drawn = landing->FindObjectsOfType<engine::Graphic>().size();
        std::unique_ptr<engine::Runtime> baseline = ReadyMadeTextures(folder / "baseline", drawn);
        Clock::duration landingTime{};
        Clock::duration baselineTime{};
        for (auto _ : state)
        {
            const Clock::time_point start = Clock::now();
            // Unlike a frozen picture, each step is an ordinary frame, so the cost of moving the
            // icons is part of the landing time.
            landing->Step();
            const Clock::time_point middle = Clock::now();
            baseline->Step();
            landingTime += middle - start;
            baselineTime += Clock::now() - middle;
        }
        // Kept at 1 or more so that the averages below never divide by zero.
        const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        const double landingSeconds = std::chrono::duration<double>(landingTime).count();
        const double baselineSeconds = std::chrono::duration<double>(baselineTime).count();
        state.counters["graphics"] = static_cast<double>(drawn);
        state.counters["landing_us"] = landingSeconds * 1e6 / frames;
        state.counters["textures_us"] = baselineSeconds * 1e6 / frames;
        // Shows how many times dearer the landing screen's frame is than the plain images': 1.5
        // means half as much again. A baseline of zero reports 0.
        state.counters["ratio"] = baselineSeconds > 0.0 ? landingSeconds / baselineSeconds : 0.0;
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LandingScreenWithFlyingIcons)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
