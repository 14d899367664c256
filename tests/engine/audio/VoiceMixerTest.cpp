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
        const std::vector<float> expected = Reference(clip, static_cast<float>(pitch), 0.8f, mixed.size());
        for (std::size_t i = 0; i < mixed.size(); ++i)
        {
            ASSERT_NEAR(mixed[i], expected[i], 1e-5f) << "pitch " << pitch << ", sample " << i;
        }
    }
}

} // namespace
