/*
 * Times the voice mixer on one second of audio with 40 voices, against a bare sum of the same
 * clips. Both benchmarks build their clips before the loop and produce the second in chunks, so
 * generating the samples is not measured and the two times can be set side by side.
 */
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/audio/VoiceMixer.h"

namespace
{
constexpr int EFFECTS = 32;
constexpr int LAYERS = 8;
constexpr std::size_t SECOND = engine::AUDIO_SAMPLE_RATE;
constexpr std::size_t CHUNK = 512;

std::vector<std::shared_ptr<const engine::AudioClip>> Clips()
{
    std::vector<std::shared_ptr<const engine::AudioClip>> clips;
    for (int i = 0; i < EFFECTS + LAYERS; ++i)
    {
        // Lengths differ by 97 samples from clip to clip, so the clips do not all end at the same
        // point; clip 0 has exactly SECOND samples and clip 39 has 3783 more.
        std::vector<float> samples(SECOND + static_cast<std::size_t>(i) * 97);
        for (std::size_t s = 0; s < samples.size(); ++s)
        {
            samples[s] = 0.1f * std::sin(static_cast<float>(s) * 0.01f * static_cast<float>(i + 1));
        }
        clips.push_back(std::make_shared<engine::AudioClip>("clip", std::move(samples)));
    }
    return clips;
}

void BM_VoiceMixer(benchmark::State& state)
{
    const auto clips = Clips();
    std::vector<float> out(CHUNK);
    for (auto _ : state)
    {
        // A new mixer per iteration starts the voices from the beginning again; setting up the 40
        // voices is part of the measured time.
        engine::VoiceMixer mixer;
        mixer.SetBusLowPass("music", true);
        for (int i = 0; i < EFFECTS + LAYERS; ++i)
        {
            engine::Voice voice;
            voice.clip = clips[static_cast<std::size_t>(i)];
            voice.bus = i < EFFECTS ? "sfx" : "music";
            voice.loop = i >= EFFECTS;
            voice.gain = 0.5f;
            // Effects get pitches from 1.0 to 1.31, while the layers stay at 1.0 and go to the
            // low-passed bus.
            voice.pitch = i < EFFECTS ? 1.0f + 0.01f * static_cast<float>(i) : 1.0f;
            mixer.Play(voice);
        }
        for (std::size_t done = 0; done < SECOND; done += CHUNK)
        {
            mixer.Mix(out);
            benchmark::DoNotOptimize(out.data());
        }
    }
}
BENCHMARK(BM_VoiceMixer)->Unit(benchmark::kMillisecond);

// The baseline: the same samples summed with their gains, no resampling, buses or filter.
void BM_PlainSum(benchmark::State& state)
{
    const auto clips = Clips();
    std::vector<float> out(CHUNK);
    for (auto _ : state)
    {
        for (std::size_t done = 0; done < SECOND; done += CHUNK)
        {
            std::fill(out.begin(), out.end(), 0.0f);
            for (const auto& clip : clips)
            {
                const std::vector<float>& samples = clip->Samples();
                // The last chunk can reach past SECOND, where clip 0 ends. At a rate of 48000, for
                // instance, it would start at 47616 and find 384 samples left in that clip.
                for (std::size_t i = 0; i < CHUNK && done + i < samples.size(); ++i)
                {
                    out[i] += 0.5f * samples[done + i];
                }
            }
            benchmark::DoNotOptimize(out.data());
        }
    }
}
BENCHMARK(BM_PlainSum)->Unit(benchmark::kMillisecond);
} // namespace
BENCHMARK_MAIN();
