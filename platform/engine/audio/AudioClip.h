#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine
{

/// The sample rate of the mixer and of every clip it plays (clips are converted on load).
inline constexpr int AUDIO_SAMPLE_RATE = 22050;

/// A mono clip of float samples at AUDIO_SAMPLE_RATE.
class AudioClip
{
public:
    AudioClip(std::string name, std::vector<float> samples) : m_name(std::move(name)), m_samples(std::move(samples)) {}

    /// Reads a WAV file's bytes with SDL2's loader and converts it to mono floats at the mixer's rate;
    /// null (with the reason in error) when SDL cannot read or convert it.
    static std::shared_ptr<AudioClip> LoadWav(std::string name, std::span<const std::uint8_t> bytes,
                                              std::string* error = nullptr);

    const std::string& GetName() const { return m_name; }
    const std::vector<float>& Samples() const { return m_samples; }
    double LengthSeconds() const { return static_cast<double>(m_samples.size()) / AUDIO_SAMPLE_RATE; }

private:
    std::string m_name;
    std::vector<float> m_samples;
};

/// A mono 16-bit PCM WAV file of samples (clamped to [-1, 1]) at the given rate.
std::vector<std::uint8_t> EncodeWav16(std::span<const float> samples, int sampleRate);

} // namespace engine
