// Reading the largest built-in level (key expansion, parse into the records, range checks) beside a
// plain JSON parse of the same text. The "ratio" counter of BM_ReadVsRawParse is read / raw parse,
// both timed in alternation in the same loop; BM_LoadVsRawParse does the same for the whole load
// into the core scene (read, then every object from its template into its layer).
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "content/level/LevelContent.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "level/data/LevelPackStore.h"
#include "level/data/LevelReader.h"
#include "level/runtime/VurOzaLevel.h"

namespace
{

using Clock = std::chrono::steady_clock;

/// The longest level text of the built-in packs, as the store hands it out.
const std::string& LargestLevel()
{
    static const std::string text = [] {
        VurOzaCore::LevelPackStore store(GLIMMER_DATA_DIR);
        if (!store.TryProcessLevelAssets())
            std::abort();
        std::string largest;
        for (int n = 1; n <= store.TotalLevelCount(); ++n)
            store.GetLevelJsonByNumber(n, [&largest](const std::string& json) {
                if (json.size() > largest.size())
                    largest = json;
            });
        return largest;
    }();
    return text;
}

void RawParse()
{
    nlohmann::json json = nlohmann::json::parse(LargestLevel());
    benchmark::DoNotOptimize(json);
}

void Read()
{
    std::optional<VurOzaCore::LevelData> level = VurOzaCore::LevelReader::ReadLevel(LargestLevel());
    if (!level)
        std::abort();
    benchmark::DoNotOptimize(level);
}

void BM_RawParse(benchmark::State& state)
{
    for (auto _ : state)
        RawParse();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * LargestLevel().size()));
}
BENCHMARK(BM_RawParse);

void BM_Expand(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(VurOzaCore::LevelReader::DecompressJson(LargestLevel()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * LargestLevel().size()));
}
BENCHMARK(BM_Expand);

void BM_Read(benchmark::State& state)
{
    for (auto _ : state)
        Read();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * LargestLevel().size()));
}
BENCHMARK(BM_Read);

void BM_ReadVsRawParse(benchmark::State& state)
{
    Clock::duration raw{};
    Clock::duration read{};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        RawParse();
        const Clock::time_point middle = Clock::now();
        Read();
        raw += middle - start;
        read += Clock::now() - middle;
    }
    state.counters["ratio"] = static_cast<double>(read.count()) / static_cast<double>(raw.count());
    state.counters["bytes"] = static_cast<double>(LargestLevel().size());
}
BENCHMARK(BM_ReadVsRawParse);

/// A headless runtime with the core scene loaded and empty, ready for one level.
struct CoreScene
{
    CoreScene() : runtime(Options())
    {
        RegisterLevelContent(runtime);
        runtime.GetSceneManager().LoadScene(LevelContent::CORE_SCENE_INDEX);
        runtime.Step();
        root = runtime.FindObjectOfType<VurOzaCore::VurOzaLevel>();
        if (root == nullptr)
            std::abort();
    }
    static engine::RuntimeOptions Options()
    {
        engine::RuntimeOptions options;
        options.dataPath = GLIMMER_DATA_DIR;
        return options;
    }
    void Load()
    {
        if (!root->LoadLevelFromJson(LargestLevel()))
            std::abort();
    }

    engine::Runtime runtime;
    VurOzaCore::VurOzaLevel* root = nullptr;
};

void BM_LoadVsRawParse(benchmark::State& state)
{
    engine::Log::SetStandardErrorEnabled(false);
    Clock::duration raw{};
    Clock::duration load{};
    for (auto _ : state)
    {
        state.PauseTiming();
        auto scene = std::make_unique<CoreScene>();
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        RawParse();
        const Clock::time_point middle = Clock::now();
        scene->Load();
        raw += middle - start;
        load += Clock::now() - middle;
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["ratio"] = static_cast<double>(load.count()) / static_cast<double>(raw.count());
    state.counters["load_us"] = std::chrono::duration<double, std::micro>(load).count() / static_cast<double>(state.iterations());
    state.counters["raw_us"] = std::chrono::duration<double, std::micro>(raw).count() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LoadVsRawParse);

} // namespace

BENCHMARK_MAIN();
