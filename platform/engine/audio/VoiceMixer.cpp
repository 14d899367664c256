#include "engine/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
// One-pole coefficient for about 600 Hz at the mixer's rate: 1 - exp(-2 pi fc / fs).
constexpr float LOW_PASS_COEFFICIENT = 0.157f;
// The master's ceiling, -1 dBFS: the headroom that keeps converters and resamplers from clipping.
constexpr float LIMITER_CEILING = 0.891f;
// The limiter's gain recovers toward 1 with a time constant of about 80 ms.
constexpr float LIMITER_RELEASE = 1.0f / (0.08f * static_cast<float>(AUDIO_SAMPLE_RATE));

// Positions in 32.32 fixed point inside a run: whole-number steps are cheaper than doubles.
constexpr double FIXED_ONE = 4294967296.0;
// The fraction's top 24 bits, which a float holds exactly, read as a signed int (a cheap conversion).
constexpr float FIXED_FRACTION = 1.0f / 16777216.0f;

// Adds count samples of the clip from position on, stepping by step; every index read and its
// neighbour lie inside the clip. Answers the position after them.
double AddInside(const std::vector<float>& samples, double position, double step, float gain, float* out,
                 std::size_t count)
{
    if (step == 1.0 && position == std::floor(position))
    {
        // Unpitched from a whole sample: a plain sum that the compiler vectorises.
        const float* from = samples.data() + static_cast<std::size_t>(position);
        for (std::size_t i = 0; i < count; ++i)
        {
            out[i] += gain * from[i];
        }
        return position + static_cast<double>(count);
    }
    // Both conversions round down, so no index passes the one the run was counted for.
    auto fixed = static_cast<std::uint64_t>(position * FIXED_ONE);
    const auto fixedStep = static_cast<std::uint64_t>(step * FIXED_ONE);
    const float* data = samples.data();
    // Unrolled, the reads of several samples overlap: about a third faster here.
#pragma GCC unroll 4
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::size_t index = fixed >> 32;
        const float fraction =
            static_cast<float>(static_cast<std::int32_t>(static_cast<std::uint32_t>(fixed) >> 8)) * FIXED_FRACTION;
        out[i] += gain * (data[index] + (data[index + 1] - data[index]) * fraction);
        fixed += fixedStep;
    }
    return static_cast<double>(fixed) / FIXED_ONE;
}
} // namespace

std::uint64_t VoiceMixer::Play(Voice voice)
{
    voice.id = m_nextId++;
    m_voices.push_back(std::move(voice));
    return m_voices.back().id;
}

Voice* VoiceMixer::Find(std::uint64_t id)
{
    auto it = std::find_if(m_voices.begin(), m_voices.end(), [id](const Voice& voice) { return voice.id == id; });
    return it != m_voices.end() ? &*it : nullptr;
}

void VoiceMixer::Stop(std::uint64_t id)
{
    std::erase_if(m_voices, [id](const Voice& voice) { return voice.id == id; });
}

float VoiceMixer::GetBusGain(const std::string& bus) const
{
    const auto it = m_buses.find(bus);
    return it != m_buses.end() ? it->second.gain : 1.0f;
}

bool VoiceMixer::IsBusLowPassed(const std::string& bus) const
{
    const auto it = m_buses.find(bus);
    return it != m_buses.end() && it->second.lowPass;
}

