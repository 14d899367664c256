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
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "content/level/LevelContent.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "level/data/LevelDataValidator.h"
#include "level/data/LevelPackStore.h"
#include "level/data/LevelReader.h"
#include "level/data/TemplateGuids.h"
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
        {
            std::abort();
        }
        std::string largest;
        for (int n = 1; n <= store.TotalLevelCount(); ++n)
        {
            store.GetLevelJsonByNumber(n, [&largest](const std::string& json) {
                if (json.size() > largest.size())
                {
                    largest = json;
                }
            });
        }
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
    {
        std::abort();
    }
    benchmark::DoNotOptimize(level);
}

void BM_RawParse(benchmark::State& state)
{
    for (auto _ : state)
    {
        RawParse();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * LargestLevel().size()));
}
BENCHMARK(BM_RawParse);

void BM_Expand(benchmark::State& state)
{
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(VurOzaCore::LevelReader::DecompressJson(LargestLevel()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * LargestLevel().size()));
}
BENCHMARK(BM_Expand);

void BM_Read(benchmark::State& state)
{
    for (auto _ : state)
    {
        Read();
    }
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
        {
            std::abort();
        }
    }
    static engine::RuntimeOptions Options()
    {
        engine::RuntimeOptions options;
        options.dataPath = GLIMMER_DATA_DIR;
        return options;
    }
    engine::Runtime runtime;
    VurOzaCore::VurOzaLevel* root = nullptr;
};

/// Times a fresh core scene's load of `text` and its first frame against the raw parse of the
/// largest built-in level.
void LoadVsRawParse(benchmark::State& state, const std::string& text)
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
        if (!scene->root->LoadLevelFromJson(text))
        {
            std::abort();
        }
        scene->runtime.Step(); // the objects' first frame builds what they build on Start
        raw += middle - start;
        load += Clock::now() - middle;
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["ratio"] = static_cast<double>(load.count()) / static_cast<double>(raw.count());
    state.counters["load_us"] =
        std::chrono::duration<double, std::micro>(load).count() / static_cast<double>(state.iterations());
    state.counters["raw_us"] =
        std::chrono::duration<double, std::micro>(raw).count() / static_cast<double>(state.iterations());
}

void BM_LoadVsRawParse(benchmark::State& state)
{
    LoadVsRawParse(state, LargestLevel());
}
BENCHMARK(BM_LoadVsRawParse);

/// The largest level a file may hold: every cap reached, the grounds zigzagging (concave) with as
/// many outline points as allowed, the rest of the placed objects walls.
const std::string& LevelAtTheCaps()
{
    using V = VurOzaCore::LevelDataValidator;
    static const std::string text = [] {
        std::string objects;
        std::string grounds;
        for (std::size_t id = 0; id < V::MAX_LEVEL_OBJECTS; ++id)
        {
            const bool ground = id < V::MAX_BEZIER_GROUNDS;
            objects += fmt::format(R"({}{{"pg":"{}","id":{},"lr":2,"p":{{"x":0,"y":{},"z":0}},"s":{{"x":1,"y":1}}}})",
                                   id == 0 ? "" : ",",
                                   ground ? VurOzaCore::TemplateGuids::BEZIER_GROUND : VurOzaCore::TemplateGuids::WALL,
                                   id, -static_cast<double>(id));
            if (!ground)
            {
                continue;
            }
            std::string nodes;
            for (int n = 0; n < V::MAX_GROUND_POINTS / V::DEFAULT_BEZIER_PRECISION; ++n)
            {
                nodes += fmt::format(
                    R"({}{{"p":{{"x":{},"y":{},"z":0}},"t0":{{"x":0.3,"y":0,"z":0}},"t1":{{"x":-0.3,"y":0,"z":0}}}})",
                    n == 0 ? "" : ",", n * 0.1, n % 2 == 0 ? 0.0 : 1.0);
            }
            grounds += fmt::format(R"({}{{"id":{},"bp":{},"bezierCurve":{{"nodes":[{}]}}}})", id == 0 ? "" : ",", id,
                                   V::DEFAULT_BEZIER_PRECISION, nodes);
        }
        return fmt::format(R"({{"lgd":{{"mov":20,"goals":[{{"am":5}}]}},"lod":[{}],"bcd":[{}]}})", objects, grounds);
    }();
    return text;
}

// Target: a level at every cap loads within a second ("load_us" below 1e6).
void BM_LoadAtTheCapsVsRawParse(benchmark::State& state)
{
    LoadVsRawParse(state, LevelAtTheCaps());
}
BENCHMARK(BM_LoadAtTheCapsVsRawParse)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
