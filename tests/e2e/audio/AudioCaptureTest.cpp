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

/// One headless bot run of level 3 with seed 7 and an audio capture, in a fresh user folder.
CaptureRun RunCapture(int index)
{
    const fs::path folder = fs::temp_directory_path() / fmt::format("glimmerpop-e2e-audio-{}-{}", ::getpid(), index);
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path wav = folder / "run.wav";
    const std::string command = fmt::format(
        "'{}' --headless --level 3 --bot --seed 7 --audio-capture '{}' --data '{}' --user-data '{}' 2>/dev/null",
        GLIMMERPOP_BINARY, wav.string(), GLIMMER_DATA_DIR, (folder / "user").string());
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
    const CaptureRun first = RunCapture(1);
    const CaptureRun second = RunCapture(2);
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

} // namespace
