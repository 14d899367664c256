#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/audio/AudioClip.h"

namespace
{
namespace fs = std::filesystem;

struct CaptureRun
{
    std::string summary;
    std::vector<std::uint8_t> wav;
};

/// One headless run with the arguments and an audio capture, in a fresh user folder.
CaptureRun RunCapture(const std::string& arguments, int index)
{
    const fs::path folder = fs::temp_directory_path() / fmt::format("glimmerpop-e2e-audio-{}-{}", ::getpid(), index);
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path wav = folder / "run.wav";
    const std::string command =
        fmt::format("'{}' --headless {} --audio-capture '{}' --data '{}' --user-data '{}' 2>/dev/null",
                    GLIMMERPOP_BINARY, arguments, wav.string(), GLIMMER_DATA_DIR, (folder / "user").string());
    CaptureRun run;
    if (FILE* pipe = ::popen(command.c_str(), "r"))
    {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        {
            run.summary += buffer;
        }
        EXPECT_EQ(::pclose(pipe), 0);
    }
    std::ifstream file(wav, std::ios::binary);
    run.wav.assign(std::istreambuf_iterator<char>(file), {});
    fs::remove_all(folder);
    run.summary = std::regex_replace(run.summary, std::regex(" wall_ms=[0-9]+"), "");
    return run;
}

constexpr const char* BOT_RUN = "--level 3 --bot --seed 7";

/// The mean energy of the mix's low band folded over a period, in 10 ms bins from the music's start.
std::vector<double> FoldedEnergy(const std::vector<float>& samples, double period)
{
    const double rate = engine::AUDIO_SAMPLE_RATE;
    const auto bins = static_cast<std::size_t>(std::lround(period / 0.01));
    std::vector<double> sums(bins, 0.0);
    double low = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        low += 0.03 * (samples[i] - low); // a one-pole low-pass: the bass, not the pops
        const double t = static_cast<double>(i) / rate;
        sums[static_cast<std::size_t>(std::fmod(t, period) / 0.01) % bins] += low * low;
    }
    return sums;
}

double PeakToMean(const std::vector<double>& bins)
{
    double peak = 0.0;
    double total = 0.0;
    for (double bin : bins)
    {
        peak = std::max(peak, bin);
        total += bin;
    }
    return total > 0.0 ? peak / (total / static_cast<double>(bins.size())) : 0.0;
}

TEST(AudioCapture, ABotRunPlaysTheMusicOnTheBeatAndASeedRepeatsIt)
{
    const CaptureRun first = RunCapture(BOT_RUN, 1);
    const CaptureRun second = RunCapture(BOT_RUN, 2);
    ASSERT_GT(first.wav.size(), 44u);
    EXPECT_NE(first.summary.find("level=3 result="), std::string::npos) << first.summary;
    EXPECT_EQ(first.summary, second.summary);
    EXPECT_EQ(first.wav, second.wav) << "the same seed mixes the same samples";

    const std::shared_ptr<engine::AudioClip> mix = engine::AudioClip::LoadWav("run", first.wav);
    ASSERT_NE(mix, nullptr);
    double energy = 0.0;
    for (float sample : mix->Samples())
    {
        energy += sample * sample;
    }
    EXPECT_GT(energy / static_cast<double>(mix->Samples().size()), 1e-4) << "not silent";
    // The bass of "vorlin" sounds on every beat of 0.4 s: folded on its beat the energy piles up in
    // one place, folded on an unrelated period it spreads out.
    const double onBeat = PeakToMean(FoldedEnergy(mix->Samples(), 0.4));
    const double offBeat = PeakToMean(FoldedEnergy(mix->Samples(), 0.33));
    EXPECT_GT(onBeat, 2.0);
    EXPECT_GT(onBeat, 1.5 * offBeat);
}

TEST(AudioCapture, ALevelFullOfPopsOverItsLoudestMusicNeverClips)
{
    // Level 5 forms and blasts boosters over the in-level music; its mix used to hit full scale.
    const CaptureRun run = RunCapture("--level 5 --bot --seed 3", 4);
    const std::shared_ptr<engine::AudioClip> mix = engine::AudioClip::LoadWav("loud", run.wav);
    ASSERT_NE(mix, nullptr);
    ASSERT_GT(mix->Samples().size(), static_cast<std::size_t>(10 * engine::AUDIO_SAMPLE_RATE));
    int clipped = 0;
    int longest = 0;
    for (float sample : mix->Samples())
    {
        clipped = std::fabs(sample) >= 32767.0f / 32768.0f ? clipped + 1 : 0;
        longest = std::max(longest, clipped);
    }
    EXPECT_LE(longest, 2) << "samples in a row at full scale";
}

TEST(AudioCapture, TheStartPlaysTheLogosSound)
{
    const CaptureRun start = RunCapture("--seconds 3", 3);
    const std::shared_ptr<engine::AudioClip> mix = engine::AudioClip::LoadWav("start", start.wav);
    std::ifstream file(fs::path(GLIMMER_DATA_DIR) / "resources" / "StartLogo.wav", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    const std::shared_ptr<engine::AudioClip> logo = engine::AudioClip::LoadWav("logo", bytes);
    ASSERT_NE(mix, nullptr);
    ASSERT_NE(logo, nullptr);
    const std::vector<float>& heard = mix->Samples();
    const std::vector<float>& expected = logo->Samples();
    ASSERT_GT(heard.size(), expected.size());
    // The logo starts within the first frames; where it does, the mix is the logo's sound.
    const auto first = std::find_if(heard.begin(), heard.end(), [](float sample) { return sample != 0.0f; });
    ASSERT_LT(first - heard.begin(), engine::AUDIO_SAMPLE_RATE / 10) << "sound from the start";
    const auto offset = static_cast<std::size_t>(first - heard.begin());
    const auto lead = static_cast<std::size_t>(
        std::find_if(expected.begin(), expected.end(), [](float sample) { return sample != 0.0f; }) - expected.begin());
    ASSERT_GE(offset, lead);
    // At first only the logo sounds; soon the first level's stinger, ambience and music join it, so
    // over the whole clip the logo must still be there at its full level (the mix adds, so the heard
    // sound projected on the logo gives about the logo's own energy).
    const auto projected = [&](std::size_t count) {
        double together = 0.0;
        double heardEnergy = 0.0;
        double expectedEnergy = 0.0;
        for (std::size_t i = 0; i < count; ++i)
        {
            const double a = heard[offset - lead + i];
            together += a * expected[i];
            heardEnergy += a * a;
            expectedEnergy += static_cast<double>(expected[i]) * expected[i];
        }
        return std::pair{together / std::sqrt(heardEnergy * expectedEnergy), together / expectedEnergy};
    };
    EXPECT_GT(projected(engine::AUDIO_SAMPLE_RATE / 10).first, 0.9) << "the start is the logo's sound";
    const double level = projected(expected.size()).second;
    EXPECT_GT(level, 0.8) << "the logo plays to its end at its level";
    EXPECT_LT(level, 1.3) << "once";
}

} // namespace
