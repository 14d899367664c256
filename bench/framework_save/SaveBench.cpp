/*
 * Times the game's save write against two simpler ways of putting the same 64 KiB text on disk.
 * Both benchmarks run through MeasureAgainst, which takes the baseline as a callable and
 * alternates it with the save on one fixture. The fixture owns a temporary folder holding one file
 * for the baseline and one for the save, and deletes it when the run ends. A failed write aborts
 * the process, so no failure can pass as a fast time.
 */
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "engine/io/Directory.h"
#include "engine/io/File.h"
#include "framework/save/CryptoUtility.h"
#include "framework/save/SaveFile.h"

namespace
{
using Vantu::IO::SaveFile;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t SAVE_SIZE = 64 * 1024;

// A save-shaped text: many small members, as the game's keys and values look.
std::string MakeSaveText()
{
    std::string text = "{\n";
    // Stops 64 bytes short of the size. A member line is under 50 bytes and the ending adds 12, so
    // the text stays within SAVE_SIZE and the resize only pads.
    for (int i = 0; text.size() < SAVE_SIZE - 64; ++i)
    {
        text += "  \"Key" + std::to_string(i) + "\": \"value of member number " + std::to_string(i * 7919) + "\",\n";
    }
    text += "  \"End\": 0\n}";
    // The padding comes after the closing brace, where JSON allows whitespace, so the text stays
    // valid and has exactly SAVE_SIZE bytes.
    text.resize(SAVE_SIZE, ' ');
    return text;
}

// The process id in the folder's name keeps benchmarks running at the same time out of each
// other's files.
struct Fixture
{
    Fixture()
        : folder(fs::temp_directory_path() / ("glimmer_bench_save_" + std::to_string(::getpid()))),
          prefs(folder / "prefs.json"),
          plain(folder / "plain.json"),
          text(MakeSaveText()),
          crypto("Local-benchAbCdEfGhIj0123456789", "Gl1mmerSalt!")
    {
        engine::Directory::Create(folder);
        // Comes after the folder is created, because the file lies inside it.
        SaveFile::EnsureFile(prefs);
    }
    ~Fixture() { engine::Directory::Delete(folder); }

    void PlainWrite() const
    {
        // The sync is part of the timed work and is tried only when the write succeeded.
        if (!engine::File::WriteAllBytes(plain, engine::AsBytes(text)) || !engine::File::Sync(plain))
        {
            std::abort();
        }
    }
    void AtomicWrite() const
    {
        if (!engine::File::WriteAtomic(plain, engine::AsBytes(text)))
        {
            std::abort();
        }
    }
    void SaveWrite(std::int64_t timestamp) const
    {
        if (!SaveFile::WriteAllText(prefs, text, crypto, timestamp))
        {
            std::abort();
        }
    }

    // Must stay declared before prefs and plain, whose initialisers build on it.
    fs::path folder;
    fs::path prefs;
    fs::path plain;
    std::string text;
    Vantu::IO::CryptoUtility crypto;
};

// Both writes in alternation, so that both see the same disk weather; "ratio" is save / baseline.
template <class Baseline>
void MeasureAgainst(benchmark::State& state, Baseline baseline)
{
    Fixture fixture;
    Clock::duration baselineTime{};
    Clock::duration saveTime{};
    std::int64_t timestamp = 0;
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        baseline(fixture);
        Clock::time_point middle = Clock::now();
        // The stamp goes up by one per save, starting at 1, so no two saves of a run carry the
        // same one.
        fixture.SaveWrite(++timestamp);
        Clock::time_point end = Clock::now();
        baselineTime += middle - start;
        saveTime += end - middle;
    }
    auto perIteration = [&state](Clock::duration total) {
        return std::chrono::duration<double, std::micro>(total).count() / static_cast<double>(state.iterations());
    };
    state.counters["baseline_us"] = perIteration(baselineTime);
    state.counters["save_us"] = perIteration(saveTime);
    // Both totals are ticks of the same clock, so the units cancel: 2.0 means a save takes twice
    // as long as the baseline.
    state.counters["ratio"] = static_cast<double>(saveTime.count()) / static_cast<double>(baselineTime.count());
}

// The target: the same bytes written and flushed once, with no crash safety at all.
void BM_SaveOverPlainWriteFsync(benchmark::State& state)
{
    MeasureAgainst(state, [](const Fixture& fixture) { fixture.PlainWrite(); });
}

// What the durability itself costs: temp file, fsync, rename, fsync of the folder.
void BM_SaveOverAtomicWrite(benchmark::State& state)
{
    MeasureAgainst(state, [](const Fixture& fixture) { fixture.AtomicWrite(); });
}
} // namespace

BENCHMARK(BM_SaveOverPlainWriteFsync)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveOverAtomicWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
