#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/audio/AudioMiddleware.h"
#include "engine/core/Runtime.h"

namespace
{
// A quarter of an hour of a busy level: four posts a frame at 30 frames a second.
constexpr int POSTS = 108000;
constexpr int POSTS_PER_FRAME = 4;

// Posts POSTS events into a fresh run; answers the record's length at the end.
std::size_t PostAQuarterHour(std::size_t recordLimit)
{
    engine::Runtime run;
    auto& audio = run.GetServer<engine::AudioMiddleware>();
    engine::AudioGroupDescription group;
    group.events.push_back({"tick", {"tone"}, engine::ClipSelection::One, "sfx", 1.0f, 1.0f, false, 0.0});
    audio.LoadGroup(group, {{"tone", std::make_shared<engine::AudioClip>("tone", std::vector<float>(64, 0.1f))}});
    if (recordLimit > 0)
    {
        audio.KeepRecord(recordLimit);
    }
    for (int i = 0; i < POSTS; ++i)
    {
        audio.PostEvent("tick");
        if (i % POSTS_PER_FRAME == 0)
        {
            run.Step(1.0f / 30.0f);
        }
    }
    return audio.Record().size();
}

// The game's run: no record.
void BM_AudioPostsUnrecorded(benchmark::State& state)
{
    std::size_t kept = 0;
    for (auto _ : state)
    {
        kept = PostAQuarterHour(0);
    }
    state.counters["record_entries"] = static_cast<double>(kept);
}
BENCHMARK(BM_AudioPostsUnrecorded)->Unit(benchmark::kMillisecond);

// A capture's run: the record kept within its default limit.
void BM_AudioPostsRecordedBounded(benchmark::State& state)
{
    std::size_t kept = 0;
    for (auto _ : state)
    {
        kept = PostAQuarterHour(engine::AudioMiddleware::DEFAULT_RECORD_LIMIT);
    }
    state.counters["record_entries"] = static_cast<double>(kept);
    state.counters["record_bytes"] = static_cast<double>(kept * sizeof(engine::AudioRecordEntry));
}
BENCHMARK(BM_AudioPostsRecordedBounded)->Unit(benchmark::kMillisecond);

// The old behaviour as a reference: every post kept.
void BM_AudioPostsRecordedWhole(benchmark::State& state)
{
    std::size_t kept = 0;
    for (auto _ : state)
    {
        kept = PostAQuarterHour(static_cast<std::size_t>(POSTS) * 8);
    }
    state.counters["record_entries"] = static_cast<double>(kept);
    state.counters["record_bytes"] = static_cast<double>(kept * sizeof(engine::AudioRecordEntry));
}
BENCHMARK(BM_AudioPostsRecordedWhole)->Unit(benchmark::kMillisecond);
} // namespace
