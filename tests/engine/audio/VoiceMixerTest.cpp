/*
 * Compares the mixer's output with values worked out by hand or by a slow reference. A looping
 * voice is mixed in uneven chunks and must match one unbroken run, which shows that its position
 * carries over between calls. A second test feeds the mixer constant levels to see when the summed
 * output is turned down and how it comes back.
 */
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/VoiceMixer.h"

namespace
{

// Sample by sample, the way a voice sounds: linear between neighbours, the clip's start after its end.
std::vector<float> Reference(const std::vector<float>& clip, double pitch, float gain, std::size_t frames)
{
    std::vector<float> out;
    double position = 0.0;
    const auto length = static_cast<double>(clip.size());
    for (std::size_t i = 0; i < frames; ++i)
    {
        // Wraps before reading, so the index stays inside the clip. With 101 samples at pitch
        // 0.75, step 134 is at 100.5, halfway between clip[100] and clip[0]; the next step,
        // 101.25, becomes 0.25.
        position = std::fmod(position, length);
        const auto index = static_cast<std::size_t>(position);
        const float next = clip[(index + 1) % clip.size()];
        const auto fraction = static_cast<float>(position - static_cast<double>(index));
        out.push_back(gain * (clip[index] + (next - clip[index]) * fraction));
        position += pitch;
    }
    return out;
}

TEST(VoiceMixer, ALoopSoundsTheSameInAnyChunksAtAnyPitch)
{
    std::vector<float> clip(101);
    for (std::size_t i = 0; i < clip.size(); ++i)
    {
        clip[i] = 0.5f * std::sin(static_cast<float>(i) * 0.37f);
    }
    for (const double pitch : {1.0, 0.75, 1.3, 2.5})
    {
        engine::VoiceMixer mixer;
        engine::Voice voice;
        voice.clip = std::make_shared<engine::AudioClip>("clip", clip);
        voice.loop = true;
        voice.gain = 0.8f;
        voice.pitch = static_cast<float>(pitch);
        mixer.Play(voice);
        std::vector<float> mixed;
        for (const std::size_t chunk : {7u, 64u, 1u, 333u, 95u})
        {
            std::vector<float> out(chunk);
            mixer.Mix(out);
            mixed.insert(mixed.end(), out.begin(), out.end());
        }
        // The cast gives the reference the same rounded pitch as the voice, so 1.3 does not drift
        // apart over the 500 samples.
        const std::vector<float> expected = Reference(clip, static_cast<float>(pitch), 0.8f, mixed.size());
        for (std::size_t i = 0; i < mixed.size(); ++i)
        {
            ASSERT_NEAR(mixed[i], expected[i], 1e-5f) << "pitch " << pitch << ", sample " << i;
        }
    }
}

} // namespace

TEST(VoiceMixer, TheMasterDucksALoudSumBelowFullScaleThenRecoversAndLeavesQuietSoundsAlone)
{
    const auto constant = [](float level, std::size_t length) {
        return std::make_shared<engine::AudioClip>("constant", std::vector<float>(length, level));
    };
    engine::VoiceMixer mixer;
    // Four loud voices for a moment, then one quiet voice that keeps playing.
    for (int i = 0; i < 4; ++i)
    {
        mixer.Play({.clip = constant(0.6f, 100)});
    }
    mixer.Play({.clip = constant(0.3f, 20000)});
    std::vector<float> out(20000);
    mixer.Mix(out);
    // Here the voices add up to 4 x 0.6 + 0.3 = 2.7, yet the output has to stay between 0.85 and
    // 0.9. From sample 100 on, only the 0.3 voice is left.
    for (std::size_t i = 0; i < 100; ++i)
    {
        ASSERT_LT(out[i], 0.9f) << i;
        ASSERT_GT(out[i], 0.85f) << i;
    }
    EXPECT_LT(out[100], 0.3f) << "the gain recovers over a release, not at once";
    EXPECT_NEAR(out.back(), 0.3f, 1e-3f) << "and in the end the quiet voice sounds at its level";

    engine::VoiceMixer quiet;
    quiet.Play({.clip = constant(0.8f, 50)});
    std::vector<float> alone(50);
    quiet.Mix(alone);
    EXPECT_EQ(alone.front(), 0.8f) << "below the ceiling nothing changes";
}