bool VoiceMixer::Render(Voice& voice, std::span<float> out, float gain)
{
    if (voice.clip == nullptr || voice.clip->Samples().empty())
    {
        return false;
    }
    if (voice.paused)
    {
        return true;
    }
    const std::vector<float>& samples = voice.clip->Samples();
    const double length = static_cast<double>(samples.size());
    const double step = std::max(0.0f, voice.pitch);
    std::size_t frames = out.size();
    if (voice.samplesLeft >= 0)
    {
        frames = std::min<std::size_t>(frames, static_cast<std::size_t>(voice.samplesLeft));
    }
    double position = voice.position;
    std::size_t i = 0;
    while (i < frames)
    {
        if (position >= length)
        {
            if (!voice.loop)
            {
                voice.position = position;
                return false;
            }
            position = std::fmod(position, length);
        }
        // The run of samples before the clip's last one, whose neighbour needs no check; counted
        // short, so rounding never carries a read past the end.
        const double room = length - 1.0 - position;
        std::size_t run = 0;
        if (room > 0.0 && gain != 0.0f)
        {
            run = step > 0.0 ? static_cast<std::size_t>(std::min(room / step, static_cast<double>(frames - i)))
                             : frames - i;
        }
        if (run > 0)
        {
            position = AddInside(samples, position, step, gain, out.data() + i, run);
            i += run;
            continue;
        }
        const auto index = static_cast<std::size_t>(position);
        const auto fraction = static_cast<float>(position - static_cast<double>(index));
        const float next = index + 1 < samples.size() ? samples[index + 1] : (voice.loop ? samples[0] : 0.0f);
        if (gain != 0.0f)
        {
            out[i] += gain * (samples[index] + (next - samples[index]) * fraction);
        }
        position += step;
        ++i;
    }
    voice.position = position;
    if (voice.samplesLeft >= 0)
    {
        voice.samplesLeft -= static_cast<std::int64_t>(frames);
        return voice.samplesLeft > 0;
    }
    return voice.loop || position < length;
}

void VoiceMixer::Mix(std::span<float> out)
{
    std::fill(out.begin(), out.end(), 0.0f);
    m_busBuffer.resize(out.size());
    for (const Voice& voice : m_voices)
    {
        m_buses[voice.bus];
    }
    std::vector<bool> ended(m_voices.size(), false);
    for (auto& [name, bus] : m_buses)
    {
        std::fill(m_busBuffer.begin(), m_busBuffer.end(), 0.0f);
        for (std::size_t v = 0; v < m_voices.size(); ++v)
        {
            if (m_voices[v].bus == name)
            {
                ended[v] = !Render(m_voices[v], m_busBuffer, m_voices[v].gain);
            }
        }
        if (bus.lowPass)
        {
            for (float& sample : m_busBuffer)
            {
                bus.filterState += LOW_PASS_COEFFICIENT * (sample - bus.filterState);
                sample = bus.filterState;
            }
        }
        for (std::size_t i = 0; i < out.size(); ++i)
        {
            out[i] += bus.gain * m_busBuffer[i];
        }
    }
    std::size_t index = 0;
    std::erase_if(m_voices, [&ended, &index](const Voice&) { return ended[index++]; });
    Limit(out);
}

void VoiceMixer::Limit(std::span<float> out)
{
    float gain = m_limiterGain;
    for (float& sample : out)
    {
        const float level = std::fabs(sample);
        if (!std::isfinite(level))
        {
            sample = 0.0f;
            continue;
        }
        if (level * gain > LIMITER_CEILING)
        {
            gain = LIMITER_CEILING / level;
        }
        sample *= gain;
        gain += (1.0f - gain) * LIMITER_RELEASE;
    }
    m_limiterGain = gain;
}

void VoiceMixer::Advance(std::size_t frames)
{
    std::erase_if(m_voices, [frames](Voice& voice) {
        if (voice.clip == nullptr || voice.clip->Samples().empty())
        {
            return true;
        }
        if (voice.paused)
        {
            return false;
        }
        const double length = static_cast<double>(voice.clip->Samples().size());
        std::size_t played = frames;
        if (voice.samplesLeft >= 0)
        {
            played = std::min<std::size_t>(played, static_cast<std::size_t>(voice.samplesLeft));
            voice.samplesLeft -= static_cast<std::int64_t>(played);
        }
        voice.position += static_cast<double>(played) * std::max(0.0f, voice.pitch);
        if (voice.loop)
        {
            voice.position = std::fmod(voice.position, length);
            return voice.samplesLeft == 0;
        }
        return voice.position >= length || voice.samplesLeft == 0;
    });
}

} // namespace engine
