/*
 * Compares the level pack store with reading the same zip entries directly through libzip, once
 * for looking up a single level and once for processing the level lists of all packs. Both
 * benchmarks share one generated pack folder, built before their timed loops. Each iteration times
 * three stages in a row: a plain raw read, a raw read with the consistency check, and the store's
 * own call. The counters divide the store's time by each raw time, so 1 means the store adds
 * nothing on top of that kind of read.
 */
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>
#include <zip.h>

#include "LevelPackBuilder.h"
#include "level/data/LevelPackStore.h"

namespace
{

using Clock = std::chrono::steady_clock;
using VurOzaCore::LevelPackStore;

constexpr int PACKS = 100;
// Has to lie within the levels the folder holds: 100 packs of ten give 1 to 1000.
constexpr int LOOKED_UP_LEVEL = 555;

/// A user folder of PACKS packs of ten small levels each, made once and removed at exit.
struct PackFolder
{
    PackFolder() : root(std::filesystem::temp_directory_path() / fmt::format("glimmer-bench-store-{}", ::getpid()))
    {
        // Also creates the root, and must come before the zips are written into the subfolder.
        std::filesystem::create_directories(root / "LevelPack");
        for (int n = 1; n <= PACKS; ++n)
        {
            std::vector<std::pair<std::string, std::string>> entries;
            std::vector<std::string> names;
            for (int k = 1; k <= LevelPackStore::LEVEL_COUNT_IN_PACK; ++k)
            {
                const std::string name = fmt::format("L{}_{}", n, k);
                names.push_back(fmt::format("\"{}\"", name));
                // The doubled braces print as single ones. The 2000 filler characters make up
                // nearly all of the entry, giving each level about 2 KB of text.
                entries.emplace_back(name + ".json", fmt::format(R"({{"levelVersion": "{}", "pad": "{}"}})", name,
                                                                 std::string(2000, 'x')));
            }
            // Lists the pack's level names in order, each already quoted, so the join yields a
            // JSON array such as "L1_1","L1_2" and so on.
            entries.emplace_back("levels.json", fmt::format(R"({{"originalLevelPack": "P{}", "levels": [{}]}})", n,
                                                            fmt::join(names, ",")));
            std::string error;
            glimmer::tools::LevelPackBuilder::WriteZip(root / "LevelPack" / LevelPackStore::LevelPackFileName(n),
                                                       entries, error);
        }
    }
    ~PackFolder() { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

const PackFolder& Folder()
{
    // Built on the first call and kept for the whole process, so later runs of either benchmark
    // reuse the packs; the destructor removes them at normal exit.
    static const PackFolder folder;
    return folder;
}

/// The entry's bytes through libzip alone; `checked` adds the consistency check the engine's reader
/// makes of every archive it opens.
std::size_t RawRead(const std::filesystem::path& archive, const std::string& entry, bool checked = false)
{
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), checked ? ZIP_RDONLY | ZIP_CHECKCONS : ZIP_RDONLY, &error);
    // Stays 0 when the archive does not open or has no such entry.
    std::size_t size = 0;
    if (zip != nullptr)
    {
        zip_stat_t stat;
        if (zip_stat(zip, entry.c_str(), 0, &stat) == 0)
        {
            // The stat gives the uncompressed size, so the buffer takes the whole entry in one
            // read.
            std::string bytes(stat.size, '\0');
            if (zip_file_t* file = zip_fopen(zip, entry.c_str(), 0))
            {
                size = static_cast<std::size_t>(zip_fread(file, bytes.data(), stat.size));
                zip_fclose(file);
            }
            benchmark::DoNotOptimize(bytes.data());
        }
        // The archive is opened and closed on every call, so the raw figures include the cost of
        // opening it each time.
        zip_close(zip);
    }
    return size;
}

void BM_LookupVsRawRead(benchmark::State& state)
{
    LevelPackStore store(Folder().root);
    // Done once before the loop, so the lookup figures leave out the processing of the packs.
    store.TryProcessLevelAssets();
    // Level 555 gives 554 / 10 + 1 = 56 for the pack and 554 % 10 + 1 = 5 for the place in it, so
    // the raw side reads L56_5.json.
    const int pack = (LOOKED_UP_LEVEL - 1) / LevelPackStore::LEVEL_COUNT_IN_PACK + 1;
    const std::filesystem::path archive = Folder().root / "LevelPack" / LevelPackStore::LevelPackFileName(pack);
    const std::string entry = fmt::format("L{}_{}.json", pack, (LOOKED_UP_LEVEL - 1) % 10 + 1);
    Clock::duration raw{};
    Clock::duration checked{};
    Clock::duration lookup{};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(RawRead(archive, entry));
        const Clock::time_point rawEnd = Clock::now();
        benchmark::DoNotOptimize(RawRead(archive, entry, true));
        const Clock::time_point middle = Clock::now();
        checked += middle - rawEnd;
        store.GetLevelJsonByNumber(LOOKED_UP_LEVEL,
                                   [](const std::string& text) { benchmark::DoNotOptimize(text.data()); });
        raw += rawEnd - start;
        lookup += Clock::now() - middle;
    }
    state.counters["ratio"] = static_cast<double>(lookup.count()) / static_cast<double>(raw.count());
    state.counters["ratio_checked"] = static_cast<double>(lookup.count()) / static_cast<double>(checked.count());
}
BENCHMARK(BM_LookupVsRawRead);

void BM_ProcessVsRawOrderReads(benchmark::State& state)
{
    LevelPackStore store(Folder().root);
    Clock::duration raw{};
    Clock::duration checked{};
    Clock::duration process{};
    // Opens each pack in turn and reads only its level list; the flag picks the plain or the
    // checked way of opening.
    const auto readOrders = [](bool check) {
        for (int n = 1; n <= PACKS; ++n)
        {
            benchmark::DoNotOptimize(
                RawRead(Folder().root / "LevelPack" / LevelPackStore::LevelPackFileName(n), "levels.json", check));
        }
    };
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        readOrders(false);
        const Clock::time_point rawEnd = Clock::now();
        readOrders(true);
        const Clock::time_point middle = Clock::now();
        // The same store is processed anew in each iteration, so all but the first run work on a
        // store that has been through it before.
        benchmark::DoNotOptimize(store.TryProcessLevelAssets());
        raw += rawEnd - start;
        checked += middle - rawEnd;
        process += Clock::now() - middle;
    }
    state.counters["ratio"] = static_cast<double>(process.count()) / static_cast<double>(raw.count());
    state.counters["ratio_checked"] = static_cast<double>(process.count()) / static_cast<double>(checked.count());
}
BENCHMARK(BM_ProcessVsRawOrderReads)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
