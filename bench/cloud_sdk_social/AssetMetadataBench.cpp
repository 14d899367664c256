/*
 * Compares loading asset metadata through the SDK with copying the same fields between plain
 * records. A fixture writes a temporary folder of small assets with a manifest, points the SDK at
 * it and opens a session. One untimed load supplies the plain records, so both sides handle the
 * same names, hashes and addresses. The loop then times a full load and a plain map copy in turn.
 */
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "cloud_sdk/core/Application.h"
#include "cloud_sdk/core/RAVOVID.h"
#include "cloud_sdk/core/Session.h"
#include "cloud_sdk/core/TestControl.h"
#include "cloud_sdk/social/Assets.h"
#include "engine/core/Log.h"

namespace
{
using namespace Zelk;
using Clock = std::chrono::steady_clock;

constexpr int ASSET_COUNT = 1000;

/// What the plain side fills: the same four fields as an ordinary record.
struct PlainInfo
{
    std::string name;
    std::string hash;
    std::string cdnUrl;
    std::int64_t size = 0;
};

/// A store folder of 1000 small assets and a logged-in session over it.
struct Store
{
    // The process id in the folder name keeps runs going on at the same time out of each other's
    // files. The assets and the manifest are written before the SDK is given the folder.
    Store() : folder(std::filesystem::temp_directory_path() / ("glimmer-asset-bench-" + std::to_string(getpid())))
    {
        engine::Log::SetStandardErrorEnabled(false);
        std::string manifest = R"({"assets": [)";
        for (int i = 0; i < ASSET_COUNT; ++i)
        {
            const std::string name = "levels/pack" + std::to_string(i) + ".json";
            std::filesystem::create_directories((folder / "remote_assets" / name).parent_path());
            // The temporary stream closes at the end of this statement, so the file is complete
            // before the next one is begun.
            std::ofstream(folder / "remote_assets" / name) << "level pack " << i;
            // The comma goes in front of an entry, except the first, which keeps the JSON list
            // free of a trailing one.
            manifest += (i == 0 ? "" : ",") + std::string(R"({"name": ")") + name + R"(", "file": ")" + name +
                        R"(", "size": )" + std::to_string(10 + std::to_string(i).size()) + "}";
        }
        std::ofstream(folder / "remote_assets" / "manifest.json") << manifest << "]}";
        RAVOVID::SetUp();
        TestNative::ravovid_test_SetFolders(folder.c_str(), "");
        TestNative::ravovid_test_SetClock(1'767'225'600'000);
        IdentitySessionParameters parameters;
        parameters.SetClientId("bench");
        parameters.SetClientSecret("bench-secret");
        session.emplace(parameters);
        assets.emplace(*session);
    }
    // The assets service goes before its session, and the folder is deleted last, when neither can
    // still be using it.
    ~Store()
    {
        assets->Dispose();
        session->Dispose();
        TestNative::ravovid_test_SetFolders("", "");
        std::filesystem::remove_all(folder);
    }

    // Requests the metadata and pumps once to have the callback delivered. The callback moves the
    // received map into a local held by reference, so delivery has to happen before this returns.
    // If it does not, the map stays empty and the size check ends the run, as it does for a
    // partial result.
    std::map<std::string, Assets::Info> LoadMetadata()
    {
        std::map<std::string, Assets::Info> kept;
        assets->LoadMetadata([&](std::map<std::string, Assets::Info>& received) { kept = std::move(received); },
                             [](const std::vector<std::string>&, const std::vector<std::string>&, Assets::ErrorCode,
                                const std::string&) { std::abort(); });
        Application::Update();
        if (kept.size() != ASSET_COUNT)
        {
            std::abort();
        }
        return kept;
    }

    std::filesystem::path folder;
    std::optional<Session> session;
    std::optional<Assets> assets;
};

// Both in alternation, so that both see the same machine; "ratio" is metadata / plain.
void BM_LoadMetadataOverPlainRecords(benchmark::State& state)
{
    Store store;
    std::map<std::string, PlainInfo> source;
    // The map returned here is a temporary that lives until the loop ends, so the references into
    // it stay valid while the fields are copied.
    for (const auto& [name, info] : store.LoadMetadata())
    {
        source.emplace(name, PlainInfo{info.GetName(), info.GetHash(), info.GetCdnUrl(), info.GetSize()});
    }
    Clock::duration metadataTime{};
    Clock::duration plainTime{};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        // This side pays for the request, the pump and the callback as well as for building the
        // map.
        std::map<std::string, Assets::Info> copies = store.LoadMetadata();
        benchmark::DoNotOptimize(copies);
        const Clock::time_point middle = Clock::now();
        // Built anew in each round, so the plain side also pays for 1000 map nodes and their
        // string copies. Both maps are destroyed after the last clock reading, outside the two
        // totals.
        std::map<std::string, PlainInfo> plain;
        for (const auto& [name, info] : source)
        {
            plain.emplace(name, PlainInfo{info.name, info.hash, info.cdnUrl, info.size});
        }
        benchmark::DoNotOptimize(plain);
        const Clock::time_point end = Clock::now();
        metadataTime += middle - start;
        plainTime += end - middle;
    }
    const auto perRun = [&state](Clock::duration total) {
        return std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations());
    };
    state.counters["metadata_ms"] = perRun(metadataTime);
    state.counters["plain_ms"] = perRun(plainTime);
    state.counters["ratio"] = static_cast<double>(metadataTime.count()) / static_cast<double>(plainTime.count());
}
} // namespace

BENCHMARK(BM_LoadMetadataOverPlainRecords)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
